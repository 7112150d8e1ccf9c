/*
 * Builds the parts both loading screens share: a stretched backdrop, and a bar made of a sliced
 * frame with a track and a fill inside it. The returned fill starts at 0 and is the one part a
 * caller drives.
 */
#include "game/scenes/loading_bar.h"

#include "engine/core/game_object.h"
#include "engine/scene/scene_build.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace tov {

void AddLoadingBackdrop(SceneBuild& b, Transform* parent) {
  GameObject* back = b.Create("Background", parent);
  back->AddComponent<RectTransform>()->StretchToParent();
  back->AddComponent<Image>()->color = LoadingLook::kBackground;
}

Image* AddLoadingBar(SceneBuild& b, Transform* parent, glm::vec2 position) {
  auto* frame = b.Create("LoadingBar", parent)->AddComponent<RectTransform>();
  frame->sizeDelta = LoadingLook::kBarSize;
  frame->anchoredPosition = position;
  Image* frameImage = frame->gameObject()->AddComponent<Image>();
  frameImage->SetSprite(LoadingLook::kFrameSprite);
  frameImage->type = Image::Type::Sliced;
  frameImage->raycastTarget = false;

  const glm::vec4 inset = LoadingLook::kFillInset;  // left, top, right, bottom
  const auto inside = [&](const char* name) {
    auto* rect = b.Create(name, frame->transform())->AddComponent<RectTransform>();
    rect->StretchToParent();
    // Stretched anchors make sizeDelta a difference from the frame: the insets take 52 and 60 off
    // 780 × 120, leaving 728 × 60. The offset (0, 4) then lifts the box, for a gap of 34 below and
    // 26 above.
    rect->sizeDelta = -glm::vec2(inset.x + inset.z, inset.y + inset.w);
    rect->anchoredPosition = glm::vec2(inset.x - inset.z, inset.w - inset.y) * 0.5f;
    Image* image = rect->gameObject()->AddComponent<Image>();
    image->raycastTarget = false;
    return image;
  };
  // The track is made first because later siblings draw on top, and the fill must cover it.
  inside("Track")->color = LoadingLook::kTrack;
  Image* fill = inside("Fill");
  fill->color = LoadingLook::kFill;
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->SetFillAmount(0.0f);
  return fill;
}

}  // namespace tov
