#pragma once
// The two rectangles every screen's object tree is built from. The objects
// are made for building: the caller's FinishBuilding of an ancestor wakes
// them.
#include <string>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace tov {

// A rectangle of `size` canvas units whose anchors sit together at `anchor`
// of the parent, its pivot `position` away from them.
inline RectTransform* AddUiRect(World& world, std::string name, Transform* parent,
                                glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
  GameObject* go = world.CreateForBuilding(std::move(name), parent);
  auto* rect = go->AddComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = anchor;
  rect->sizeDelta = size;
  rect->anchoredPosition = position;
  return rect;
}

// A rectangle that covers its parent.
inline RectTransform* AddUiStretched(World& world, std::string name, Transform* parent) {
  GameObject* go = world.CreateForBuilding(std::move(name), parent);
  auto* rect = go->AddComponent<RectTransform>();
  rect->StretchToParent();
  return rect;
}

}  // namespace tov
