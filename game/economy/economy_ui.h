#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace tov {

class Component;

// Small builders for the economy widgets' and result screens' object trees.
// Every node is a centred rectangle of the given size at a position from its
// parent's centre; the screens place and restyle the roots afterwards.
// Pictures are the UI art's sprite names (content/ui, docs/ui-art.md).
// An object under `parent` in the parent's world (the current world for a
// scene root).
GameObject* MakeChildObject(Transform* parent, const std::string& name);
RectTransform* MakeUiNode(Transform* parent, const std::string& name, glm::vec2 size,
                          glm::vec2 pos = {0, 0});
Image* MakeUiImage(Transform* parent, const std::string& name, const std::string& sprite,
                   glm::vec2 size, glm::vec2 pos = {0, 0});
Text* MakeUiText(Transform* parent, const std::string& name, glm::vec2 size, glm::vec2 pos = {0, 0},
                 float fontSize = 36.0f, TextAnchor alignment = TextAnchor::MiddleCenter);
// A nine-sliced frame (panel, button_*): its corners keep their size.
Image* MakeUiSliced(Transform* parent, const std::string& name, const std::string& sprite,
                    glm::vec2 size, glm::vec2 pos = {0, 0});
// An icon that keeps its picture's proportions inside `size`.
Image* MakeUiIcon(Transform* parent, const std::string& name, const std::string& sprite,
                  glm::vec2 size, glm::vec2 pos = {0, 0});

// The colours the art is drawn in: its indigo outline ink for texts on the
// cream panels, white for texts on the coloured buttons.
namespace UiInk {
inline constexpr glm::vec4 kInk{0.176f, 0.106f, 0.306f, 1.0f};  // #2d1b4e
inline constexpr glm::vec4 kSoftInk{0.176f, 0.106f, 0.306f, 0.7f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kGold{0.93f, 0.56f, 0.05f, 1.0f};
}  // namespace UiInk

// A pressable button on a sliced face (button_green, button_blue, ...): a
// white glyph ("Icon") and a white label ("Label"), either one optional.
// Square buttons stack the glyph over the label, wide ones put it on the
// left. The face's lip is at its bottom, so the contents sit a little high.
Button* MakeUiButton(Transform* parent, const std::string& name, const std::string& face,
                     glm::vec2 size, glm::vec2 pos, const std::string& glyph,
                     const std::string& label, float fontSize);
// A click on `button` calls `method`, a registered operation of `target`.
void BindClick(Button* button, Component* target, const char* method);

}  // namespace tov
