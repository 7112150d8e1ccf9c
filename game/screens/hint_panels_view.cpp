/*
 * Builds the hint panel and the out-of-hints panel from shared parts. HintFrame makes the panel,
 * its frame, the bulb and the title, and passes the frame back through its last parameter; each
 * builder then adds its own middle part and buttons to that frame. Positions are offsets from an
 * anchor on the frame, where y is 1 at the top edge and 0 at the bottom.
 */
#include "game/screens/hint_panels_view.h"

#include "game/feedback/localization.h"
#include "game/feedback/localized_label.h"
#include "game/screens/mode_panel_parts.h"

namespace tov {
namespace {

using L = HintPanelLayout;
using namespace mode_parts;

// The frame with the bulb on its top edge and the title under it.
template <class P>
P* HintFrame(World& world, const char* name, Transform* parent, const PanelLook& look,
             const char* titleKey, const char* titleFallback, Transform*& frame) {
  // This call fills in the frame, so it has to come before anything is placed on it.
  P* panel = FramedPanel<P>(world, name, parent, look, L::kFrameSize, frame);
  Picture(world, "Bulb", frame, {0.5f, 1.0f}, glm::vec2(L::kBulbSize), {0.0f, 20.0f}, "hint");
  LocalizedLabel::Bind(
      Label(world, "Title", frame, {0.5f, 1.0f}, {L::kFrameSize.x - 80.0f, 110.0f}, {0.0f, -150.0f},
            PanelLayout::kTitleSize, look.titleColour, titleFallback),
      titleKey);
  return panel;
}

constexpr glm::vec2 kMiddleBox{L::kFrameSize.x - 100.0f, 300.0f};
constexpr glm::vec2 kMiddleAt{0.0f, 0.0f};
// Measured up from the bottom edge, as both buttons that use it are anchored at (0.5, 0).
constexpr glm::vec2 kBottomButtonAt{0.0f, 120.0f};

}  // namespace

HintPanel* BuildHintPanel(World& world, Transform* parent, const PanelLook& look) {
  Transform* frame = nullptr;
  auto* panel = HintFrame<HintPanel>(world, "HintPanel", parent, look, "/Hint/Tips", "Tip", frame);
  // Starts empty and is kept by the panel, because SetUp writes the hint into it on each opening.
  panel->messageText.Reset(Label(world, "Message", frame, {0.5f, 0.5f}, kMiddleBox, kMiddleAt,
                                 PanelLayout::kMessageSize, look.textColour, ""));
  // Shares the centre with the message, so it starts hidden and SetUp shows one of the two. The
  // box size holds only until SetUp gives the picture its native size.
  Image* picture = Picture(world, "Picture", frame, {0.5f, 0.5f}, L::kPictureBox, kMiddleAt, "");
  picture->gameObject()->SetActive(false);
  panel->hintImg.Reset(picture);
  Button* ok = TargetButton(world, "OkButton", frame, {0.5f, 0.0f}, PanelLayout::kButtonSize,
                            kBottomButtonAt, look.confirmSprite, panel, "Close");
  LocalizedLabel::Bind(
      Label(world, "Label", ok->transform(), {0.5f, 0.5f}, PanelLayout::kButtonSize,
            {0.0f, PanelLayout::kLabelLift}, PanelLayout::kLabelSize, look.labelColour, "OK"),
      "/Common/OkText");
  return panel;
}

OverHintPanel* BuildOverHintPanel(World& world, Transform* parent, const PanelLook& look) {
  Transform* frame = nullptr;
  auto* panel = HintFrame<OverHintPanel>(world, "OverHintPanel", parent, look, "/Hint/NeedSomeHelp",
                                         "Need some help?", frame);
  // This text does not depend on the level, so the panel gets no reference to it.
  LocalizedLabel::Bind(
      Label(world, "Message", frame, {0.5f, 0.5f}, kMiddleBox, kMiddleAt, PanelLayout::kMessageSize,
            look.textColour, "No hints left! Watch a short video for this level's hint."),
      "/Hint/WatchForHint");
  CloseCross(world, frame, panel, "Close");
  Button* offer = TargetButton(world, "WatchAdsButton", frame, {0.5f, 0.0f}, L::kOfferButton,
                               kBottomButtonAt, look.offerSprite, panel, "WatchAds");
  Picture(world, "Video", offer->transform(), {0.0f, 0.5f}, {96.0f, 96.0f},
          {80.0f, PanelLayout::kLabelLift}, "play");
  // The box is 520 - 120 = 400 wide and moved 50 to the right, so it runs from -150 to 250 on a
  // face from -260 to 260 and leaves the left end to the video sign.
  LocalizedLabel::Bind(
      Label(world, "Label", offer->transform(), {0.5f, 0.5f},
            L::kOfferButton - glm::vec2(120.0f, 0.0f), {50.0f, PanelLayout::kLabelLift},
            PanelLayout::kLabelSize, look.labelColour, "Show a hint"),
      "/Hint/ShowAHint");
  return panel;
}

}  // namespace tov
