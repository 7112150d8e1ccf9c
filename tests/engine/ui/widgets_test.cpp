/*
 * Checks the UI widgets on top of RectTransform: Image fill and native size, Text measuring, and
 * how HorizontalLayoutGroup places and sizes its children. The layout tests share the Row fixture,
 * set the group's fields, then force a canvas update before they read positions. The sprite table
 * and the Text measure function are reached through static calls and are not tied to one World, so
 * what a test leaves there can reach the next one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "tests/engine/ui/ui_test_support.h"

namespace tov {
namespace {
using namespace uitest;

TEST(ImageTest, FillAmountIsClampedAndNanIgnored) {
  World world;
  Canvas* canvas = MakeCanvas(world);
  Image* bar = MakeBox(canvas->transform(), "bar", {500, 40});
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  // Pairs of value set and value read back. The order matters: the last pair leaves 0.75 behind,
  // which the NaN check below expects to find unchanged.
  const float cases[][2] = {{0.25f, 0.25f}, {-1.0f, 0.0f}, {1.5f, 1.0f}, {0.75f, 0.75f}};
  for (const auto& c : cases) {
    bar->SetFillAmount(c[0]);
    EXPECT_FLOAT_EQ(bar->fillAmount(), c[1]);
  }
  bar->SetFillAmount(std::nanf(""));
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.75f);
}

TEST(ImageTest, NativeSizeComesFromTheSpriteTable) {
  World world;
  Canvas* canvas = MakeCanvas(world);
  const SpriteId id = SpriteTable::Get().Register("ui_test_coin_icon", {96, 64});
  // Registering the same name and size again gives the same id, not a second entry.
  EXPECT_EQ(SpriteTable::Get().Register("ui_test_coin_icon", {96, 64}), id);
  RectTransform* rt =
      MakeRect(canvas->transform(), "coin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->SetSprite("ui_test_coin_icon");
  EXPECT_EQ(img->spriteId(), id);
  // The rect starts stretched over the canvas, where a size delta of 96 x 64 would mean canvas
  // size plus that much. Collapsing the anchors makes the size delta the size itself.
  EXPECT_TRUE(img->SetNativeSize());
  EXPECT_EQ(rt->anchorMax, rt->anchorMin);
  EXPECT_EQ(rt->size(), glm::vec2(96, 64));
  // The anchors collapse onto anchorMin (the lower-left corner here), the pivot sits on it.
  ExpectRect(rt->screenRect(), {-24, -16, 48, 32});

  // Emptied first, so that the name found in the log below comes from this lookup.
  Log::ClearMemory();
  img->SetSprite("ui_test_no_such_sprite");
  EXPECT_FALSE(img->SetNativeSize());
  EXPECT_TRUE(Log::Contains("ui_test_no_such_sprite"));
  EXPECT_EQ(rt->size(), glm::vec2(96, 64));
  // Id 0 means no sprite: an unknown name gives it, and so does a registration with a negative
  // size. The failed call also leaves the rect at its earlier 96 x 64.
  EXPECT_EQ(img->spriteId(), 0u);
  EXPECT_EQ(SpriteTable::Get().Register("bad", {-1, 5}), 0u);
}

TEST(TextTest, StoresItsSettingsAndMeasuresThroughTheInstalledFunction) {
  World world;
  Canvas* canvas = MakeCanvas(world);
  RectTransform* rt = MakeRect(canvas->transform(), "caption", {0.5f, 0.5f}, {0.5f, 0.5f},
                               {0.5f, 0.5f}, {300, 80}, {0, 0});
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->SetText("LEVEL <size=60>12</size>");
  EXPECT_TRUE(t->richText);
  // With no measure function installed, the preferred size is zero.
  EXPECT_EQ(t->preferredSize(), glm::vec2(0.0f));
  Text::SetMeasure([](const Text& text, float, float size) {
    return glm::vec2(10.0f * static_cast<float>(text.text.size()), size);
  });
  EXPECT_EQ(t->preferredSize(), glm::vec2(240.0f, 36.0f));
  // The function is shared by all Text objects, so it is taken out again before the next test.
  Text::SetMeasure(nullptr);
}

// A 500 x 200 row with three 100 x 50 items, on a screen of the reference size so that one unit is
// one pixel. The members initialise each other from top to bottom (world, canvas, row, group), so
// their order must stay.
struct Row {
  World world;
  Canvas* canvas = MakeCanvas(world, 1080, 1920);
  RectTransform* row = MakeRect(canvas->transform(), "row", {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0.5f, 0.5f}, {500, 200}, {0, 0});
  HorizontalLayoutGroup* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  std::vector<RectTransform*> items;
  Row() {
    for (int i = 0; i < 3; ++i) {
      RectTransform* rt = MakeRect(row->transform(), "item" + std::to_string(i), {0.5f, 0.5f},
                                   {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0});
      rt->gameObject()->AddComponent<Image>();
      items.push_back(rt);
    }
  }
  // Left edge and top edge of an item inside the row (row units, from its top-left).
  glm::vec2 TopLeft(int i) {
    // Forces the layout first, so a test may change the group's fields and ask at once. Screen y
    // grows upwards, so the distance from the top is the difference of the two yMax values.
    Canvas::ForceUpdateCanvases();
    const Rect r = items[static_cast<size_t>(i)]->screenRect();
    const Rect p = row->screenRect();
    return {r.x - p.x, p.yMax() - r.yMax()};
  }
};

TEST(HorizontalLayoutGroupTest, PlacesChildrenByAlignmentPaddingAndSpacing) {
  struct Case {
    const char* what;
    TextAnchor align;
    bool expand;
    // The spare width is 460 - 320 = 140. None, half or all of it goes before the first item,
    // giving x0 of 20, 90 or 160. Expanded, a slot is 146.67 wide and item 0 sits 23.33 into it;
    // item 1 starts at 20 + 146.67 + 10 + 23.33 = 200.
    float x0, x1, x2, y;
  };
  // Inner width 460 (padding 20 + 20), items 100 wide, spacing 10: the row is 320 wide.
  const Case cases[] = {
      {"upper left", TextAnchor::UpperLeft, false, 20, 130, 240, 10},
      // Padded height 190 (top 10): items 50 high sit 70 below the padding when centred.
      {"middle centre", TextAnchor::MiddleCenter, false, 90, 200, 310, 80},
      {"lower right", TextAnchor::LowerRight, false, 160, 270, 380, 150},
      // The 140 spare share out into slots of 100 + 140/3, each item centred in its slot.
      {"expanded, centred in slots", TextAnchor::UpperCenter, true, 20 + 70.0f / 3, 200,
       380 - 70.0f / 3, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Row r;
    r.group->padding = {20, 20, 10, 0};
    r.group->spacing = 10;
    r.group->childAlignment = c.align;
    r.group->childForceExpandWidth = c.expand;
    r.group->childForceExpandHeight = false;
    EXPECT_NEAR(r.TopLeft(0).x, c.x0, 1e-3f);
    EXPECT_NEAR(r.TopLeft(1).x, c.x1, 1e-3f);
    EXPECT_NEAR(r.TopLeft(2).x, c.x2, 1e-3f);
    EXPECT_FLOAT_EQ(r.TopLeft(1).y, c.y);
    // Without size control the group moves the items but leaves their size alone, even when the
    // slots are wider.
    EXPECT_EQ(r.items[1]->size(), glm::vec2(100, 50));
  }
}

TEST(HorizontalLayoutGroupTest, ControlledSizesShareTheWidthAndSkipInactiveChildren) {
  Row r;
  r.group->childControlWidth = true;
  r.group->childControlHeight = true;
  r.group->childForceExpandWidth = true;
  r.group->childForceExpandHeight = true;
  r.group->spacing = 20;
  r.items[2]->gameObject()->SetActive(false);
  Canvas::ForceUpdateCanvases();
  // Two active items share 500 - 20 = 480, so each gets 240 and the second starts at 260. Height
  // has no neighbours to share with and fills the row's 200.
  EXPECT_EQ(r.items[0]->size(), glm::vec2(240, 200));
  EXPECT_FLOAT_EQ(r.TopLeft(1).x, 260.0f);
  // Disabling the group leaves the children where they are.
  r.group->SetEnabled(false);
  // Back among the active children, item 2 would take a share of the width if the group still ran.
  // It keeps its 100 x 50, and item 0 keeps the 240 from the earlier pass.
  r.items[2]->gameObject()->SetActive(true);
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(r.items[0]->size(), glm::vec2(240, 200));
  EXPECT_EQ(r.items[2]->size(), glm::vec2(100, 50));
}

TEST(HorizontalLayoutGroupTest, ControlledWidthsUseTheSpritesNativeSize) {
  Row r;
  SpriteTable::Get().Register("ui_test_gem", {80, 80});
  for (RectTransform* it : r.items) it->GetComponent<Image>()->SetSprite("ui_test_gem");
  r.group->childControlWidth = true;
  r.group->childForceExpandWidth = false;
  r.group->childAlignment = TextAnchor::MiddleCenter;
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(r.items[0]->size().x, 80.0f);
  // Three sprites 80 wide with no spacing take 240 of the 500; centred, the row starts at 130.
  EXPECT_FLOAT_EQ(r.TopLeft(0).x, (500.0f - 240.0f) / 2.0f);
}

TEST(HorizontalLayoutGroupTest, PaddingReadsFromSceneData) {
  RectOffset p;
  FieldReadContext ctx;
  // Read returns an error text, and an empty one means success. The array form needs all four
  // sides, while the object form may name a single side; an unknown key is named in the error.
  EXPECT_EQ(FieldCodec<RectOffset>::Read(p, nlohmann::json::parse("[1, 2, 3, 4]"), ctx), "");
  EXPECT_EQ(p, (RectOffset{1, 2, 3, 4}));
  EXPECT_EQ(FieldCodec<RectOffset>::Read(p, nlohmann::json::parse(R"({"top": 9})"), ctx), "");
  EXPECT_EQ(p.top, 9);
  EXPECT_NE(FieldCodec<RectOffset>::Read(p, nlohmann::json::parse("[1, 2]"), ctx), "");
  EXPECT_NE(FieldCodec<RectOffset>::Read(p, nlohmann::json::parse(R"({"middle": 1})"), ctx)
                .find("middle"),
            std::string::npos);
}

}  // namespace
}  // namespace tov
