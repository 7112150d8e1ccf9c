#include "game/economy/economy_ui.h"

#include "engine/core/world.h"

namespace tov {

RectTransform* MakeUiNode(Transform* parent, const std::string& name, glm::vec2 size,
                          glm::vec2 pos) {
  GameObject* go = World::Current().CreateGameObject(name, parent);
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

}  // namespace tov
