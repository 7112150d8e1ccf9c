#include "game/screens/heart_panel_widgets.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "game/economy/economy_ui.h"

namespace tov {

Image* MakeSlicedImage(Transform* parent, const std::string& name, const std::string& sprite,
                       glm::vec2 size, glm::vec2 pos) {
  Image* image = MakeUiImage(parent, name, sprite, size, pos);
  image->type = Image::Type::Sliced;
  return image;
}

Button* MakeArtButton(Transform* parent, const std::string& name, const ArtButtonSpec& spec,
                      Panel* panel, const char* method) {
  Image* face = MakeSlicedImage(parent, name, spec.sprite, spec.size, spec.pos);
  face->raycastTarget = true;
  Button* button = face->gameObject()->AddComponent<Button>();
  button->targetGraphic.Reset(face);
  button->onClick.persistentCalls.push_back(
      PersistentCall{Ref<GameObject>(panel->gameObject()), panel->TypeName(), method});
  // The face's darker lip runs along the bottom: content sits a little higher,
  // on the glossy part.
  const float lift = spec.size.y * 0.05f;
  glm::vec2 labelSize{spec.size.x - 40.0f, spec.size.y};
  glm::vec2 labelPos{0.0f, lift};
  if (!spec.icon.empty() && spec.label.empty()) {
    const float iconSize = spec.size.y * 0.62f;
    MakeUiImage(face->transform(), "Icon", spec.icon, {iconSize, iconSize}, {0.0f, lift});
    return button;
  }
  if (!spec.icon.empty()) {
    const float iconSize = spec.size.y * 0.62f;
    const float iconX = -spec.size.x / 2 + 24.0f + iconSize / 2;
    MakeUiImage(face->transform(), "Icon", spec.icon, {iconSize, iconSize}, {iconX, lift});
    const float left = iconX + iconSize / 2 + 8.0f;
    const float right = spec.size.x / 2 - (spec.mark.empty() ? 24.0f : 24.0f + iconSize * 0.7f);
    labelSize.x = right - left;
    labelPos.x = left + labelSize.x / 2;
  }
  if (!spec.mark.empty()) {
    const float markSize = spec.size.y * 0.42f;
    MakeUiImage(face->transform(), "Mark", spec.mark, {markSize, markSize},
                {spec.size.x / 2 - 30.0f - markSize / 2, lift});
  }
  Text* label = MakeUiText(face->transform(), "Label", labelSize, labelPos, spec.labelSize);
  label->color = spec.labelColour;
  label->SetText(spec.label);
  return button;
}

std::string JoinCaption(const std::string& text, const std::string& value) {
  if (text.empty()) return value;
  if (text.back() == ' ') return text + value;
  return text + " " + value;
}

void FitInParent::Fit() {
  auto* rect = GetComponent<RectTransform>();
  RectTransform* parent = rect ? rect->parentRect() : nullptr;
  if (!parent) return;
  const glm::vec2 room = parent->size() - 2.0f * margin;
  const glm::vec2 need = rect->sizeDelta;
  float scale = 1.0f;
  if (need.x > 0 && room.x > 0) scale = std::min(scale, room.x / need.x);
  if (need.y > 0 && room.y > 0) scale = std::min(scale, room.y / need.y);
  if (transform()->localScale() != glm::vec3(scale, scale, 1.0f))
    transform()->SetLocalScale({scale, scale, 1.0f});
}

TOV_REGISTER_COMPONENT(FitInParent)

}  // namespace tov
