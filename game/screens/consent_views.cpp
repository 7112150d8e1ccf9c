/*
 * Builds the two consent panels and the share notice from code, and returns the component that
 * drives each tree. Both panels start from the Sheet helper, which makes the panel component and
 * hands back the sheet that the other parts hang on. The buttons then name the panel's methods as
 * strings, which match those registered in its Reflect. Localized texts are looked up once, while
 * building, with English fallbacks.
 */
#include "game/screens/consent_views.h"

#include "game/feedback/localization.h"
#include "game/screens/ad_view_parts.h"
#include "game/screens/panel_views.h"

namespace tov {

using namespace adview;

namespace {

const glm::vec4 kTitle{0.93f, 0.45f, 0.13f, 1.0f};

// Dim, sheet of the art's panel and a title; returns the sheet.
template <class P>
Transform* Sheet(World& world, const char* name, Transform* parent, glm::vec2 size,
                 const std::string& title, P*& panel) {
  // The panel comes back through the reference, so the type of the caller's pointer picks P. It is
  // set before the caller gets the sheet, ready for the buttons to be bound to it.
  panel = PanelRoot<P>(world, name, parent);
  Fill(world, "Dim", panel->transform(), {0.0f, 0.0f, 0.0f, 0.62f});
  Transform* sheet =
      Picture(world, "Sheet", panel->transform(), "panel", {0.5f, 0.5f}, size, {0, 0}, true)
          ->transform();
  // The title is 100 units narrower than the sheet: 800 on a sheet 900 wide.
  Label(world, "Title", sheet, {0.5f, 1.0f}, {size.x - 100.0f, 110.0f}, {0.0f, -100.0f}, 68.0f,
        kTitle, title);
  return sheet;
}

}  // namespace

TrackingPanel* BuildTrackingPanel(World& world, Transform* parent) {
  TrackingPanel* panel = nullptr;
  Transform* s = Sheet(world, "TrackingPanel", parent, {900.0f, 900.0f},
                       Localization::Get("/Tracking/Title", "Your choice"), panel);
  Picture(world, "Picture", s, "heart", {0.5f, 1.0f}, {200.0f, 200.0f}, {0.0f, -280.0f});
  Label(world, "Message", s, {0.5f, 0.5f}, {780.0f, 240.0f}, {0.0f, -60.0f}, 42.0f, kInk,
        Localization::Get("/Tracking/Explain",
                          "We would like to show you ads that suit you.\n"
                          "Next you can allow it or not: the game is the same."));
  SlicedButton(world, "OkButton", s, "button_green", {0.5f, 0.0f}, {380.0f, 140.0f}, {0.0f, 140.0f},
               "", Localization::Get("/Common/OkText", "OK"), panel, "OnClickOK");
  return panel;
}

Tracking2Panel* BuildTracking2Panel(World& world, Transform* parent) {
  Tracking2Panel* panel = nullptr;
  Transform* s = Sheet(world, "Tracking2Panel", parent, {900.0f, 860.0f},
                       Localization::Get("/Tracking/Ask", "Allow tracking?"), panel);
  Label(world, "Message", s, {0.5f, 1.0f}, {780.0f, 260.0f}, {0.0f, -320.0f}, 42.0f, kInk,
        Localization::Get("/Tracking/Question",
                          "Allow Tovarin to track your activity\n"
                          "across other companies' apps and websites?"));
  SlicedButton(world, "AllowButton", s, "button_blue", {0.5f, 0.0f}, {700.0f, 130.0f},
               {0.0f, 300.0f}, "", Localization::Get("/Tracking/Allow", "Allow"), panel, "OnAllow");
  // The two answers have the same size. Their centres are 300 - 140 = 160 units apart, and with a
  // height of 130 that leaves a gap of 30 between them.
  SlicedButton(world, "DenyButton", s, "button_grey", {0.5f, 0.0f}, {700.0f, 130.0f},
               {0.0f, 140.0f}, "", Localization::Get("/Tracking/Deny", "Ask App Not to Track"),
               panel, "OnDeny");
  return panel;
}

ShareNotice* BuildShareNotice(World& world, Transform* parent) {
  RectTransform* holder = Stretched(world, "ShareNotice", parent);
  auto* notice = holder->gameObject()->AddComponent<ShareNotice>();
  Image* strip = Picture(world, "View", holder->transform(), "panel", {0.5f, 0.0f},
                         {860.0f, 130.0f}, {0.0f, 320.0f}, true);
  // The strip's image takes no pointer hits, so it does not block touches meant for the screen
  // beneath it.
  strip->raycastTarget = false;
  strip->gameObject()->SetActive(false);
  notice->text.Reset(Label(world, "Text", strip->transform(), {0.5f, 0.5f}, {800.0f, 110.0f},
                           {0.0f, 4.0f}, 42.0f, kInk, ""));
  return notice;
}

}  // namespace tov
