/*
 * Checks how UI elements are hit, ordered and faded within a World. Ray casts list hits from front
 * to back, using canvas sorting order first and hierarchy order within a canvas, while the draw
 * list runs the other way. Canvas groups act on everything below them, both on the alpha that is
 * drawn and on whether touches are caught. Pointer queries need a world step after the touch, and
 * tweens advance with the steps as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "tests/engine/ui/ui_test_support.h"

namespace tov {
namespace {
using namespace uitest;

// Reduces hits to object names in the order given, so one comparison covers both which elements
// were hit and their order.
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
  std::vector<std::string> out;
  for (const RaycastResult& h : hits) out.push_back(h.gameObject->name);
  return out;
}

TEST(EventSystemTest, RaycastListsHitsFrontToBackInHierarchyOrder) {
  World world;
  Canvas* back = MakeCanvas(world, 540, 960, "Back");
  Image* panel = MakeBox(back->transform(), "panel", {600, 600});
  MakeBox(panel->transform(), "icon", {100, 100});
  MakeBox(back->transform(), "later", {300, 300});
  // Its centre is 200 pixels right and 400 up from the middle, at (470, 880), so the ray at the
  // centre misses it.
  MakeBox(back->transform(), "elsewhere", {100, 100}, {400, 800});
  EventSystem& es = *world.GetSystem<EventSystem>();
  const glm::vec2 centre(270, 480);
  // A later sibling covers an earlier one together with its children, and a child covers its
  // parent.
  EXPECT_EQ(Names(es.RaycastAll(centre)), (std::vector<std::string>{"later", "icon", "panel"}));

  // A canvas with a higher sorting order is in front, whatever the creation order.
  GameObject* frontGo = world.CreateGameObject("Front");
  frontGo->AddComponent<RectTransform>();
  frontGo->AddComponent<CanvasScaler>();
  frontGo->AddComponent<Canvas>()->sortingOrder = 5;
  MakeBox(frontGo->transform(), "popup", {50, 50});
  back->sortingOrder = 10;
  EXPECT_EQ(Names(es.RaycastAll(centre)).front(), "later");
  back->sortingOrder = 0;
  EXPECT_EQ(Names(es.RaycastAll(centre)).front(), "popup");

  // Inactive objects and disabled graphics are not hit; draw order matches.
  panel->gameObject()->SetActive(false);
  frontGo->SetActive(false);
  EXPECT_EQ(Names(es.RaycastAll(centre)), (std::vector<std::string>{"later"}));
  const std::vector<Graphic*> drawn = es.GraphicsInDrawOrder();
  // The draw list does not depend on a point, so it includes "elsewhere", and it runs back to
  // front: "later" is drawn first.
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0]->name(), "later");
  EXPECT_EQ(drawn[1]->name(), "elsewhere");
}

TEST(EventSystemTest, PointerOverUiAnswersForTouchesAndTheMouse) {
  World world;
  Canvas* canvas = MakeCanvas(world);
  MakeBox(canvas->transform(), "box", {200, 200});
  InputState& in = *world.GetSystem<InputState>();
  EventSystem& es = *world.GetSystem<EventSystem>();
  EXPECT_FALSE(es.IsPointerOverUI(0));
  in.BeginTouch(0, {270, 480});
  // Finger ids need not be consecutive. Finger 4 is down but off the box, which covers (220,
  // 430)-(320, 530).
  in.BeginTouch(4, {10, 10});
  world.Step(0.02f);
  EXPECT_TRUE(es.IsPointerOverUI(0));
  EXPECT_FALSE(es.IsPointerOverUI(4));
  EXPECT_FALSE(es.IsPointerOverUI(2));  // no such finger
  EXPECT_TRUE(es.IsPointerOverUI());    // the mouse follows the first touch
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(0));
}

TEST(EventSystemTest, CanvasGroupAlphaMultipliesUpTheTree) {
  World world;
  Canvas* canvas = MakeCanvas(world);
  Image* panel = MakeBox(canvas->transform(), "panel", {400, 400});
  Image* icon = MakeBox(panel->transform(), "icon", {100, 100});
  icon->color = {1, 0.5f, 0.5f, 0.8f};
  auto* outer = canvas->gameObject()->AddComponent<CanvasGroup>();
  auto* inner = panel->gameObject()->AddComponent<CanvasGroup>();
  outer->SetAlpha(0.5f);
  inner->SetAlpha(0.5f);
  // Both groups count: 0.5 × 0.5 = 0.25. The drawn alpha is the icon's own 0.8 × 0.25 = 0.2, and
  // its red, green and blue are left alone.
  EXPECT_FLOAT_EQ(icon->groupAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(icon->drawColour().a, 0.2f);
  EXPECT_FLOAT_EQ(icon->drawColour().g, 0.5f);
  // Cuts the chain at the inner group, so its own 0.5 counts and the outer one does not.
  inner->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(icon->groupAlpha(), 0.5f);
  inner->ignoreParentGroups = false;
  // A disabled group is skipped but does not cut the chain, so this 0.5 is the outer group's.
  inner->SetEnabled(false);
  EXPECT_FLOAT_EQ(icon->groupAlpha(), 0.5f);
  // SetAlpha clamps to 1.
  outer->SetAlpha(3.0f);
  EXPECT_FLOAT_EQ(outer->alpha, 1.0f);
}

TEST(EventSystemTest, GroupsThatDoNotBlockRaycastsLetTouchesThrough) {
  World world;
  Canvas* canvas = MakeCanvas(world);
  Image* under = MakeBox(canvas->transform(), "under", {400, 400});
  Image* overlay = MakeBox(canvas->transform(), "overlay", {400, 400});
  MakeBox(overlay->transform(), "overlayChild", {100, 100});
  auto* group = overlay->gameObject()->AddComponent<CanvasGroup>();
  EventSystem& es = *world.GetSystem<EventSystem>();
  EXPECT_EQ(Names(es.RaycastAll({270, 480})).front(), "overlayChild");
  // Takes the overlay and its child out of the ray cast together, although the flag is set on the
  // parent alone.
  group->blocksRaycasts = false;
  EXPECT_EQ(Names(es.RaycastAll({270, 480})), (std::vector<std::string>{"under"}));
  // Alpha alone does not stop ray casts.
  group->blocksRaycasts = true;
  group->alpha = 0.0f;
  EXPECT_EQ(es.RaycastAll({270, 480}).size(), 3u);
  (void)under;
}

TEST(EventSystemTest, TweensFadeGroupsAndGraphicsThroughTheColourTarget) {
  World world;
  Canvas* canvas = MakeCanvas(world);
  Image* panel = MakeBox(canvas->transform(), "panel", {400, 400});
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  Tweens::Alpha(group, 0.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::Colour(panel, glm::vec4(1, 0, 0, 1), 1.0f).SetEase(Ease::Linear);
  // 25 steps of 0.02 s make 0.5 s, half of each one-second linear tween. The tolerance of 0.03
  // allows for being one step (0.02) off.
  world.StepFrames(25, 0.02f);
  EXPECT_NEAR(group->alpha, 0.5f, 0.03f);
  EXPECT_NEAR(panel->color.g, 0.5f, 0.03f);
  // Now 1.1 s in total, past the end, so the values must rest exactly on their targets. The drawn
  // alpha is 0 through the group, as the panel's own colour stays opaque.
  world.StepFrames(30, 0.02f);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_FLOAT_EQ(panel->drawColour().a, 0.0f);
}

}  // namespace
}  // namespace tov
