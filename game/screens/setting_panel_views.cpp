/*
 * Builds the settings and pause panels from code, object by object, through one shared builder.
 * Both build functions first call MakePanel, which creates the inactive root, the panel component
 * and the frame that later parts hang on. The rows come next, then the buttons, whose heights are
 * computed from the number of rows made. Texts with a translation key are also handed to the
 * panel, and buttons are tied to panel methods by name. Parts the panel must reach later, such as
 * the toggle faces, the flag and the version line, are stored in its Ref fields.
 */
#include "game/screens/ui_rects.h"
#include "game/screens/setting_panel_views.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/feedback/localization.h"

namespace tov {
namespace {

using L = SettingLayout;

// Builds one panel's tree; every position is measured from the frame's top
// centre, downwards.
class SwitchPanelBuilder {
 public:
  SwitchPanelBuilder(World& world, const SettingLook& look) : world_(world), look_(look) {}

  // Must run before the other building methods, because it sets panel_, typeName_, frame_ and
  // frameSize_, which they read. P has to derive from SwitchPanel, since its pointer is stored in
  // panel_.
  template <class P>
  P* MakePanel(const char* name, Transform* parent, glm::vec2 frameSize) {
    RectTransform* root = Rect(name, parent, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    root->StretchToParent();
    GameObject* go = root->gameObject();
    go->SetActive(false);
    go->AddComponent<CanvasGroup>();
    AddPanelAnimator(go);
    P* panel = go->AddComponent<P>();
    panel_ = panel;
    typeName_ = panel->TypeName();
    // The dim takes every tap, so nothing under the panel can be pressed.
    RectTransform* dim = Rect("Dim", root->transform(), {0.5f, 0.5f}, {}, {});
    dim->StretchToParent();
    dim->gameObject()->AddComponent<Image>()->color = look_.dimColour;
    RectTransform* box = Rect("Frame", root->transform(), {0.5f, 0.5f}, frameSize, {0.0f, 0.0f});
    Picture(box, look_.frameSprite, look_.frameColour, Image::Type::Sliced);
    frame_ = box->transform();
    frameSize_ = frameSize;
    return panel;
  }

  // Taking 300 off the width leaves 150 free on each side of the centred title. The close button
  // reaches 34 + 116 = 150 in from the right edge, so the two meet without overlapping.
  void Title(std::string_view key, std::string_view fallback) {
    Text* title = Label("Title", frame_, {frameSize_.x - 300.0f, 110.0f}, {0.0f, 100.0f},
                        PanelLayout::kTitleSize, look_.titleColour);
    title->SetText(Localization::Get(title, key, fallback));
    Relabel(title, key, fallback);
  }

  void CloseButton(const char* method) {
    // Distance from the frame's top right corner to the button's centre: a margin of 34 plus half
    // of 116 gives 92. Both offsets are negative because the button lies inwards from that corner.
    const float inset = 34.0f + L::kCloseSize / 2.0f;
    Button* close = AddButton("CloseButton", frame_, {1.0f, 1.0f}, glm::vec2(L::kCloseSize),
                              {-inset, -inset}, look_.closeSprite, Image::Type::Simple, method);
    close->gameObject()->GetComponent<Image>()->preserveAspect = true;
  }

  // A row's pale band with its label at the left; returns the band.
  Transform* Row(const char* name, int index, std::string_view key, std::string_view fallback) {
    // Centre of the row, not its top edge. Rows are 128 + 16 = 144 apart, so index 0 lies at 250,
    // index 1 at 394 and index 4 at 826.
    const float y = L::kFirstRowY + index * (L::kRowHeight + L::kRowGap);
    RectTransform* band =
        Rect(name, frame_, {0.5f, 1.0f}, {frameSize_.x - 120.0f, L::kRowHeight}, {0.0f, -y});
    Picture(band, look_.frameSprite, look_.rowColour, Image::Type::Sliced)->raycastTarget = false;
    // On the 960 wide frame the band is 840 wide and the label 500, running from 40 to 540. The
    // toggle starts at 840 - 20 - 230 = 590, so the label box ends 50 short of it.
    Text* label = Label("Label", band->transform(), {band->sizeDelta.x - 340.0f, L::kRowHeight},
                        {0.0f, 0.0f}, L::kRowLabelSize, look_.textColour);
    label->alignment = TextAnchor::MiddleLeft;
    RectTransform* rect = label->gameObject()->GetComponent<RectTransform>();
    // Label hangs its text from the parent's top centre. Anchor and pivot move to the left middle
    // here, so the text keeps a fixed left edge 40 inside the band; the position is set afterwards
    // because it is measured from the new anchor.
    rect->anchorMin = rect->anchorMax = {0.0f, 0.5f};
    rect->pivot = {0.0f, 0.5f};
    rect->anchoredPosition = {40.0f, PanelLayout::kLabelLift};
    label->SetText(Localization::Get(label, key, fallback));
    Relabel(label, key, fallback);
    return band->transform();
  }

  // The ON/OFF toggle at a row's right end; `on` and `off` get its two looks.
  void Toggle(Transform* row, const char* method, Ref<GameObject>& on, Ref<GameObject>& off) {
    // The centre lies 20 + 115 = 135 in from the band's right end, which leaves a margin of 20
    // beside the toggle.
    Button* button =
        AddButton("Toggle", row, {1.0f, 0.5f}, L::kToggleSize,
                  {-20.0f - L::kToggleSize.x / 2.0f, 0.0f}, "", Image::Type::Simple, method);
    button->gameObject()->GetComponent<Image>()->color = glm::vec4(0.0f);  // only takes the taps
    on.Reset(ToggleFace("On", button->transform(), look_.onSprite, "/Settings/OnText", "ON"));
    off.Reset(ToggleFace("Off", button->transform(), look_.offSprite, "/Settings/OffText", "OFF"));
    // Both faces lie on the same spot, so only one may be active at a time. A freshly built toggle
    // shows ON.
    off->SetActive(false);
  }

  // The language row's button: the flag and the language's code.
  void LanguageButton(Transform* row, SwitchPanel* panel) {
    Button* button = AddButton("LanguageButton", row, {1.0f, 0.5f}, L::kToggleSize,
                               {-20.0f - L::kToggleSize.x / 2.0f, 0.0f}, look_.plainSprite,
                               Image::Type::Sliced, "OpenLanguage");
    // Flag and code share the 230 wide button. Measured from its centre, the flag spans -92 to -8
    // and the code 5 to 105, both within the edges at -115 and 115.
    RectTransform* flag = Rect("Flag", button->transform(), {0.5f, 0.5f}, L::kFlagSize,
                               {-50.0f, PanelLayout::kLabelLift});
    Image* flagImage = Picture(flag, "", glm::vec4(1.0f), Image::Type::Simple);
    flagImage->preserveAspect = true;
    flagImage->raycastTarget = false;
    panel->flagImg.Reset(flagImage);
    Text* code = Label("Code", button->transform(), {100.0f, 80.0f},
                       {-55.0f, -PanelLayout::kLabelLift}, L::kToggleLabelSize, look_.labelColour);
    RectTransform* rect = code->gameObject()->GetComponent<RectTransform>();
    // Moving the anchor from the top centre to the middle makes the offset given to Label
    // meaningless, so the position is set again with it.
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->anchoredPosition = {55.0f, PanelLayout::kLabelLift};
    // Neither the flag's picture nor the code's text is filled in here; the panel reaches them
    // through flagImg and langText.
    panel->langText.Reset(code);
  }

  // A labelled button of a role's picture, `y` below the frame's top; an
  // icon, when given, stands at the label's left.
  Button* Action(const char* name, glm::vec2 size, glm::vec2 at, const std::string& sprite,
                 std::string_view key, std::string_view fallback, const char* method,
                 const std::string& icon = {}) {
    Button* button = AddButton(name, frame_, {0.5f, 1.0f}, size, {at.x, -at.y}, sprite,
                               Image::Type::Sliced, method);
    // An icon sits at the button's left, the label centred in the rest.
    const float iconSide = size.y * 0.52f;
    // Width kept free for the icon, with a gap of 24 after it; zero without an icon, which leaves
    // the label centred on the whole button.
    const float iconRoom = icon.empty() ? 0.0f : iconSide + 24.0f;
    // A narrow button with an icon keeps a longer label inside it.
    const float fontSize =
        !icon.empty() && size.x < 500.0f ? L::kSmallLabelSize : PanelLayout::kLabelSize;
    // Retry, at 398 by 124, has an icon of 64.48 and a room of 88.48. Its label is 269.52 wide and
    // moved right by 44.24, so it begins 108.48 from the button's left, just past the icon's end
    // at 98.48.
    Text* label = Label("Label", button->transform(), {size.x - 40.0f - iconRoom, size.y},
                        {0.0f, 0.0f}, fontSize, look_.labelColour);
    RectTransform* rect = label->gameObject()->GetComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->anchoredPosition = {iconRoom / 2.0f, PanelLayout::kLabelLift};
    label->SetText(Localization::Get(label, key, fallback));
    Relabel(label, key, fallback);
    if (!icon.empty()) {
      RectTransform* pic = Rect("Icon", button->transform(), {0.0f, 0.5f}, glm::vec2(iconSide),
                                {34.0f + iconSide / 2.0f, PanelLayout::kLabelLift});
      Image* image = Picture(pic, icon, glm::vec4(1.0f), Image::Type::Simple);
      image->preserveAspect = true;
      image->raycastTarget = false;
    }
    return button;
  }

  // Returns an empty text that is not registered for translation, since it has no key; whoever
  // receives it must fill it. The box is 1.6 times the font size high, 57.6 for size 36.
  Text* Line(const char* name, float y, float size, const glm::vec4& colour) {
    return Label(name, frame_, {frameSize_.x - 120.0f, size * 1.6f}, {0.0f, y}, size, colour);
  }

  Transform* frame() const { return frame_; }

 private:
  RectTransform* Rect(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                      glm::vec2 position) {
    return AddUiRect(world_, name, parent, anchor, size, position);
  }

  // An empty sprite name skips SetSprite, so the image has just its colour. The toggle's invisible
  // tap area and the flag are made this way.
  Image* Picture(RectTransform* rect, const std::string& sprite, const glm::vec4& colour,
                 Image::Type type) {
    Image* image = rect->gameObject()->AddComponent<Image>();
    if (!sprite.empty()) image->SetSprite(sprite);
    image->type = type;
    image->color = colour;
    return image;
  }

  // A text `y` below the frame's top centre.
  Text* Label(const char* name, Transform* parent, glm::vec2 size, glm::vec2 at, float fontSize,
              const glm::vec4& colour) {
    // Callers give y as a distance downwards, and the sign is turned here. The text ignores
    // raycasts, so a tap on a label reaches the button beneath it.
    Text* text =
        Rect(name, parent, {0.5f, 1.0f}, size, {at.x, -at.y})->gameObject()->AddComponent<Text>();
    text->fontSize = fontSize;
    text->color = colour;
    text->raycastTarget = false;
    return text;
  }

  Button* AddButton(const char* name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
                    glm::vec2 position, const std::string& sprite, Image::Type type,
                    const char* method) {
    RectTransform* rect = Rect(name, parent, anchor, size, position);
    Image* image = Picture(rect, sprite, glm::vec4(1.0f), type);
    Button* button = rect->gameObject()->AddComponent<Button>();
    button->targetGraphic.Reset(image);
    // The call is stored as an object, a component type name and a method name, so the compiler
    // cannot check that the method exists. The name passed in must match one the panel offers, and
    // panel_ must already be set.
    button->onClick.persistentCalls.push_back(
        PersistentCall{Ref<GameObject>(panel_->gameObject()), typeName_, method});
    return button;
  }

  // Returns the face's object rather than its label, so switching it off hides picture and text
  // together. The picture ignores raycasts, which leaves taps to the toggle's own button.
  GameObject* ToggleFace(const char* name, Transform* toggle, const std::string& sprite,
                         std::string_view key, std::string_view fallback) {
    RectTransform* face = Rect(name, toggle, {0.5f, 0.5f}, L::kToggleSize, {0.0f, 0.0f});
    Picture(face, sprite, glm::vec4(1.0f), Image::Type::Sliced)->raycastTarget = false;
    Text* label = Label("Label", face->transform(), L::kToggleSize, {0.0f, 0.0f},
                        L::kToggleLabelSize, look_.labelColour);
    RectTransform* rect = label->gameObject()->GetComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->anchoredPosition = {0.0f, PanelLayout::kLabelLift};
    label->SetText(Localization::Get(label, key, fallback));
    Relabel(label, key, fallback);
    return face->gameObject();
  }

  // Passes on the same key and fallback that filled the text, so the panel has what it needs to
  // look it up again. Does nothing before MakePanel has set panel_.
  void Relabel(Text* text, std::string_view key, std::string_view fallback) {
    if (panel_) panel_->AddFixedText(text, key, fallback);
  }

  World& world_;
  // Held by reference, so the look must outlive the builder. A default look passed to a build
  // function lives until that call ends, which is long enough for a local builder.
  const SettingLook& look_;
  SwitchPanel* panel_ = nullptr;
  std::string typeName_;
  Transform* frame_ = nullptr;
  glm::vec2 frameSize_{0.0f};
};

// Bottom edge of the last row, below the frame's top. The last row's centre is one step back from
// the next free one, and half a row is added: for 5 rows, 250 + 720 - 16 - 64 = 890, which is 826
// + 64.
float RowsEnd(int rows) {
  return L::kFirstRowY + rows * (L::kRowHeight + L::kRowGap) - L::kRowGap - L::kRowHeight / 2;
}

// The switch rows both panels share; returns how many rows it made.
int AddSwitchRows(SwitchPanelBuilder& b, SwitchPanel* panel) {
  // Counted up inside the Row calls, so the rows follow the order written here and the result is
  // the next free index for the caller's own rows.
  int row = 0;
  b.Toggle(b.Row("SoundRow", row++, "/Settings/SoundText", "Sound"), "Sound", panel->unmuteObj,
           panel->muteObj);
  b.Toggle(b.Row("MusicRow", row++, "/Settings/MusicText", "Music"), "Music", panel->unmuteMusicObj,
           panel->muteMusicObj);
  // The first Ref takes the ON face and the second the OFF face. For sound and music, ON is
  // therefore the unmute object.
  b.Toggle(b.Row("VibrationRow", row++, "/Settings/VibrationText", "Vibration"), "Vibration",
           panel->vibrationObj, panel->unVibrationObj);
  return row;
}

}  // namespace

SettingPanel* BuildSettingPanel(World& world, Transform* parent, const SettingLook& look) {
  SwitchPanelBuilder b(world, look);
  SettingPanel* panel = b.MakePanel<SettingPanel>("SettingPanel", parent, L::kSettingFrame);
  b.Title("/Settings/SettingsText", "Settings");
  b.CloseButton("ToHome");
  // Starts at 3 after the shared rows. Low graphics takes index 3 and language 4, which leaves 5,
  // the count RowsEnd needs.
  int rows = AddSwitchRows(b, panel);
  b.Toggle(b.Row("LowGraphicsRow", rows++, "/Settings/LowGraphicsText", "Low graphics"),
           "LowSettings", panel->lowObj, panel->unLowObj);
  b.LanguageButton(b.Row("LanguageRow", rows++, "/Settings/LanguageText", "Language"), panel);

  // With 5 rows this is 890 + 60 + 62 = 1012, the centre of the first button line. The next lines
  // follow 146 apart at 1158 and 1304, so the last ends at 1366, above the version line at 1436.
  const float gridY = RowsEnd(rows) + 60.0f + L::kLinkButton.y / 2;
  const float dx = L::kLinkButton.x / 2 + 12.0f;
  const float dy = L::kLinkButton.y + 22.0f;
  b.Action("RateButton", L::kLinkButton, {-dx, gridY}, look.confirmSprite, "/Settings/RateUs",
           "Rate us", "RateNow");
  b.Action("ShareButton", L::kLinkButton, {dx, gridY}, look.plainSprite, "/Settings/Share", "Share",
           "Share");
  b.Action("FeedbackButton", L::kLinkButton, {-dx, gridY + dy}, look.plainSprite,
           "/Settings/FeedBack", "Feedback", "FeedBack");
  b.Action("FanpageButton", L::kLinkButton, {dx, gridY + dy}, look.plainSprite, "/Settings/Fanpage",
           "Fan page", "Fanpage");
  // Two link buttons and the gap of 24 between them make 824, so this button lines up with the
  // outer edges of both columns.
  b.Action("RestoreButton", {2 * L::kLinkButton.x + 24.0f, L::kLinkButton.y},
           {0.0f, gridY + 2 * dy}, look.offerSprite, "/Settings/RestoreText", "Restore purchases",
           "Restore");
  panel->version.Reset(
      b.Line("Version", L::kSettingFrame.y - 64.0f, L::kVersionSize, look.versionColour));
  panel->links = SettingLinks::Load();
  return panel;
}

PausePanel* BuildPausePanel(World& world, Transform* parent, const SettingLook& look) {
  SwitchPanelBuilder b(world, look);
  PausePanel* panel = b.MakePanel<PausePanel>("PausePanel", parent, L::kPauseFrame);
  b.Title("/Pause/PauseTitle", "Paused");
  b.CloseButton("Resume");
  int rows = AddSwitchRows(b, panel);
  b.LanguageButton(b.Row("LanguageRow", rows++, "/Settings/LanguageText", "Language"), panel);

  // Four rows end at 746, which puts the centre at 746 + 60 + 68 = 874. A further row would push
  // all the buttons down by 144, and the frame's height is fixed at 1310.
  const float resumeY = RowsEnd(rows) + 60.0f + L::kWideButton.y / 2;
  b.Action("ResumeButton", L::kWideButton, {0.0f, resumeY}, look.confirmSprite, "/Pause/Resume",
           "Resume", "Resume", look.playIcon);
  // Two halves of 398 with a gap of 24 add up to the 820 of the wide button above. Their centres
  // lie 211 to either side, and the lines at 1028 and 1174, ending at 1236.
  const glm::vec2 half{L::kWideButton.x / 2 - 12.0f, 124.0f};
  const float dx = half.x / 2 + 12.0f;
  const float y1 = resumeY + L::kWideButton.y / 2 + 24.0f + half.y / 2;
  const float y2 = y1 + half.y + 22.0f;
  b.Action("RetryButton", half, {-dx, y1}, look.plainSprite, "/Result/RetryText", "Retry", "Retry",
           look.retryIcon);
  b.Action("HomeButton", half, {dx, y1}, look.plainSprite, "/Pause/Home", "Home", "BackHome",
           look.homeIcon);
  b.Action("SelectLevelButton", half, {-dx, y2}, look.plainSprite, "/Pause/SelectLevel",
           "Select level", "SelectLevel", look.levelsIcon);
  b.Action("ShopButton", half, {dx, y2}, look.offerSprite, "/Pause/Shop", "Shop", "GoToShop",
           look.shopIcon);
  return panel;
}

}  // namespace tov
