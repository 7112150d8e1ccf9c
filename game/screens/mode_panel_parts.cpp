/*
 * Makes the small interface pieces that mode panels are put together from. Each piece gets its
 * object and rectangle from Place, and the other helpers add the image, text or button on top.
 * Pictures and labels ignore taps, so they can lie over a button without blocking it.
 */
#include "game/screens/mode_panel_parts.h"

namespace tov::mode_parts {

RectTransform* Place(World& world, const char* name, Transform* parent, glm::vec2 anchor,
                     glm::vec2 size, glm::vec2 position) {
  auto* rect = world.CreateForBuilding(name, parent)->AddComponent<RectTransform>();
  // Both anchors on one point make sizeDelta the real size and position an offset from that point
  // of the parent; anchors set apart would stretch the piece with its parent.
  rect->anchorMin = rect->anchorMax = anchor;
  rect->sizeDelta = size;
  rect->anchoredPosition = position;
  return rect;
}

Image* Picture(World& world, const char* name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
               glm::vec2 position, const std::string& sprite) {
  Image* image =
      Place(world, name, parent, anchor, size, position)->gameObject()->AddComponent<Image>();
  image->SetSprite(sprite);
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}

Text* Label(World& world, const char* name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
            glm::vec2 position, float fontSize, const glm::vec4& colour, const std::string& text) {
  Text* label =
      Place(world, name, parent, anchor, size, position)->gameObject()->AddComponent<Text>();
  label->fontSize = fontSize;
  label->color = colour;
  label->raycastTarget = false;
  label->SetText(text);
  return label;
}

Button* TargetButton(World& world, const char* name, Transform* parent, glm::vec2 anchor,
                     glm::vec2 size, glm::vec2 position, const std::string& sprite,
                     Component* target, const char* method) {
  RectTransform* rect = Place(world, name, parent, anchor, size, position);
  Image* image = rect->gameObject()->AddComponent<Image>();
  image->SetSprite(sprite);
  // Slicing keeps the sprite's border undistorted at whatever size the caller asks for.
  image->type = Image::Type::Sliced;
  Button* button = rect->gameObject()->AddComponent<Button>();
  button->targetGraphic.Reset(image);
  // The click is stored as object, type name and method name, so the target must already sit on an
  // object and have the method registered in its Reflect.
  button->onClick.persistentCalls.push_back(
      PersistentCall{Ref<GameObject>(target->gameObject()), target->TypeName(), method});
  return button;
}

Button* CloseCross(World& world, Transform* frame, Component* target, const char* method) {
  constexpr float kSize = 110.0f;
  // Centred 12 inside the corner with a half size of 55, the cross reaches 43 beyond the frame.
  Button* close = TargetButton(world, "CloseButton", frame, {1.0f, 1.0f}, glm::vec2(kSize),
                               {-12.0f, -12.0f}, "", target, method);
  // The clear image stays because it receives the taps: the cross drawn over it has its raycast
  // off.
  close->targetGraphic->color = glm::vec4(0.0f);  // the picture below is the face
  Picture(world, "Cross", close->transform(), {0.5f, 0.5f}, glm::vec2(kSize), {0, 0}, "close");
  return close;
}

}  // namespace tov::mode_parts
