/*
 * Drives a World through touch input and checks what a Button does with it: clicks, tints,
 * blocking and the calls it fires. Most tests take one path: a touch is queued on InputState, a
 * world step processes it, and the test then reads the click count, the button state or the image
 * tint. Nothing is expected before that step, so touches are followed by Frame() before a result
 * is read. The others call Click() or the UiEvent reader directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/ui/ui_test_support.h"

namespace tov {
namespace {
using namespace uitest;

// Members initialise in declaration order and build on each other: canvas needs world, image needs
// canvas, button needs image. Reordering them would use a pointer before it is set.
struct ButtonScene {
  World world;
  Canvas* canvas = MakeCanvas(world);
  // 200 × 100 canvas units at the centre: screen (220, 455)-(320, 505).
  Image* image = MakeBox(canvas->transform(), "Play", {200, 100});
  Button* button = image->gameObject()->AddComponent<Button>();
  int clicks = 0;
  InputState& in = *world.GetSystem<InputState>();

  ButtonScene() {
    // The listener captures this and counts into this very object, so a scene has to stay where it
    // was built.
    button->onClick.AddListener([this] { ++clicks; });
  }
  void Frame() { world.Step(1.0f / 60.0f); }
};

// The button's centre, a point well clear of it, and a point one pixel inside its lower-left
// corner (220, 455).
const glm::vec2 kOn(270, 480), kOff(50, 50), kOnEdge(221, 456);

TEST(ButtonTest, ClickedOnlyWhenPressAndReleaseAreBothOnIt) {
  struct Case {
    const char* what;
    std::vector<glm::vec2>
        path;  // press at the first, move through the others, release at the last
    bool cancel;
    int clicks;
  };
  const Case cases[] = {
      {"tap on it", {kOn, kOn}, false, 1},
      {"tap near its lower-left edge", {kOnEdge, kOnEdge}, false, 1},
      {"press on, release off", {kOn, kOff}, false, 0},
      {"press off, release on", {kOff, kOn}, false, 0},
      {"slide off and back before release", {kOn, kOff, kOn}, false, 1},
      {"cancelled touch", {kOn, kOn}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ButtonScene s;
    s.in.BeginTouch(0, c.path.front());
    s.Frame();
    // Starts at 1 because the press used point 0. The last point is reached by a move, so the
    // release below needs no position.
    for (size_t i = 1; i < c.path.size(); ++i) {
      s.in.MoveTouch(0, c.path[i]);
      s.Frame();
      // No click may come while the finger is still down, even when it has just slid back onto the
      // button.
      EXPECT_EQ(s.clicks, 0);
    }
    if (c.cancel)
      s.in.CancelTouch(0);
    else
      s.in.EndTouch(0);
    s.Frame();
    EXPECT_EQ(s.clicks, c.clicks);
    s.Frame();
    EXPECT_EQ(s.clicks, c.clicks);  // exactly once
  }
}

TEST(ButtonTest, PressedLookWhileHeldOverTheButton) {
  ButtonScene s;
  EXPECT_EQ(s.button->state(), Button::State::Normal);
  s.in.BeginTouch(0, kOn);
  s.Frame();
  EXPECT_TRUE(s.button->isPressed());
  EXPECT_EQ(s.image->tint(), s.button->colors.pressedColor);
  EXPECT_EQ(s.world.GetSystem<EventSystem>()->PressedButton(0), s.button);
  // Sliding off drops the pressed look although the finger is still down. Sliding back restores
  // it, because the touch still belongs to the button it began on.
  s.in.MoveTouch(0, kOff);
  s.Frame();
  EXPECT_EQ(s.button->state(), Button::State::Normal);
  EXPECT_EQ(s.image->tint(), s.button->colors.normalColor);
  s.in.MoveTouch(0, kOn);
  s.Frame();
  EXPECT_TRUE(s.button->isPressed());
  s.in.EndTouch(0);
  s.Frame();
  EXPECT_EQ(s.button->state(), Button::State::Normal);
  // The tint never changes the image's own colour, which tweens own.
  EXPECT_EQ(s.image->color, glm::vec4(1.0f));
}

TEST(ButtonTest, NotInteractableMeansNoClickAndTheDisabledTint) {
  struct Case {
    const char* what;
    // Null marks the case that presses first and turns the flag off before the release.
    std::function<void(ButtonScene&)> disable;
  };
  const Case cases[] = {
      {"flag off", [](ButtonScene& s) { s.button->interactable = false; }},
      {"group above not interactable",
       [](ButtonScene& s) {
         // The group sits on the canvas object, so the button's own flag stays true and the block
         // has to come from an ancestor.
         s.canvas->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
       }},
      {"flag off between press and release", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ButtonScene s;
    if (c.disable) c.disable(s);
    s.in.BeginTouch(0, kOn);
    s.Frame();
    if (!c.disable) s.button->interactable = false;
    s.in.EndTouch(0);
    s.Frame();
    EXPECT_EQ(s.clicks, 0);
    EXPECT_EQ(s.button->state(), Button::State::Disabled);
    EXPECT_EQ(s.image->tint(), s.button->colors.disabledColor);
  }
}

TEST(ButtonTest, APressGoesToTheTopmostElementOnly) {
  ButtonScene s;
  // A plain image on top of the button swallows the press.
  Image* cover = MakeBox(s.canvas->transform(), "cover", {50, 50});
  // The cover spans 25 × 25 pixels around (270, 480), so kOn lies over both boxes, and as the
  // later sibling the cover is in front.
  s.in.BeginTouch(0, kOn);
  s.Frame();
  s.in.EndTouch(0);
  s.Frame();
  EXPECT_EQ(s.clicks, 0);
  // Not a ray-cast target: the press goes through to the button.
  cover->raycastTarget = false;
  s.in.BeginTouch(0, kOn);
  s.Frame();
  s.in.EndTouch(0);
  s.Frame();
  EXPECT_EQ(s.clicks, 1);
}

TEST(ButtonTest, AChildGraphicPressesItsParentButton) {
  ButtonScene s;
  // The label fills its parent but has no Button of its own, so a press over it has to end up at
  // the button above it in the hierarchy.
  GameObject* textGo = s.world.CreateGameObject("Label", s.image->transform());
  auto* rt = textGo->AddComponent<RectTransform>();
  rt->StretchToParent();
  textGo->AddComponent<Text>()->text = "PLAY";
  s.in.BeginTouch(0, kOn);
  s.Frame();
  s.in.EndTouch(0);
  s.Frame();
  EXPECT_EQ(s.clicks, 1);
}

TEST(ButtonTest, TwoFingersOnTwoButtons) {
  ButtonScene s;
  Image* other =
      MakeBox(s.canvas->transform(), "Other", {200, 100}, {0, 400});  // screen y 655..705
  auto* b2 = other->gameObject()->AddComponent<Button>();
  int clicks2 = 0;
  b2->onClick.AddListener([&] { ++clicks2; });
  // Both fingers go down in the same frame, and lifting finger 1 must leave finger 0's press
  // alone. The second button sits 400 units up, which is 200 pixels, so its centre is (270, 680).
  s.in.BeginTouch(0, kOn);
  s.in.BeginTouch(1, {270, 680});
  s.Frame();
  s.in.EndTouch(1);
  s.Frame();
  EXPECT_EQ(clicks2, 1);
  EXPECT_EQ(s.clicks, 0);
  EXPECT_TRUE(s.button->isPressed());
  s.in.EndTouch(0);
  s.Frame();
  EXPECT_EQ(s.clicks, 1);
}

// Target for the scene-data calls. Reflect gives each method the string name by which a persistent
// call finds it, and Explode throws to play a faulty handler.
struct Hud : Component {
  int retries = 0;
  void Retry() { ++retries; }
  void Explode() { throw std::runtime_error("boom"); }
  static void Reflect(TypeBuilder<Hud>& t) {
    t.Method("Retry", &Hud::Retry).Method("Explode", &Hud::Explode);
  }
};
TOV_REGISTER_COMPONENT(Hud)

TEST(ButtonTest, SceneDataCallsRunBeforeCodeListenersAndFaultsAreContained) {
  ButtonScene s;
  GameObject* hudGo = s.world.CreateGameObject("HUD");
  auto* hud = hudGo->AddComponent<Hud>();
  std::vector<std::string> order;
  // Drops the counter that ButtonScene added, so the listener below is the one code listener left.
  s.button->onClick.RemoveAllListeners();
  s.button->onClick.persistentCalls.push_back({Ref<GameObject>(hudGo), "Hud", "Explode"});
  // With an empty component name, the method name alone has to lead to Hud::Retry on the target
  // object.
  s.button->onClick.persistentCalls.push_back({Ref<GameObject>(hudGo), "", "Retry"});
  s.button->onClick.persistentCalls.push_back({Ref<GameObject>(hudGo), "", "NoSuchThing"});
  s.button->onClick.AddListener([&] { order.push_back("code"); });
  // Cleared so that the Contains checks below see lines logged from here on, not those of an
  // earlier test.
  Log::ClearMemory();
  // Click() needs no touch or frame. It returns true although the first call throws and the third
  // names an unregistered method, and neither fault may stop Retry or the code listener.
  EXPECT_TRUE(s.button->Click());
  EXPECT_EQ(hud->retries, 1);
  EXPECT_EQ(order.size(), 1u);
  EXPECT_TRUE(Log::Contains("boom"));
  EXPECT_TRUE(Log::Contains("NoSuchThing"));
  // Copies keep the scene-data calls but not the listeners added in code.
  UiEvent copy = s.button->onClick;
  EXPECT_EQ(copy.persistentCalls.size(), 3u);
  EXPECT_EQ(copy.listenerCount(), 0);
}

TEST(ButtonTest, OnClickReadsFromSceneData) {
  UiEvent ev;
  FieldReadContext ctx;
  std::vector<std::function<std::string(GameObject*)>> binds;
  // Collects the bind callbacks instead of resolving them, as there is no HUD object here to find.
  // One entry in the data gives one callback.
  ctx.deferReference = [&](const nlohmann::json&, std::function<std::string(GameObject*)> bind) {
    binds.push_back(std::move(bind));
  };
  const auto good =
      nlohmann::json::parse(R"([{"target": "HUD", "component": "Hud", "method": "Retry"}])");
  // Read returns an empty string on success and an error text otherwise, so the bad inputs below
  // are checked by that text.
  EXPECT_EQ(FieldCodec<UiEvent>::Read(ev, good, ctx), "");
  ASSERT_EQ(ev.persistentCalls.size(), 1u);
  EXPECT_EQ(ev.persistentCalls[0].method, "Retry");
  EXPECT_EQ(binds.size(), 1u);
  const auto bad = nlohmann::json::parse(R"([{"target": "HUD"}])");
  EXPECT_NE(FieldCodec<UiEvent>::Read(ev, bad, ctx).find("\"method\""), std::string::npos);
  EXPECT_NE(FieldCodec<UiEvent>::Read(ev, nlohmann::json(5), ctx), "");
}

TEST(ButtonTest, ClicksAndPointerQueriesUseTheButtonsOwnWorld) {
  // A second world is current (the front end built the next level's world first).
  ButtonScene s;
  // Not used again, but it has to be built after the scene to become the current world. Without
  // it, a lookup through the current world would find the right one by luck.
  World other;
  EventSystem& es = *s.world.GetSystem<EventSystem>();
  s.in.BeginTouch(0, kOn);
  s.Frame();
  EXPECT_TRUE(es.IsPointerOverUI(0));
  EXPECT_TRUE(es.IsPointerOverUI());
  s.in.EndTouch(0, kOn);
  s.Frame();
  EXPECT_EQ(s.clicks, 1);
}

}  // namespace
}  // namespace tov
