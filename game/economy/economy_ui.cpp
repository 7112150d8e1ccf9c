/*
 * Builds widget trees in layers: MakeChildObject creates the object, MakeUiNode gives it a
 * rectangle, the image and text builders add one graphic, and MakeUiButton puts a face, glyph and
 * label together. Graphics start with raycastTarget off and only a button's face turns it on, so a
 * glyph or label does not take the tap meant for its button.
 */
#include "game/economy/economy_ui.h"

#include "engine/core/world.h"

namespace tov {

GameObject* MakeChildObject(Transform* parent, const std::string& name) {
  World& world = parent ? parent->gameObject()->world() : World::Current();
  return world.CreateGameObject(name, parent);
}

RectTransform* MakeUiNode(Transform* parent, const std::string& name, glm::vec2 size,
                          glm::vec2 pos) {
  GameObject* go = MakeChildObject(parent, name);
  auto* rt = go->AddComponent<RectTransform>();
  rt->sizeDelta = size;
  rt->anchoredPosition = pos;
  return rt;
}

Image* MakeUiImage(Transform* parent, const std::string& name, const std::string& sprite,
                   glm::vec2 size, glm::vec2 pos) {
  auto* image = MakeUiNode(parent, name, size, pos)->gameObject()->AddComponent<Image>();
  image->sprite = sprite;
  image->raycastTarget = false;
  return image;
}

Text* MakeUiText(Transform* parent, const std::string& name, glm::vec2 size, glm::vec2 pos,
                 float fontSize, TextAnchor alignment) {
  auto* text = MakeUiNode(parent, name, size, pos)->gameObject()->AddComponent<Text>();
  text->fontSize = fontSize;
  text->alignment = alignment;
  text->raycastTarget = false;
  return text;
}

Image* MakeUiSliced(Transform* parent, const std::string& name, const std::string& sprite,
                    glm::vec2 size, glm::vec2 pos) {
  Image* image = MakeUiImage(parent, name, sprite, size, pos);
  image->type = Image::Type::Sliced;
  return image;
}

Image* MakeUiIcon(Transform* parent, const std::string& name, const std::string& sprite,
                  glm::vec2 size, glm::vec2 pos) {
  Image* image = MakeUiImage(parent, name, sprite, size, pos);
  image->preserveAspect = true;
  return image;
}

Button* MakeUiButton(Transform* parent, const std::string& name, const std::string& face,
                     glm::vec2 size, glm::vec2 pos, const std::string& glyph,
                     const std::string& label, float fontSize) {
  Image* image = MakeUiSliced(parent, name, face, size, pos);
  image->raycastTarget = true;
  Button* button = image->gameObject()->AddComponent<Button>();
  button->targetGraphic.Reset(image);
  // Greyed, not see-through, when it can no longer be used.
  button->colors.disabledColor = {0.62f, 0.62f, 0.66f, 1.0f};
  Transform* t = image->transform();
  const float lift = size.y * 0.05f;  // above the lip
  // Narrower than 1.4 times the height counts as square: 200 x 200 stacks, 400 x 120 does not,
  // since 400 is above 168.
  const bool stacked = size.x < size.y * 1.4f;
  const float glyphSize = stacked && !label.empty() ? size.y * 0.46f : size.y * 0.5f;
  const float glyphLeft = -size.x / 2 + 30.0f;  // wide buttons: the glyph's left edge
  if (!glyph.empty()) {
    glm::vec2 at{0.0f, lift};
    // For a wide 400 x 120 button the lift is 6 and the glyph 60, so the glyph's centre lies at
    // (-140, 6).
    if (!label.empty())
      at = stacked ? glm::vec2(0.0f, size.y * 0.14f + lift)
                   : glm::vec2(glyphLeft + glyphSize / 2, lift);
    MakeUiIcon(t, "Icon", glyph, glm::vec2(glyphSize), at);
  }
  if (!label.empty()) {
    glm::vec2 box{size.x - 36.0f, size.y * 0.6f}, at{0.0f, lift};
    // At 200 x 200 the label's centre is at y -40, below the glyph's at 38.
    if (!glyph.empty() && stacked) {
      box = {size.x - 16.0f, fontSize * 1.3f};
      at = {0.0f, -size.y * 0.25f + lift};
    } else if (!glyph.empty()) {
      // The label takes the room right of the glyph: for 400 x 120 it runs from -102 to 176, a box
      // 278 wide centred at x 37.
      const float from = glyphLeft + glyphSize + 8.0f, to = size.x / 2 - 24.0f;
      box = {to - from, size.y * 0.6f};
      at = {(from + to) / 2, lift};
    }
    Text* text = MakeUiText(t, "Label", box, at, fontSize);
    text->color = UiInk::kWhite;
    text->wrap = false;
    text->SetText(label);
  }
  return button;
}

// The call is kept as object, type name and method name, so the method must be registered in the
// target's Reflect. Both pointers must be set, and the target already attached to an object.
void BindClick(Button* button, Component* target, const char* method) {
  button->onClick.persistentCalls.push_back(
      PersistentCall{Ref<GameObject>(target->gameObject()), target->TypeName(), method});
}

}  // namespace tov
