// Right-to-left layouts: every rectangle is placed as the mirror image of
// how it is written, layout groups fill from the right, texts aligned to
// the start align to the right, horizontal fills grow from the right, and
// a subtree kept left to right stays as written.
#include "engine/ui/layout_direction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/engine/ui/ui_test_support.h"

namespace tov {
namespace {
using namespace uitest;

void SetDirection(World& world, LayoutDirection d) {
  world.GetSystem<EventSystem>()->SetLayoutDirection(d);
  Canvas::ForceUpdateCanvases();
}

// Screen rects (pixels, origin bottom left) on a 1080 × 1920 screen, where
// one canvas unit is one pixel: written left to right, and mirrored.
TEST(LayoutDirection, RectanglesAreMirroredAboutTheirParentsCentreLine) {
  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect ltr, rtl;
  };
  const Case cases[] = {
      // An icon anchored to the upper left, 40 in from the edge.
      {"icon",
       {0, 1},
       {0, 1},
       {0, 1},
       {120, 120},
       {40, -60},
       {40, 1740, 120, 120},
       {920, 1740, 120, 120}},
      // A centred button pushed right of the centre goes left of it.
      {"button",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {300, 100},
       {200, 0},
       {590, 910, 300, 100},
       {190, 910, 300, 100}},
      // A bar over the left 60 %, inset 10 on its left and 30 on its right.
      {"bar",
       {0, 0},
       {0.6f, 0},
       {0.5f, 0},
       {-40, 50},
       {-10, 20},
       {10, 20, 608, 50},
       {462, 20, 608, 50}},
      // Stretched across with equal insets: the same in both directions.
      {"strip",
       {0, 0.5f},
       {1, 0.5f},
       {0.5f, 0.5f},
       {-100, 80},
       {0, 0},
       {50, 920, 980, 80},
       {50, 920, 980, 80}},
  };
  World world;
  Canvas* canvas = MakeCanvas(world, 1080, 1920);
  std::vector<RectTransform*> rects;
  for (const Case& c : cases)
    rects.push_back(MakeRect(canvas->transform(), c.name, c.anchorMin, c.anchorMax, c.pivot,
                             c.sizeDelta, c.anchoredPosition));
  for (const LayoutDirection d :
       {LayoutDirection::LeftToRight, LayoutDirection::RightToLeft, LayoutDirection::LeftToRight}) {
    SetDirection(world, d);
    const bool rtl = d == LayoutDirection::RightToLeft;
    for (size_t i = 0; i < rects.size(); ++i) {
      SCOPED_TRACE(std::string(cases[i].name) + (rtl ? " rtl" : " ltr"));
      ExpectRect(rects[i]->screenRect(), rtl ? cases[i].rtl : cases[i].ltr);
      EXPECT_EQ(rects[i]->mirrored(), rtl);
      EXPECT_EQ(rects[i]->anchoredPosition, cases[i].anchoredPosition) << "fields as written";
    }
  }
}

TEST(LayoutDirection, ChildrenFollowTheirMirroredParentAndAKeptSubtreeStaysAsWritten) {
  World world;
  Canvas* canvas = MakeCanvas(world, 1080, 1920);
  // A row on the left: an icon on its left end, the text right of it.
  RectTransform* row =
      MakeRect(canvas->transform(), "row", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {500, 100}, {20, 0});
  RectTransform* icon =
      MakeRect(row->transform(), "icon", {0, 0}, {0, 1}, {0, 0.5f}, {100, 0}, {0, 0});
  RectTransform* label =
      MakeRect(row->transform(), "label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-110, 0}, {55, 0});
  // A clock in the corner that must read as it does everywhere.
  RectTransform* clock =
      MakeRect(canvas->transform(), "clock", {0, 1}, {0, 1}, {0, 1}, {200, 60}, {10, -10});
  clock->keepLeftToRight = true;
  RectTransform* hand =
      MakeRect(clock->transform(), "hand", {0, 0}, {0, 1}, {0, 0.5f}, {20, 0}, {5, 0});

  SetDirection(world, LayoutDirection::RightToLeft);
  ExpectRect(row->screenRect(), {560, 910, 500, 100});
  // The icon on the row's right end, the text left of it.
  ExpectRect(icon->screenRect(), {960, 910, 100, 100});
  ExpectRect(label->screenRect(), {560, 910, 390, 100});
  ExpectRect(clock->screenRect(), {10, 1850, 200, 60});
  ExpectRect(hand->screenRect(), {15, 1850, 20, 60});
  EXPECT_FALSE(clock->mirrored());
  EXPECT_FALSE(hand->mirrored()) << "the whole subtree is kept";
}

TEST(LayoutDirection, ALayoutGroupFillsFromTheRightWithItsPaddingSwapped) {
  World world;
  Canvas* canvas = MakeCanvas(world, 1080, 1920);
  RectTransform* rowRt =
      MakeRect(canvas->transform(), "row", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 100}, {0, 0});
  auto* row = rowRt->gameObject()->AddComponent<HorizontalLayoutGroup>();
  row->padding = {30, 0, 0, 0};
  row->spacing = 10;
  row->childForceExpandWidth = false;
  row->childAlignment = TextAnchor::MiddleLeft;
  std::vector<RectTransform*> items;
  for (const char* name : {"first", "second", "third"})
    items.push_back(
        MakeRect(rowRt->transform(), name, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {0, 0}));
  SetDirection(world, LayoutDirection::LeftToRight);
  EXPECT_FLOAT_EQ(items[0]->screenRect().x, 30.0f);
  EXPECT_FLOAT_EQ(items[2]->screenRect().x, 250.0f);
  SetDirection(world, LayoutDirection::RightToLeft);
  EXPECT_FLOAT_EQ(items[0]->screenRect().xMax(), 1050.0f) << "the first child on the right";
  EXPECT_FLOAT_EQ(items[1]->screenRect().xMax(), 940.0f);
  EXPECT_FLOAT_EQ(items[2]->screenRect().xMax(), 830.0f);
}

TEST(LayoutDirection, TextsAlignToTheStartFillsGrowFromItAndArrowsTurn) {
  World world;
  Canvas* canvas = MakeCanvas(world, 1080, 1920);
  auto* text = MakeRect(canvas->transform(), "caption", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                        {400, 80}, {0, 0})
                   ->gameObject()
                   ->AddComponent<Text>();
  Image* bar = MakeBox(canvas->transform(), "bar", {600, 40});
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  Image* ring = MakeBox(canvas->transform(), "ring", {100, 100});
  ring->type = Image::Type::Filled;
  ring->fillMethod = Image::FillMethod::Radial360;
  ring->fillOrigin = 2;
  Image* arrow = MakeBox(canvas->transform(), "arrow", {80, 80});
  arrow->flipWhenMirrored = true;
  Image* coin = MakeBox(canvas->transform(), "coin", {80, 80});

  struct Case {
    TextAnchor written, rtl;
  };
  const Case anchors[] = {{TextAnchor::UpperLeft, TextAnchor::UpperRight},
                          {TextAnchor::MiddleRight, TextAnchor::MiddleLeft},
                          {TextAnchor::LowerCenter, TextAnchor::LowerCenter}};
  for (const LayoutDirection d : {LayoutDirection::LeftToRight, LayoutDirection::RightToLeft}) {
    SetDirection(world, d);
    const bool rtl = d == LayoutDirection::RightToLeft;
    for (const Case& c : anchors) {
      text->alignment = c.written;
      EXPECT_EQ(text->placedAlignment(), rtl ? c.rtl : c.written);
    }
    EXPECT_EQ(bar->placedFillOrigin(), rtl ? 1 : 0) << "the progress grows from the right";
    EXPECT_EQ(ring->placedFillOrigin(), 2) << "radial fills keep their sense, as clocks do";
    EXPECT_EQ(arrow->drawnFlipped(), rtl);
    EXPECT_FALSE(coin->drawnFlipped()) << "pictures without a direction stay";
  }
}

TEST(LayoutDirection, ATweenedMoveIsKeptThroughADirectionSwitch) {
  World world;
  Canvas* canvas = MakeCanvas(world, 1080, 1920);
  RectTransform* card =
      MakeRect(canvas->transform(), "card", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {200, 200}, {100, 0});
  SetDirection(world, LayoutDirection::RightToLeft);
  ExpectRect(card->screenRect(), {780, 860, 200, 200});
  // A slide of 50 pixels towards the centre, made on the Transform.
  card->transform()->SetLocalPosition(card->transform()->localPosition() + glm::vec3(-50, 0, 0));
  Canvas::ForceUpdateCanvases();
  ExpectRect(card->screenRect(), {730, 860, 200, 200});
  EXPECT_EQ(card->anchoredPosition, glm::vec2(150, 0)) << "taken back as written, left to right";
  SetDirection(world, LayoutDirection::LeftToRight);
  ExpectRect(card->screenRect(), {150, 860, 200, 200});
}

TEST(TextBestFit, ShrinksToTheLargestWholeSizeThatFitsDownToItsFloor) {
  World world;
  Canvas* canvas = MakeCanvas(world, 1080, 1920);
  auto* text = MakeRect(canvas->transform(), "label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                        {300, 80}, {0, 0})
                   ->gameObject()
                   ->AddComponent<Text>();
  text->wrap = false;
  text->fontSize = 40;
  // Every character half the font size wide, one line as tall as the size.
  Text::SetMeasure([](const Text& t, float, float size) {
    return glm::vec2(0.5f * size * static_cast<float>(t.text.size()), size);
  });
  struct Case {
    const char* text;
    bool bestFit;
    float fitted;
  };
  const Case cases[] = {
      {"Play", true, 40},                          // 80 wide: fits as it is
      {"Play", false, 40},                         // off: the size as set
      {"Continue now!", true, 40},                 // 13 characters: 260 wide at 40
      {"Weiterspielen!!", true, 40},               // 15: 300 at 40, exactly the width
      {"Jetzt weiterspielen", true, 31},           // 19: 31 × 9.5 = 294.5
      {"Ein viel zu langer Knopftext", true, 28},  // needs 21: stays at the floor
  };
  text->minFontScale = 0.7f;  // down to 28
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    text->SetText(c.text);
    text->bestFit = c.bestFit;
    EXPECT_FLOAT_EQ(text->fittedFontSize(), c.fitted);
  }
  // A single line a little taller than its box stays; wrapped onto a second
  // line it shrinks until it is one line again.
  text->SetText("Weiter");
  text->wrap = true;
  text->rectTransform()->SetSizeDelta({300, 30});
  EXPECT_FLOAT_EQ(text->fittedFontSize(), 40);
  text->wrap = false;
  EXPECT_FLOAT_EQ(text->fittedFontSize(), 40) << "nor without wrapping";
  text->wrap = true;
  Text::SetMeasure([](const Text& t, float maxWidth, float size) {
    const float width = 0.5f * size * static_cast<float>(t.text.size());
    const float lines = maxWidth > 0.0f ? std::ceil(width / maxWidth) : 1.0f;
    return glm::vec2(maxWidth > 0.0f ? std::min(width, maxWidth) : width, lines * size);
  });
  text->SetText("Jetzt weiterspielen");  // 380 wide at 40: two lines of 300
  text->rectTransform()->SetSizeDelta({300, 45});
  EXPECT_FLOAT_EQ(text->fittedFontSize(), 31);
  Text::SetMeasure(nullptr);
  EXPECT_FLOAT_EQ(text->fittedFontSize(), 40) << "nothing to measure with: the size as set";
}

}  // namespace
}  // namespace tov
