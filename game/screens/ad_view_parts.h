#pragma once
// Small builders shared by the service screens' view code (the advertisement
// card, the banner, the purchase sheet, the consent panels): rectangles,
// pictures of the UI art, labels and sliced buttons that call a registered
// operation of their panel. Canvas units of the 1080 × 1920 reference.
#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/panel_views.h"

namespace tov::adview {

inline const glm::vec4 kInk{0.18f, 0.11f, 0.31f, 1.0f};  // the art's outline colour
inline const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

inline RectTransform* Box(World& world, const char* name, Transform* parent, glm::vec2 anchor,
                          glm::vec2 size, glm::vec2 position) {
  GameObject* go = world.CreateForBuilding(name, parent);
  auto* rect = go->AddComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = anchor;
  rect->sizeDelta = size;
  rect->anchoredPosition = position;
  return rect;
}

inline RectTransform* Stretched(World& world, const char* name, Transform* parent) {
  GameObject* go = world.CreateForBuilding(name, parent);
  auto* rect = go->AddComponent<RectTransform>();
  rect->StretchToParent();
  return rect;
}

inline Image* Fill(World& world, const char* name, Transform* parent, const glm::vec4& colour) {
  Image* image = Stretched(world, name, parent)->gameObject()->AddComponent<Image>();
  image->color = colour;
  return image;
}

inline Image* Picture(World& world, const char* name, Transform* parent, const std::string& sprite,
                      glm::vec2 anchor, glm::vec2 size, glm::vec2 position, bool sliced = false) {
  Image* image =
      Box(world, name, parent, anchor, size, position)->gameObject()->AddComponent<Image>();
  image->SetSprite(sprite);
  image->type = sliced ? Image::Type::Sliced : Image::Type::Simple;
  image->preserveAspect = !sliced;
  image->raycastTarget = sliced;
  return image;
}

inline Text* Label(World& world, const char* name, Transform* parent, glm::vec2 anchor,
                   glm::vec2 size, glm::vec2 position, float fontSize, const glm::vec4& colour,
                   const std::string& text) {
  Text* t = Box(world, name, parent, anchor, size, position)->gameObject()->AddComponent<Text>();
  t->fontSize = fontSize;
  t->color = colour;
  t->raycastTarget = false;
  t->SetText(text);
  return t;
}

// A sliced button of the art ("button_green", ...) with an optional icon on
// its left and a white caption; its click calls `method` of `target`.
inline Button* SlicedButton(World& world, const char* name, Transform* parent,
                            const std::string& sprite, glm::vec2 anchor, glm::vec2 size,
                            glm::vec2 position, const std::string& icon, const std::string& caption,
                            Component* target, const char* method) {
  Image* face = Picture(world, name, parent, sprite, anchor, size, position, true);
  Button* button = face->gameObject()->AddComponent<Button>();
  button->targetGraphic.Reset(face);
  button->onClick.persistentCalls.push_back(
      PersistentCall{Ref<GameObject>(target->gameObject()), target->TypeName(), method});
  const float iconSize = std::min(96.0f, size.y * 0.6f);
  const bool hasIcon = !icon.empty();
  if (hasIcon)
    Picture(world, "Icon", face->transform(), icon, {0.5f, 0.5f}, {iconSize, iconSize},
            {caption.empty() ? 0.0f : -size.x * 0.5f + 30.0f + iconSize * 0.5f, 6.0f});
  if (!caption.empty()) {
    const float shift = hasIcon ? iconSize * 0.5f + 10.0f : 0.0f;
    Label(world, "Label", face->transform(), {0.5f, 0.5f}, {size.x - 2 * shift - 40.0f, size.y},
          {shift, 6.0f}, std::min(58.0f, size.y * 0.42f), kWhite, caption)
        ->wrap = false;
  }
  return button;
}

// A panel's full-screen root: inactive, with its canvas group and, when
// `animated`, the panels' open/close animator.
template <class P>
P* PanelRoot(World& world, const char* name, Transform* parent, bool animated = true) {
  GameObject* go = Stretched(world, name, parent)->gameObject();
  go->SetActive(false);
  go->AddComponent<CanvasGroup>();
  if (animated) AddPanelAnimator(go);
  return go->AddComponent<P>();
}

// The art's close picture as a button in the top right corner.
inline GameObject* CloseButton(World& world, Transform* parent, Component* target,
                               const char* method) {
  Image* close = Picture(world, "CloseButton", parent, "close", {1.0f, 1.0f}, {120.0f, 120.0f},
                         {-110.0f, -110.0f});
  close->raycastTarget = true;
  Button* button = close->gameObject()->AddComponent<Button>();
  button->targetGraphic.Reset(close);
  button->onClick.persistentCalls.push_back(
      PersistentCall{Ref<GameObject>(target->gameObject()), target->TypeName(), method});
  return close->gameObject();
}

}  // namespace tov::adview
