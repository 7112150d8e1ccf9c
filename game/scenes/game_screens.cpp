#include "game/scenes/game_screens.h"

#include "engine/core/world.h"
#include "engine/scene/scene_build.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/economy_ui_scene.h"
#include "game/economy/heart_manager.h"
#include "game/feedback/localization.h"
#include "game/levelflow/tap_to_run.h"
#include "game/scenes/active_mirror.h"
#include "game/scenes/canvas_fit.h"
#include "game/scenes/loading_bar.h"
#include "game/screens/game_ui_view.h"
#include "game/screens/heart_panel_view.h"
#include "game/screens/home_view.h"
#include "game/screens/panel_views.h"
#include "game/screens/result_panel_fail_view.h"
#include "game/screens/result_panel_views.h"
#include "game/services/master_control.h"

namespace tov {
namespace {

struct OverlayLook {
  static constexpr glm::vec4 kTextColour{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr float kCountdownSize = 200.0f;
  static constexpr float kAdCaptionSize = 72.0f;
  static constexpr glm::vec4 kAdBackdrop{0.1f, 0.06f, 0.18f, 1.0f};
};

RectTransform* Stretched(SceneBuild& b, const char* name, Transform* parent) {
  auto* rect = b.Create(name, parent)->AddComponent<RectTransform>();
  rect->StretchToParent();
  return rect;
}

Text* AddText(RectTransform* rect, float size, const std::string& text) {
  Text* t = rect->gameObject()->AddComponent<Text>();
  t->fontSize = size;
  t->color = OverlayLook::kTextColour;
  t->raycastTarget = false;
  t->SetText(text);
  return t;
}

// The loading overlay: an opaque screen (it hides the level being rebuilt
// and takes every tap) with a bar that fills.
LoadingLevel* BuildLoadingLevel(SceneBuild& b, Transform* parent) {
  RectTransform* root = Stretched(b, "LoadingLevel", parent);
  root->gameObject()->SetActive(false);
  // The backdrop's image takes every tap while the overlay is up.
  AddLoadingBackdrop(b, root->transform());
  auto* overlay = root->gameObject()->AddComponent<LoadingLevel>();
  Image* fill = AddLoadingBar(b, root->transform(), {0.0f, 0.0f});
  overlay->loadImg.Reset(fill);
  return overlay;
}

// What a player sees while the stand-in for a rewarded advertisement counts
// down: the service hub shows and hides the countdown; its backdrop, drawn
// before it, comes and goes with it and takes every tap meanwhile.
Text* BuildLocalAd(SceneBuild& b, Transform* parent) {
  RectTransform* backdrop = Stretched(b, "LocalAdBackdrop", parent);
  backdrop->gameObject()->SetActive(false);
  backdrop->gameObject()->AddComponent<Image>()->color = OverlayLook::kAdBackdrop;
  RectTransform* caption = Stretched(b, "Caption", backdrop->transform());
  caption->sizeDelta = {-120.0f, -1500.0f};  // a band across the middle, above the digits
  caption->anchoredPosition = {0.0f, 260.0f};
  AddText(caption, OverlayLook::kAdCaptionSize, Localization::Get("/Common/WatchAds", "Watch ads"));

  RectTransform* root = Stretched(b, "LocalAd", parent);
  root->gameObject()->SetActive(false);
  Text* countdown = AddText(root, OverlayLook::kCountdownSize, "");
  auto* mirror = parent->gameObject()->AddComponent<ActiveMirror>();
  mirror->source.Reset(root->gameObject());
  mirror->target.Reset(backdrop->gameObject());
  return countdown;
}

}  // namespace

GameScreens BuildGameScreens(SceneBuild& b, std::vector<Ref<GameObject>>& roots,
                             Transform* cameraView) {
  GameScreens out;
  World& world = b.world();

  GameObject* canvasObject = b.Create("Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<CanvasScaler>();
  canvasObject->AddComponent<CanvasFit>();
  out.canvas.Reset(canvasObject->AddComponent<Canvas>());
  Transform* canvas = canvasObject->transform();

  // Drawn in child order: the panels over the home screen, the overlays over both.
  Home* home = BuildHome(world, canvas);
  // Asleep until the first return home shows it: a tap before that would
  // start a level that is not there yet.
  home->gameObject()->SetActive(false);
  GameObject* panelsObject = Stretched(b, "Panels", canvas)->gameObject();
  Transform* panels = panelsObject->transform();
  const PanelLook look;
  BuildGameUI(world, panels);
  ResultPanel* win = BuildResultPanel(world, panels);
  BuildResultPanelFail(world, panels);
  BuildHeartPanel(world, panels);
  BuildFinishEndlessPanel(world, panels, look);
  BuildMessagePanel(world, panels, look);
  BuildQuitPanel(world, panels, look);
  BuildNoInternetPanel(world, panels, look);
  out.panels.Reset(panelsObject->AddComponent<PanelManager>());

  // The wallet and the fireworks, and the fly-in over every panel.
  GameObject* managers = b.Create("Managers");
  const EconomyObjects economy = BuildEconomy(canvas, cameraView, managers->transform());
  ConnectCounters(economy, {win->transform()});
  managers->AddComponent<HeartManager>();

  LoadingLevel* loading = BuildLoadingLevel(b, canvas);
  out.loadingLevel.Reset(loading);
  Text* localAd = BuildLocalAd(b, canvas);

  GameObject* back = b.Create("BackButtonController");
  out.back.Reset(back->AddComponent<BackButtonController>());

  GameObject* appObject = b.Create("Controller");
  auto* app = appObject->AddComponent<Controller>();
  app->loadingLevel.Reset(loading);
  out.app.Reset(app);
  auto* menu = appObject->AddComponent<MenuController>();
  menu->home.Reset(home);
  home->openHeartPanel = [] {
    if (HeartPanel* lives = HeartPanel::Instance.get()) lives->SetUp();
  };
  out.menu.Reset(menu);
  appObject->AddComponent<TapToRun>();

  for (GameObject* root : {canvasObject, back, managers, appObject}) roots.emplace_back(root);

  // The hub came with the loader scene and outlives this one.
  if (MasterControl* hub = MasterControl::Instance.get()) hub->localAdText.Reset(localAd);
  return out;
}

}  // namespace tov
