/*
 * Builds the new-family and finished-family panels from one shared set of parts. FramedPanel makes
 * the root and the frame, BuildTop adds the title, corner buttons, medal and name, and Choice adds
 * the buttons at the foot. The builders store the parts that change with the family in the panel's
 * handles, and the panel's SetUp fills them later; fixed texts are bound to localization keys
 * here.
 */
#include "game/screens/challenge_panels_view.h"

#include "game/feedback/localized_label.h"
#include "game/screens/mode_panel_parts.h"

namespace tov {
namespace {

using L = ChallengePanelLayout;
using namespace mode_parts;

const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The parts BuildTop hands back, because the two panels do not keep the same ones: the
// finished-family panel has no handle for the plate.
struct Top {
  Image* plate;
  Image* medal;
  Text* modeName;
};

// Title, corner buttons, the medal on its plate and the family's name.
template <class P>
Top BuildTop(World& world, Transform* frame, P* panel, const PanelLook& look, const char* titleKey,
             const char* titleFallback) {
  // The title is 900 - 300 = 600 wide, which leaves 150 on each side, just the room the corner
  // buttons take.
  LocalizedLabel::Bind(Label(world, "Title", frame, {0.5f, 1.0f}, {L::kFrameSize.x - 300.0f, 170.0f},
                             {0.0f, -130.0f}, PanelLayout::kTitleSize - 12.0f, look.titleColour,
                             titleFallback),
                       titleKey);
  // Half the button plus a margin of 30 gives 90, so each button covers 30 to 150 from the frame's
  // side and top.
  const float corner = L::kCorner / 2.0f + 30.0f;
  Button* home = TargetButton(world, "HomeButton", frame, {0.0f, 1.0f}, glm::vec2(L::kCorner),
                              {corner, -corner}, look.plainSprite, panel, "OpenHome");
  Picture(world, "Icon", home->transform(), {0.5f, 0.5f}, glm::vec2(L::kCorner - 36.0f),
          {0.0f, 6.0f}, "home");
  Button* shop = TargetButton(world, "ShopButton", frame, {1.0f, 1.0f}, glm::vec2(L::kCorner),
                              {-corner, -corner}, look.plainSprite, panel, "OpenShop");
  Picture(world, "Icon", shop->transform(), {0.5f, 0.5f}, glm::vec2(L::kCorner - 36.0f),
          {0.0f, 6.0f}, "coin");

  RectTransform* plateRect =
      Place(world, "Background", frame, {0.5f, 1.0f}, glm::vec2(L::kPlate), {0.0f, -410.0f});
  // The plate gets no sprite here: the new-family panel sets it in SetUp for each mode, the
  // finished-family builder sets it once.
  Image* plate = plateRect->gameObject()->AddComponent<Image>();
  plate->type = Image::Type::Sliced;
  plate->raycastTarget = false;
  Image* medal = Picture(world, "Preview", plateRect->transform(), {0.5f, 0.5f},
                         glm::vec2(L::kMedal), {0.0f, 10.0f}, "");
  Text* name = Label(world, "ModeName", frame, {0.5f, 1.0f}, {L::kFrameSize.x - 80.0f, 100.0f},
                     {0.0f, -640.0f}, 68.0f, look.textColour, "");
  return {plate, medal, name};
}

// Adds one choice button whose click calls the named panel method. The label goes back through the
// pointer, so the caller decides whether to bind it to a key or to leave it to the panel.
Button* Choice(World& world, Transform* frame, Component* panel, const char* name, float y,
               const std::string& sprite, const char* method, Text** label, const PanelLook& look) {
  Button* button =
      TargetButton(world, name, frame, {0.5f, 0.0f}, L::kChoice, {0.0f, y}, sprite, panel, method);
  *label =
      Label(world, "Label", button->transform(), {0.5f, 0.5f}, L::kChoice - glm::vec2(40.0f, 10.0f),
            {0.0f, PanelLayout::kLabelLift}, 46.0f, look.labelColour, "");
  return button;
}

}  // namespace

NewChallengePanel* BuildNewChallengePanel(World& world, Transform* parent, const PanelLook& look) {
  // FramedPanel fills this in; every part below hangs on the frame and not on the panel's root.
  Transform* frame = nullptr;
  auto* panel = FramedPanel<NewChallengePanel>(world, "NewChallengePanel", parent, look,
                                               L::kFrameSize, frame);
  const Top top =
      BuildTop(world, frame, panel, look, "/Common/NewChallengeUnlocked", "New challenge!");
  panel->backgroundPreview.Reset(top.plate);
  panel->previewImg.Reset(top.medal);
  panel->modeText.Reset(top.modeName);
  // The family's next level and the hints the player has for it.
  panel->lvText.Reset(Label(world, "Level", frame, {0.5f, 1.0f}, {300.0f, 80.0f}, {-90.0f, -730.0f},
                            50.0f, look.titleColour, ""));
  Picture(world, "Hint", frame, {0.5f, 1.0f}, {80.0f, 80.0f}, {110.0f, -730.0f}, "hint");
  panel->totalHintText.Reset(Label(world, "Hints", frame, {0.5f, 1.0f}, {120.0f, 80.0f},
                                   {200.0f, -730.0f}, 50.0f, look.textColour, ""));
  Text* label = nullptr;
  // The centres at 250 and 100 put the two 140 high buttons at 180 to 320 and 30 to 170 above the
  // frame's foot, with a gap of 10.
  Choice(world, frame, panel, "PlayNowButton", 250.0f, look.confirmSprite, "PlayNow", &label, look);
  // Bound before the next Choice call, which overwrites the label pointer.
  LocalizedLabel::Bind(label, "/Common/PlayText", "Play");
  Choice(world, frame, panel, "NormalModeButton", 100.0f, look.plainSprite, "ContinueNormalMode",
         &label, look);
  LocalizedLabel::Bind(label, "/Common/PlayNormalModeText", "Play the main levels");
  return panel;
}

FinishChallengePanel* BuildFinishChallengePanel(World& world, Transform* parent,
                                                const PanelLook& look) {
  Transform* frame = nullptr;
  // The frame is 150 shorter, 1030 in all, since this panel has no level and hints row and only
  // one choice.
  auto* panel = FramedPanel<FinishChallengePanel>(world, "FinishChallengePanel", parent, look,
                                                  L::kFrameSize - glm::vec2(0.0f, 150.0f), frame);
  const Top top =
      BuildTop(world, frame, panel, look, "/Common/CongratulationText", "Congratulations!");
  top.plate->SetSprite(look.confirmSprite);
  panel->previewImg.Reset(top.medal);
  panel->modeText.Reset(top.modeName);
  Text* label = nullptr;
  Choice(world, frame, panel, "NormalModeButton", 110.0f, look.confirmSprite, "PlayNormalLevel",
         &label, look);
  // Not bound to a key: SetUp writes this text each time the panel opens.
  panel->playText.Reset(label);
  return panel;
}

}  // namespace tov
