/*
 * Builds the game's whole UI and connects it: one canvas holding the home screen, the panels and
 * the overlays, and separate top objects for the managers, the back key and the app controller.
 * Creation order under the canvas is drawing order, so moving a build call changes what covers
 * what. Objects built early are handed to later steps, which give the wheels and two panels their
 * counters and the home screen its callbacks. The caller gets references to the main parts and
 * finds the new top objects appended to its list.
 */
#include "game/scenes/game_screens.h"

#include "engine/core/world.h"
#include "engine/scene/scene_build.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/economy_ui_scene.h"
#include "game/economy/heart_manager.h"
#include "game/feedback/language_direction.h"
#include "game/levelflow/tap_to_run.h"
#include "game/scenes/canvas_fit.h"
#include "game/scenes/loading_bar.h"
#include "game/screens/ad_service_screens.h"
#include "game/screens/challenge_panels_view.h"
#include "game/screens/game_ui_view.h"
#include "game/screens/heart_panel_view.h"
#include "game/screens/hint_panels_view.h"
#include "game/screens/home_view.h"
#include "game/screens/language_panel_view.h"
#include "game/screens/level_challenge_panel_view.h"
#include "game/screens/panel_views.h"
#include "game/screens/rate_panel_view.h"
#include "game/screens/result_panel_fail_view.h"
#include "game/screens/result_panel_views.h"
#include "game/screens/select_level_view.h"
#include "game/screens/setting_panel_views.h"
#include "game/screens/shop_view.h"
#include "game/screens/spin_panel_view.h"
#include "game/screens/ui_daily_gift_panel_view.h"
#include "game/services/local_notification_manager.h"

namespace tov {
namespace {

RectTransform* Stretched(SceneBuild& b, const char* name, Transform* parent) {
  auto* rect = b.Create(name, parent)->AddComponent<RectTransform>();
  rect->StretchToParent();
  return rect;
}

// The loading overlay: an opaque screen (it hides the level being rebuilt
// and takes every tap) with a bar that fills.
LoadingLevel* BuildLoadingLevel(SceneBuild& b, Transform* parent) {
  RectTransform* root = Stretched(b, "LoadingLevel", parent);
  // Switched off before the backdrop, bar and component are added, so the overlay stays hidden
  // until something activates it.
  root->gameObject()->SetActive(false);
  // The backdrop's image takes every tap while the overlay is up.
  AddLoadingBackdrop(b, root->transform());
  auto* overlay = root->gameObject()->AddComponent<LoadingLevel>();
  Image* fill = AddLoadingBar(b, root->transform(), {0.0f, 0.0f});
  RectTransform* caption = b.Create("Caption", root->transform())->AddComponent<RectTransform>();
  caption->sizeDelta = {LoadingLook::kBarSize.x, 100.0f};
  // Raised by one bar height from 0, 0, the position given to the bar above; if the bar moves,
  // this offset has to move with it.
  caption->anchoredPosition = {0.0f, LoadingLook::kBarSize.y};
  Text* text = caption->gameObject()->AddComponent<Text>();
  text->fontSize = LoadingLook::kCaptionSize;
  text->color = LoadingLook::kCaptionColour;
  // The caption takes no taps, which leaves them to the backdrop.
  text->raycastTarget = false;
  text->SetText("LOADING");
  overlay->loadImg.Reset(fill);
  return overlay;
}

}  // namespace

// cameraView may be null, as it is when the scene is built without a main camera; it is only
// passed on to BuildEconomy.
GameScreens BuildGameScreens(SceneBuild& b, std::vector<Ref<GameObject>>& roots,
                             Transform* cameraView) {
  GameScreens out;
  World& world = b.world();

  GameObject* canvasObject = b.Create("Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<CanvasScaler>();
  // CanvasFit looks for the scaler on its own object and does nothing without one, so the two must
  // stay together on the canvas.
  canvasObject->AddComponent<CanvasFit>();
  canvasObject->AddComponent<LanguageDirection>();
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
  BuildSelectLevelPanel(world, panels);
  BuildHeartPanel(world, panels);
  BuildFinishEndlessPanel(world, panels, look);
  BuildHintPanel(world, panels, look);
  BuildOverHintPanel(world, panels, look);
  BuildLevelChallengePanel(world, panels, look);
  BuildNewChallengePanel(world, panels, look);
  BuildFinishChallengePanel(world, panels, look);
  // Both wheels are kept in variables because they are connected twice further down, to the
  // economy counters and to the home screen.
  SpinPanel* wheel = BuildSpinPanel(world, panels, WheelCatalogue::Load());
  SpinPanelOld* legacyWheel = BuildSpinPanelOld(world, panels, LegacyWheelCatalogue::Load());
  BuildRatePanel(world, panels);
  // The shops come before the message box, which opens over them.
  BuildShopPanel(world, panels);
  BuildCoinShopPanel(world, panels);
  BuildMessagePanel(world, panels, look);
  BuildQuitPanel(world, panels, look);
  BuildNoInternetPanel(world, panels, look);
  BuildSettingPanel(world, panels);
  BuildPausePanel(world, panels);
  BuildLanguagePanel(world, panels);
  const DailyGiftObjects daily = BuildDailyGiftPanel(world, panels, canvas);
  // Needs both the home screen and the gift manager, so it has to follow the building of both.
  AttachDailyGiftNotice(home, daily.manager);
  out.panels.Reset(panelsObject->AddComponent<PanelManager>());

  // The wallet and the fireworks, and the fly-in over every panel.
  GameObject* managers = b.Create("Managers");
  const EconomyObjects economy = BuildEconomy(canvas, cameraView, managers->transform());
  // The counters go onto the win panel, the daily gift panel and both wheels, so the economy is
  // connected only after those exist.
  ConnectCounters(economy, {win->transform(), daily.panel->transform()});
  ConnectWheelCounters(economy, wheel);
  ConnectWheelCounters(economy, legacyWheel);
  managers->AddComponent<HeartManager>();
  managers->AddComponent<LocalNotificationManager>();

  LoadingLevel* loading = BuildLoadingLevel(b, canvas);
  out.loadingLevel.Reset(loading);
  // Last under the panels and under the canvas: the advertisement card and
  // the please-wait overlay cover everything, the loading overlay too.
  BuildServiceScreens(world, panels, canvas);

  GameObject* back = b.Create("BackButtonController");
  out.back.Reset(back->AddComponent<BackButtonController>());

  GameObject* appObject = b.Create("Controller");
  auto* app = appObject->AddComponent<Controller>();
  // The app controller and the returned structure refer to the same overlay; there is only one.
  app->loadingLevel.Reset(loading);
  out.app.Reset(app);
  auto* menu = appObject->AddComponent<MenuController>();
  menu->home.Reset(home);
  // These callbacks capture nothing and look up their panel when called. A panel that is gone by
  // then reads as null and the call does nothing, where a captured pointer would dangle.
  home->openHeartPanel = [] {
    if (HeartPanel* lives = HeartPanel::Instance.get()) lives->SetUp();
  };
  home->openSelectLevel = [] {
    // SetUp takes the mode as a number, so the enum value is cast; from the home screen the
    // selection opens with Mode0.
    if (SelectLevelPanel* select = SelectLevelPanel::Instance.get())
      select->SetUp(static_cast<int>(GameMode::Mode0));
  };
  home->openDailyGift = [] {
    if (UIDailyGiftPanel* gifts = UIDailyGiftPanel::Instance.get()) gifts->SetUp();
  };
  home->openSetting = [] {
    if (SettingPanel* settings = SettingPanel::Instance.get()) settings->SetUp();
  };
  // Runs after both wheels are built, since the home screen receives the two of them together with
  // the wheel settings.
  ConnectHomeWheel(home, wheel, legacyWheel, WheelSettings::Load());
  home->openShop = [] {
    ShopPanel* shop = ShopPanel::Instane.get();
    if (!shop) return;
    // Set on every opening, before SetUp, so the way back to the home screen is in place by the
    // time the shop is up. The home screen is looked up only on closing, and if it is gone nothing
    // happens.
    shop->onClosed = [] {
      if (Home* h = Home::Instance.get()) {
        h->SetUp();
        h->Show(false);
      }
    };
    shop->SetUp();
  };
  out.menu.Reset(menu);
  appObject->AddComponent<TapToRun>();

  // Only objects without a parent belong here; the home screen, panels and overlays go with the
  // canvas. GameScene::Build wakes the objects in this list, or discards them after an error, so a
  // new top object must be added to it.
  for (GameObject* root : {canvasObject, back, managers, appObject}) roots.emplace_back(root);
  return out;
}

}  // namespace tov
