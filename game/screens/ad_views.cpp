/*
 * Builds the widget trees of the advertisement screens and returns the component that runs each
 * one. Every builder makes its root first and then hangs pictures, labels and buttons on it
 * through shared part helpers; Pill and AdTag add the rounded tags used here. Buttons are tied to
 * their panel by method name, and translatable texts are bound to a localization key with an
 * English fallback. The full-screen card also stores its countdown, close button and reward text
 * in the panel's handles, so the panel can reach them without searching the tree.
 */
#include "game/screens/ad_views.h"

#include "game/feedback/localization.h"
#include "game/feedback/localized_label.h"
#include "game/screens/ad_view_parts.h"
#include "game/screens/panel_views.h"

namespace tov {

using namespace adview;

namespace {

const glm::vec4 kNight{0.11f, 0.07f, 0.22f, 1.0f};
const glm::vec4 kNightTop{0.2f, 0.12f, 0.38f, 1.0f};
const glm::vec4 kGold{1.0f, 0.8f, 0.2f, 1.0f};
const glm::vec4 kCream{1.0f, 0.97f, 0.91f, 1.0f};

// A rounded label of the art's panel holding a short text (the advertisement
// tag, the countdown). A longer word than the pill holds (a language's tag)
// widens it away from the screen edge it is anchored to.
Text* Pill(World& world, const char* name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
           glm::vec2 position, const std::string& text, float fontSize) {
  Image* pill = Picture(world, name, parent, "panel", anchor, size, position, true);
  pill->raycastTarget = false;
  Text* t = Label(world, "Text", pill->transform(), {0.5f, 0.5f}, size, {0.0f, 2.0f}, fontSize,
                  kInk, text);
  // Wrapping goes off before the measurement below, so a long word is measured and drawn on one
  // line.
  t->wrap = false;
  // The text needs its own width plus 0.7 of the font size as padding on either side. At font size
  // 40 that is 56 units, so a pill 130 wide holds words up to 74 units. A word of 120 needs 176:
  // the pill grows by 46 and, anchored on the left, its centre moves 23 to the right, which leaves
  // its left edge where it was.
  const float needed = t->preferredSize().x + 1.4f * fontSize;
  if (needed > size.x) {
    const float grow = needed - size.x;
    auto* rect = pill->gameObject()->GetComponent<RectTransform>();
    rect->sizeDelta.x = needed;
    rect->anchoredPosition.x += anchor.x < 0.5f ? grow * 0.5f : -grow * 0.5f;
    // The text rect has a fixed size of its own and does not follow the pill, so it needs the same
    // new width.
    t->gameObject()->GetComponent<RectTransform>()->sizeDelta.x = needed;
  }
  return t;
}

// The advertisement tag on its pill, in the current language: the pill is
// sized for the language it is built in; in another one the text shrinks to
// fit it.
Text* AdTag(World& world, Transform* parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
            float fontSize) {
  // The word is looked up before the pill is built because Pill measures the text it receives; the
  // Bind below does not resize the pill.
  Text* tag = Pill(world, "AdTag", parent, anchor, size, position,
                   Localization::Get("/Ads/Tag", "AD"), fontSize);
  LocalizedLabel::Bind(tag, "/Ads/Tag", "AD");
  return tag;
}

}  // namespace

AdCardPanel* BuildAdCardPanel(World& world, Transform* parent) {
  auto* card = PanelRoot<AdCardPanel>(world, "AdCardPanel", parent, false);
  Transform* r = card->transform();

  // Night backdrop that lightens towards the top in soft steps; it takes every tap.
  Fill(world, "Backdrop", r, kNight);
  constexpr int kBands = 12;
  // The bands overlap: each starts at the top edge, the first reaching down 5% of the height and
  // the last 60%. Each adds the lighter colour at 1/12 opacity, so the lowest step has one layer
  // while the top 5% has all twelve, which together cover about 65% of the night colour.
  for (int i = 0; i < kBands; ++i) {
    RectTransform* band = Stretched(world, "Glow", r);
    band->anchorMin = {0.0f, 1.0f - 0.05f * static_cast<float>(i + 1)};
    Image* glow = band->gameObject()->AddComponent<Image>();
    glow->color = glm::vec4(glm::vec3(kNightTop), 1.0f / kBands);
    glow->raycastTarget = false;
  }

  AdTag(world, r, {0.0f, 1.0f}, {130.0f, 76.0f}, {110.0f, -110.0f}, 40.0f);
  // Pill returns the text and not the picture, so the panel's handle leads straight to the digits.
  // The width is settled here from the starting text and is not measured again when the text
  // changes.
  card->countdownText.Reset(
      Pill(world, "Countdown", r, {1.0f, 1.0f}, {110.0f, 110.0f}, {-250.0f, -110.0f}, "5", 56.0f));
  card->closeButton.Reset(CloseButton(world, r, card, "OnClose"));

  // The house advertisement itself.
  Image* frame =
      Picture(world, "Card", r, "panel", {0.5f, 0.5f}, AdLayout::kCardSize, {0.0f, 40.0f}, true);
  Transform* f = frame->transform();
  Label(world, "Title", f, {0.5f, 1.0f}, {820.0f, 150.0f}, {0.0f, -130.0f}, 118.0f,
        {0.93f, 0.45f, 0.13f, 1.0f}, "TOVARIN");
  LocalizedLabel::Bind(Label(world, "Tagline", f, {0.5f, 1.0f}, {800.0f, 90.0f}, {0.0f, -235.0f},
                             50.0f, kInk, "Lead your army to the top!"),
                       "/Ads/Tagline");
  const char* icons[] = {"medal_gold", "star", "gem"};
  // The centres lie at -250, 0 and 250; with pictures 220 wide this leaves gaps of 30.
  for (int i = 0; i < 3; ++i)
    Picture(world, "Icon", f, icons[i], {0.5f, 0.5f}, {220.0f, 220.0f},
            {-250.0f + 250.0f * i, 90.0f});
  LocalizedLabel::Bind(
      Label(world, "Pitch", f, {0.5f, 0.5f}, {780.0f, 180.0f}, {0.0f, -140.0f}, 46.0f, kInk,
            "Grow your crowd at the gates,\nbeat the boss, climb the tower."),
      "/Ads/Pitch");
  // The green button calls the same OnClose as the corner button, so both ways out of the card run
  // through one method of the panel.
  LocalizedLabel::BindLabelOf(SlicedButton(world, "PlayButton", f, "button_green", {0.5f, 0.0f},
                                           {560.0f, 150.0f}, {0.0f, 150.0f}, "play", "Play now",
                                           card, "OnClose"),
                              "/Ads/PlayNow");

  card->rewardText.Reset(
      Label(world, "Reward", r, {0.5f, 0.0f}, {960.0f, 110.0f}, {0.0f, 170.0f}, 50.0f, kGold, ""));
  LocalizedLabel::Bind(Label(world, "Notice", r, {0.5f, 0.0f}, {960.0f, 70.0f}, {0.0f, 80.0f},
                             34.0f, {0.75f, 0.7f, 0.9f, 1.0f}, "Test advertisement of Tovarin"),
                       "/Ads/TestNotice");
  return card;
}

AdPanel* BuildAdBanner(World& world, Transform* parent) {
  RectTransform* strip =
      Box(world, "AdPanel", parent, {0.5f, 0.0f}, {1080.0f, AdLayout::kBannerHeight}, {0, 0});
  // The anchors are pulled apart to both bottom corners, so the width in sizeDelta now counts as
  // an addition to the parent's width: 0 means exactly as wide as the screen area. With the pivot
  // on the bottom edge the strip rises 170 units from there.
  strip->anchorMin = {0.0f, 0.0f};
  strip->anchorMax = {1.0f, 0.0f};
  strip->sizeDelta = {0.0f, AdLayout::kBannerHeight};
  strip->pivot = {0.5f, 0.0f};
  strip->anchoredPosition = {0.0f, 0.0f};
  GameObject* go = strip->gameObject();
  auto* backdrop = go->AddComponent<AdPanel>();
  Image* black = go->AddComponent<Image>();
  black->color = {0.0f, 0.0f, 0.0f, 1.0f};
  Transform* s = strip->transform();

  // The house banner: a cream card on the black backdrop.
  Image* banner =
      Picture(world, "Banner", s, "panel", {0.5f, 0.5f}, {1040.0f, 146.0f}, {0.0f, 0.0f}, true);
  Transform* b = banner->transform();
  Picture(world, "Icon", b, "medal_gold", {0.0f, 0.5f}, {96.0f, 96.0f}, {80.0f, 0.0f});
  Text* title = Label(world, "Title", b, {0.0f, 0.5f}, {520.0f, 60.0f}, {420.0f, 24.0f}, 46.0f,
                      {0.93f, 0.45f, 0.13f, 1.0f}, "TOVARIN");
  title->alignment = TextAnchor::MiddleLeft;
  Text* line = Label(world, "Line", b, {0.0f, 0.5f}, {560.0f, 50.0f}, {440.0f, -28.0f}, 34.0f, kInk,
                     "Lead your army to the top!");
  LocalizedLabel::Bind(line, "/Ads/BannerLine");
  line->alignment = TextAnchor::MiddleLeft;
  line->wrap = false;
  // Anchored on the right, the tag grows to the left for a longer word. Its right edge stays at
  // -289, clear of the button below, whose left edge is at -265.
  AdTag(world, b, {1.0f, 0.5f}, {72.0f, 44.0f}, {-325.0f, 26.0f}, 26.0f);
  Image* open = Picture(world, "OpenButton", b, "button_green", {1.0f, 0.5f}, {210.0f, 96.0f},
                        {-160.0f, -4.0f}, true);
  open->raycastTarget = false;
  LocalizedLabel::Bind(Label(world, "Label", open->transform(), {0.5f, 0.5f}, {190.0f, 90.0f},
                             {0.0f, 5.0f}, 40.0f, kWhite, "Open"),
                       "/Ads/Open");
  return backdrop;
}

AdInterPanel* BuildAdInterPanel(World& world, Transform* parent) {
  auto* panel = PanelRoot<AdInterPanel>(world, "AdInterPanel", parent);
  Transform* r = panel->transform();
  Fill(world, "Backdrop", r, kNight);
  CloseButton(world, r, panel, "Close");
  Transform* f = Picture(world, "Card", r, "panel", {0.5f, 0.5f}, {900.0f, 1000.0f}, {0, 0}, true)
                     ->transform();
  LocalizedLabel::Bind(Label(world, "Title", f, {0.5f, 1.0f}, {800.0f, 140.0f}, {0.0f, -130.0f},
                             96.0f, {0.93f, 0.45f, 0.13f, 1.0f}, "More from us"),
                       "/Ads/MoreGames");
  Picture(world, "Icon", f, "gift", {0.5f, 0.5f}, {300.0f, 300.0f}, {0.0f, 60.0f});
  // "OpenURL", like "Close" above, is the name of a panel method, so a method renamed in the panel
  // must be renamed here too.
  LocalizedLabel::BindLabelOf(SlicedButton(world, "InstallButton", f, "button_green", {0.5f, 0.0f},
                                           {560.0f, 150.0f}, {0.0f, 150.0f}, "play", "Install",
                                           panel, "OpenURL"),
                              "/Ads/Install");
  return panel;
}

WaitingOverlay* BuildWaitingOverlay(World& world, Transform* parent) {
  RectTransform* holder = Stretched(world, "WaitingOverlay", parent);
  // The component sits on the holder and not on the dimmed view, so it stays active while the view
  // is switched off.
  auto* overlay = holder->gameObject()->AddComponent<WaitingOverlay>();
  Image* dim = Fill(world, "View", holder->transform(), {0.0f, 0.0f, 0.0f, 0.55f});
  GameObject* view = dim->gameObject();
  view->SetActive(false);
  Picture(world, "Spinner", dim->transform(), "wheel", {0.5f, 0.5f}, {200.0f, 200.0f},
          {0.0f, 80.0f});
  LocalizedLabel::Bind(Label(world, "Text", dim->transform(), {0.5f, 0.5f}, {900.0f, 100.0f},
                             {0.0f, -90.0f}, 56.0f, kCream, "Please wait..."),
                       "/Common/PleaseWait");
  return overlay;
}

}  // namespace tov
