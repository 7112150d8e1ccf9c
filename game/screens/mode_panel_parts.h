#pragma once
// Pieces the hint, out-of-hints and challenge panels are built from, in the
// look of the general panels (panel_views.h). Every object is made for
// building (World::CreateForBuilding).
#include <glm/glm.hpp>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/panel_views.h"

namespace tov::mode_parts {

// A rectangle anchored at one point of its parent.
RectTransform* Place(World& world, const char* name, Transform* parent, glm::vec2 anchor,
                     glm::vec2 size, glm::vec2 position);
// A picture that keeps its aspect and takes no tap.
Image* Picture(World& world, const char* name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
               glm::vec2 position, const std::string& sprite);
Text* Label(World& world, const char* name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
            glm::vec2 position, float fontSize, const glm::vec4& colour, const std::string& text);
// A sliced button face whose click calls a registered operation of `target`.
Button* TargetButton(World& world, const char* name, Transform* parent, glm::vec2 anchor,
                     glm::vec2 size, glm::vec2 position, const std::string& sprite,
                     Component* target, const char* method);
// The close cross in a frame's top right corner.
Button* CloseCross(World& world, Transform* frame, Component* target, const char* method);

// The full-screen root (inactive, with its animator), the dim that takes
// every tap and the cream frame of `frameSize`; `frame` receives the frame.
template <class P>
P* FramedPanel(World& world, const char* name, Transform* parent, const PanelLook& look,
               glm::vec2 frameSize, Transform*& frame) {
  auto* root = world.CreateForBuilding(name, parent)->AddComponent<RectTransform>();
  root->StretchToParent();
  GameObject* go = root->gameObject();
  go->SetActive(false);
  go->AddComponent<CanvasGroup>();
  AddPanelAnimator(go);
  P* panel = go->AddComponent<P>();
  auto* dim = world.CreateForBuilding("Dim", root->transform())->AddComponent<RectTransform>();
  dim->StretchToParent();
  dim->gameObject()->AddComponent<Image>()->color = look.dimColour;
  RectTransform* box = Place(world, "Frame", root->transform(), {0.5f, 0.5f}, frameSize, {0, 0});
  Image* image = box->gameObject()->AddComponent<Image>();
  image->SetSprite(look.frameSprite);
  image->type = Image::Type::Sliced;
  image->color = look.frameColour;
  frame = box->transform();
  return panel;
}

}  // namespace tov::mode_parts
