#include "game/scenes/loader_scene.h"

#include <string>

#include "engine/core/world.h"
#include "engine/scene/scene_build.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/scenes/canvas_fit.h"
#include "game/scenes/game_scene.h"
#include "game/services/master_ads_controller.h"

namespace tov {
namespace {

[[maybe_unused]] const bool kRegistered = [] {
  LoaderScene::Register();
  return true;
}();

RectTransform* AddRect(SceneBuild& b, const char* name, Transform* parent, glm::vec2 size,
                       glm::vec2 position) {
  auto* rect = b.Create(name, parent)->AddComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
  rect->sizeDelta = size;
  rect->anchoredPosition = position;
  return rect;
}

Text* AddText(SceneBuild& b, const char* name, Transform* parent, glm::vec2 size,
              glm::vec2 position, float fontSize, const glm::vec4& colour) {
  Text* text = AddRect(b, name, parent, size, position)->gameObject()->AddComponent<Text>();
  text->fontSize = fontSize;
  text->color = colour;
  text->raycastTarget = false;
  return text;
}

}  // namespace

LoaderSceneObjects LoaderScene::BuildInto(SceneBuild& b) {
  LoaderSceneObjects out;

  // The service hub; it keeps itself across the scene load.
  GameObject* hub = b.Create("MasterControl");
  out.hub.Reset(hub->AddComponent<MasterControl>());
  b.Create("MasterAdsController", hub->transform())->AddComponent<MasterAdsController>();

  GameObject* canvas = b.Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<CanvasScaler>();
  canvas->AddComponent<CanvasFit>();
  canvas->AddComponent<Canvas>();
  GameObject* back = b.Create("Background", canvas->transform());
  back->AddComponent<RectTransform>()->StretchToParent();
  back->AddComponent<Image>()->color = LoaderLook::kBackground;

  Text* title = AddText(b, "Title", canvas->transform(), {1000.0f, 220.0f}, {0.0f, 240.0f},
                        LoaderLook::kTitleSize, LoaderLook::kTitleColour);
  title->SetText("TOVARIN");

  RectTransform* bar = AddRect(b, "LoadingBar", canvas->transform(), LoaderLook::kBarSize,
                               {0.0f, LoaderLook::kBarY});
  bar->gameObject()->AddComponent<Image>()->color = LoaderLook::kBarBack;
  GameObject* fill = b.Create("Fill", bar->transform());
  fill->AddComponent<RectTransform>()->StretchToParent();
  Image* fillImage = fill->AddComponent<Image>();
  fillImage->color = LoaderLook::kBarFill;
  fillImage->type = Image::Type::Filled;
  fillImage->fillMethod = Image::FillMethod::Horizontal;
  fillImage->SetFillAmount(0.0f);

  Text* caption = AddText(b, "Caption", canvas->transform(), {LoaderLook::kBarSize.x, 90.0f},
                          {0.0f, LoaderLook::kBarY + 100.0f}, LoaderLook::kCaptionSize,
                          LoaderLook::kCaptionColour);
  caption->alignment = TextAnchor::MiddleLeft;

  auto* loader = b.Create("GameLoader")->AddComponent<GameLoader>();
  loader->text.Reset(caption);
  loader->loadingBar.Reset(fillImage);
  out.loader.Reset(loader);
  return out;
}

void LoaderScene::Register() {
  SceneManager::RegisterScene(std::string(kName), [](SceneBuild& b) { BuildInto(b); });
  SceneManager::SetBuildScenes({std::string(kName), std::string(GameScene::kName)});
}

}  // namespace tov
