/*
 * Helpers that build small UI scenes for the tests and compare rectangles. MakeCanvas fixes the
 * screen size and makes the root; MakeRect hangs a laid-out object under a parent, and MakeBox
 * puts an Image on such an object. The returned pointers belong to objects in the world, so the
 * World has to outlive their use.
 */
#pragma once
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace tov::uitest {

// A 1080 × 1920 reference canvas on a screen of the given size.
inline Canvas* MakeCanvas(World& world, int width = 540, int height = 960,
                          const char* name = "Canvas") {
  world.GetSystem<ScreenState>()->SetResolution(width, height);
  GameObject* go = world.CreateGameObject(name);
  go->AddComponent<RectTransform>();
  go->AddComponent<CanvasScaler>();
  return go->AddComponent<Canvas>();
}

inline RectTransform* MakeRect(Transform* parent, const std::string& name, glm::vec2 anchorMin,
                               glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 sizeDelta,
                               glm::vec2 anchoredPosition) {
  // No World is passed in, so the object goes to the current one; a test must have its World alive
  // first.
  GameObject* go = World::Current().CreateGameObject(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->sizeDelta = sizeDelta;
  rt->anchoredPosition = anchoredPosition;
  return rt;
}

// A centred box image of the given size (canvas units) at a position from the centre.
inline Image* MakeBox(Transform* parent, const std::string& name, glm::vec2 size,
                      glm::vec2 pos = {0, 0}) {
  RectTransform* rt = MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
  return rt->gameObject()->AddComponent<Image>();
}

// Compares side by side, so a failure names the side that is off.
inline void ExpectRect(const Rect& got, const Rect& want, float eps = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.width, want.width, eps);
  EXPECT_NEAR(got.height, want.height, eps);
}

}  // namespace tov::uitest
