/*
 * Builds the first scene in code: the service hub, then a canvas with backdrop, title, icons, bar
 * and caption, and last the GameLoader, which is handed the caption and the bar's fill. The hub's
 * settings sit in one static that outlives the scene: UseServicesSettings writes it and BuildInto
 * reads it, so a choice must be made before the scene is built. Registration runs during static
 * initialisation.
 */
#include "game/scenes/loader_scene.h"

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_build.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/feedback/language_direction.h"
#include "game/scenes/canvas_fit.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/loading_bar.h"
#include "game/services/service_hub_builder.h"

namespace tov {
namespace {

// A function-local static is constructed on first use, so it is ready even for a caller that runs
// during static initialisation. Empty means no settings have been chosen or loaded yet.
std::optional<ServicesSettings>& ChosenSettings() {
  static std::optional<ServicesSettings> settings;
  return settings;
}

[[maybe_unused]] const bool kRegistered = [] {
  LoaderScene::Register();
  return true;
}();

// Both anchors sit at the parent's middle, so sizeDelta is the plain size and the position counts
// from the centre.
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
  std::optional<ServicesSettings>& chosen = ChosenSettings();
  // Loaded settings stay in the static too, so a second build of the scene reuses them instead of
  // loading again.
  if (!chosen) chosen = ServicesSettings::Load();
  for (const std::string& problem : chosen->problems) Log::Warning(problem, "LoaderScene");
  chosen->problems.clear();  // said once
  out.hub.Reset(BuildServiceHub(b.world(), *chosen, true, b.scene()));

  GameObject* canvas = b.Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<CanvasScaler>();
  canvas->AddComponent<CanvasFit>();
  canvas->AddComponent<LanguageDirection>();
  canvas->AddComponent<Canvas>();
  AddLoadingBackdrop(b, canvas->transform());
  Text* title = AddText(b, "Title", canvas->transform(), {1000.0f, 220.0f}, {0.0f, 240.0f},
                        LoaderLayout::kTitleSize, LoadingLook::kTitleColour);
  title->SetText("TOVARIN");
  // The game's pictures in a row over the name: what the player will collect.
  for (int i = 0; i < static_cast<int>(LoaderLayout::kIcons.size()); ++i) {
    // Centres the row on x = 0: with three icons 260 apart, (i - 1) * 260 gives -260, 0 and 260.
    const float x = (i - (static_cast<int>(LoaderLayout::kIcons.size()) - 1) * 0.5f) *
                    LoaderLayout::kIconSpacing;
    Image* icon = AddRect(b, "Icon", canvas->transform(), glm::vec2(LoaderLayout::kIconSize),
                          {x, LoaderLayout::kIconsY})
                      ->gameObject()
                      ->AddComponent<Image>();
    icon->SetSprite(LoaderLayout::kIcons[static_cast<size_t>(i)]);
    icon->preserveAspect = true;
    icon->raycastTarget = false;
  }
  Image* fillImage = AddLoadingBar(b, canvas->transform(), {0.0f, LoaderLayout::kBarY});
  // Left-aligned in a box round the word, so the dots grow without moving it.
  Text* caption = AddText(b, "Caption", canvas->transform(), {LoaderLayout::kCaptionWidth, 90.0f},
                          {LoaderLayout::kCaptionX, LoaderLayout::kBarY + 120.0f},
                          LoadingLook::kCaptionSize, LoadingLook::kCaptionColour);
  // The box, 300 wide and centred at x = 40, runs from -110 to 190, so the text starts at -110
  // however many dots follow.
  caption->alignment = TextAnchor::MiddleLeft;

  auto* loader = b.Create("GameLoader")->AddComponent<GameLoader>();
  loader->text.Reset(caption);
  loader->loadingBar.Reset(fillImage);
  out.loader.Reset(loader);
  return out;
}

void LoaderScene::UseServicesSettings(ServicesSettings settings) {
  ChosenSettings() = std::move(settings);
}

void LoaderScene::Register() {
  SceneManager::RegisterScene(std::string(kName), [](SceneBuild& b) { BuildInto(b); });
  SceneManager::SetBuildScenes({std::string(kName), std::string(GameScene::kName)});
}

}  // namespace tov
