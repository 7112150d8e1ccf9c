/*
 * Makes a panel button with an optional translated label and an optional mark at its right end,
 * and joins a caption to its value. The button is built and bound to its click first; the label is
 * then found again as the child "Label", so that name ties this code to MakeUiButton.
 */
#include "game/screens/heart_panel_widgets.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/economy_ui.h"
#include "game/feedback/localized_label.h"

namespace tov {

Button* MakeArtButton(Transform* parent, const std::string& name, const ArtButtonDesc& desc,
                      Panel* panel, const char* method) {
  Button* button = MakeUiButton(parent, name, desc.sprite, desc.size, desc.pos, desc.icon,
                                desc.label, desc.labelSize);
  BindClick(button, panel, method);
  if (!desc.labelKey.empty())
    if (Transform* label = button->transform()->Find("Label"))
      if (Text* text = label->gameObject()->GetComponent<Text>())
        LocalizedLabel::Bind(text, desc.labelKey, desc.label);
  // From here on the code just places the mark and narrows the label for it.
  if (desc.mark.empty()) return button;
  // For a 640 by 170 button the mark is 68 wide with its right edge at 290, so its centre is at
  // 256 and the label has to end at 290 - 68 - 8 = 214.
  const float markSize = desc.size.y * 0.4f;
  const float markRight = desc.size.x / 2 - 30.0f;
  MakeUiIcon(button->transform(), "Mark", desc.mark, glm::vec2(markSize),
             {markRight - markSize / 2, desc.size.y * 0.05f});
  if (Transform* label = button->transform()->Find("Label")) {
    // The label's box ends before the mark; its left edge stays.
    auto* rect = label->gameObject()->GetComponent<RectTransform>();
    // Half the width to the left of the position is the left edge only while the label has a
    // centred pivot and anchors that do not stretch. Width and centre both change below: a left
    // edge at -200 would give a width of 414 and a centre of 7.
    const float left = rect->anchoredPosition.x - rect->sizeDelta.x / 2;
    const float right = markRight - markSize - 8.0f;
    rect->sizeDelta.x = right - left;
    rect->anchoredPosition.x = (left + right) / 2;
  }
  return button;
}

// An empty caption gives the value alone, which also keeps back() from being called on an empty
// string. An empty value still leaves the space at the end.
std::string JoinCaption(const std::string& text, const std::string& value) {
  if (text.empty()) return value;
  if (text.back() == ' ') return text + value;
  return text + " " + value;
}

}  // namespace tov
