#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace tov {

// Small builders for the economy widgets' object trees. Every node is a
// centred rectangle of the given size at a position from its parent's centre;
// the screens place and restyle the roots afterwards.
RectTransform* MakeUiNode(Transform* parent, const std::string& name, glm::vec2 size,
                          glm::vec2 pos = {0, 0});
Image* MakeUiImage(Transform* parent, const std::string& name, const std::string& sprite,
                   glm::vec2 size, glm::vec2 pos = {0, 0});
Text* MakeUiText(Transform* parent, const std::string& name, glm::vec2 size, glm::vec2 pos = {0, 0},
                 float fontSize = 36.0f, TextAnchor alignment = TextAnchor::MiddleCenter);

}  // namespace tov
