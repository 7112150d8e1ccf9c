/*
 * Checks the screen rectangles that RectTransform works out from anchors, pivot, size and anchored
 * position, and the CanvasScaler factor that turns canvas units into pixels. The tests build a
 * canvas with a 1080 x 1920 reference, place rects under it and compare screenRect() with pixel
 * values worked out by hand. Later tests go the other way: they move, scale or turn the Transform,
 * or change the resolution, and check which values follow and which stay. Screen y grows upwards
 * from the bottom edge.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_test_support.h"

namespace tov {
namespace {
using namespace uitest;

TEST(CanvasScalerTest, ScaleFactorBlendsWidthAndHeightLogarithmically) {
  CanvasScaler s;
  struct Case {
    int w, h;
    float match, expected;
  };
  // Against the 1080 x 1920 reference, 1080 x 2400 has ratios 1 and 1.25, and match picks between
  // them. For 2160 x 1920 the ratios are 2 and 1; half-way between their logarithms (1 and 0 in
  // base 2) is 0.5, and 2^0.5 = 1.41421356, where a plain average would give 1.5.
  const Case cases[] = {
      {540, 960, 0.0f, 0.5f},    {540, 960, 1.0f, 0.5f},          {1080, 2400, 0.0f, 1.0f},
      {1080, 2400, 1.0f, 1.25f}, {2160, 1920, 0.5f, 1.41421356f}, {2160, 1920, 0.0f, 2.0f},
  };
  for (const Case& c : cases) {
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ComputeScaleFactor(c.w, c.h), c.expected, 1e-5f)
        << c.w << "x" << c.h << " match " << c.match;
  }
  // In this mode the screen size plays no part: the fixed factor comes back even for 100 x 100.
  s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  s.scaleFactor = 2.0f;
  EXPECT_FLOAT_EQ(s.ComputeScaleFactor(100, 100), 2.0f);
}

TEST(RectTransformTest, ScreenRectsOnAHalfSizeScreenWithTheFullSizeReference) {
  World world;
  Canvas* canvas = MakeCanvas(world, 540, 960);
  Transform* root = canvas->transform();
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, pos;
    Rect screen;  // canvas units halved
  };
  // Top bar, in units: width 1080 - 40 = 1040, pivot at (540, 1920 - 10), so the box starts at
  // (20, 1760) and halves to {10, 880, 520, 75}. For the left half the pivot's place is taken
  // inside the anchor span: 0.25 * 540 + 100 = 235, less 0.25 * 540 of width gives a left edge of
  // 100, or 50 pixels.
  const Case cases[] = {
      {"centred box",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {200, 100},
       {0, 0},
       {220, 455, 100, 50}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {200, 100}, {10, 20}, {5, 10, 100, 50}},
      {"stretched over all", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {-40, 150}, {0, -10}, {10, 880, 520, 75}},
      {"top-right badge", {1, 1}, {1, 1}, {1, 1}, {100, 100}, {-20, -30}, {480, 895, 50, 50}},
      {"left half, pivot off-centre",
       {0, 0},
       {0.5f, 1},
       {0.25f, 0.5f},
       {0, -200},
       {100, 0},
       {50, 50, 270, 860}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform* rt =
        MakeRect(root, c.what, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.pos);
    ExpectRect(rt->screenRect(), c.screen);
    EXPECT_TRUE(rt->ContainsScreenPoint(c.screen.center()));
  }
  EXPECT_FLOAT_EQ(canvas->effectiveScaleFactor(), 0.5f);
  EXPECT_EQ(canvas->size(), glm::vec2(1080, 1920));
}

TEST(RectTransformTest, NestedRectsAndOffsets) {
  World world;
  Canvas* canvas = MakeCanvas(world);
  RectTransform* panel =
      MakeRect(canvas->transform(), "panel", {0, 0}, {0, 0}, {0, 0}, {200, 100}, {10, 20});
  RectTransform* inner =
      MakeRect(panel->transform(), "inner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The rect is stretched over the 200 x 100 panel, so offsets are distances from the panel's
  // corners: 10 in on each side leaves 180 x 80 units starting at (20, 30), which is {10, 15, 90,
  // 40} in pixels.
  inner->SetOffsetMin({10, 10});
  inner->SetOffsetMax({-10, -10});
  ExpectRect(inner->screenRect(), {10, 15, 90, 40});
  EXPECT_EQ(inner->offsetMin(), glm::vec2(10, 10));
  EXPECT_EQ(inner->offsetMax(), glm::vec2(-10, -10));
  EXPECT_EQ(inner->size(), glm::vec2(180, 80));
  // Moving one corner leaves the other in place.
  inner->SetOffsetMax({0, 0});
  EXPECT_EQ(inner->offsetMin(), glm::vec2(10, 10));
  ExpectRect(inner->screenRect(), {10, 15, 95, 45});
  // A child follows its parent's size change.
  panel->SetSizeDelta({400, 100});
  EXPECT_EQ(inner->size(), glm::vec2(390, 90));
  // The anchors still span the 400 wide panel, so a width of 100 has to be reached through a
  // negative size delta.
  inner->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_FLOAT_EQ(inner->size().x, 100.0f);
}

TEST(RectTransformTest, WorldPositionIsThePivotOnScreenAndTransformMovesAreKept) {
  World world;
  Canvas* canvas = MakeCanvas(world);
  RectTransform* box =
      MakeRect(canvas->transform(), "box", {1, 0}, {1, 0}, {0.5f, 0.5f}, {100, 100}, {-100, 100});
  // The Transform is read directly here, so the layout is brought up to date first. The anchor
  // (1080, 0) plus (-100, 100) puts the pivot at (980, 100) units, or (490, 50) pixels.
  box->Sync();
  EXPECT_EQ(glm::vec2(box->transform()->position()), glm::vec2(490, 50));
  // A tween (or game code) moves the transform in screen pixels.
  box->transform()->SetPosition({270, 480, 0});
  ExpectRect(box->screenRect(), {245, 455, 50, 50});
  // The move is taken back into the layout: pixel (270, 480) is unit (540, 960), less the anchor
  // at (1080, 0).
  EXPECT_EQ(box->anchoredPosition, glm::vec2(-540, 960));
  // A scale pulse grows the rect around its pivot.
  box->transform()->SetLocalScale({2, 2, 1});
  ExpectRect(box->screenRect(), {220, 430, 100, 100});
  // A quarter turn swaps the box's sides on screen.
  box->transform()->SetLocalScale({1, 1, 1});
  box->SetSizeDelta({200, 100});
  box->transform()->SetLocalEulerAngles({0, 0, 90});
  ExpectRect(box->screenRect(), {245, 430, 50, 100});
  box->transform()->SetLocalEulerAngles({0, 0, 0});
  box->SetSizeDelta({100, 100});
  // The anchored position survives a change of screen; the pixels follow.
  box->transform()->SetLocalScale({1, 1, 1});
  // At full size the factor becomes 1, so the pivot lands on (540, 960) pixels and the 100 unit
  // box starts at (490, 910).
  world.GetSystem<ScreenState>()->SetResolution(1080, 1920);
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(box->anchoredPosition, glm::vec2(-540, 960));
  ExpectRect(box->screenRect(), {490, 910, 100, 100});
}

TEST(RectTransformTest, SafeAreaStyleFitThroughAnchors) {
  World world;
  Canvas* canvas = MakeCanvas(world, 1080, 2400);
  const Rect safe(0, 80, 1080, 2240);
  RectTransform* area =
      MakeRect(canvas->transform(), "safe", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The anchors are fractions of the screen, y from 80/2400 to 2320/2400, and with a zero size
  // delta they alone decide the rect. The fractions round in float, hence the wider tolerance
  // below.
  area->SetAnchors(safe.min() / glm::vec2(1080, 2400), safe.max() / glm::vec2(1080, 2400));
  ExpectRect(area->screenRect(), safe, 0.05f);
}

TEST(RectTransformTest, CopiesArePlacedLikeTheOriginal) {
  World world;
  Canvas* canvas = MakeCanvas(world);
  Image* icon = MakeBox(canvas->transform(), "icon", {40, 40}, {100, 0});
  GameObject* copy = world.Instantiate(icon->gameObject(), canvas->transform());
  ExpectRect(copy->GetComponent<RectTransform>()->screenRect(), icon->screenRect());
  copy->GetComponent<RectTransform>()->SetAnchoredPosition({-100, 0});
  EXPECT_LT(copy->GetComponent<RectTransform>()->screenRect().x, icon->screenRect().x);
}

}  // namespace
}  // namespace tov
