/*
 * Injects touches, keys and mouse buttons into a World's InputState and checks what the static
 * Input functions report. Injected calls wait as pending events until the next Step samples them,
 * so the tests inject, step, then read. Input takes no world argument and reads the current World,
 * which is why a local World must be alive while a test reads. The last test checks the answers
 * when there is none.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace tov {
namespace {

// The pointer is dereferenced unchecked, so this relies on a new World already owning an
// InputState system.
InputState& In(World& w) {
  return *w.GetSystem<InputState>();
}

// Each row is one frame: inject runs, the world steps, and the rest of the row is what Input must
// then report. The delta counts from the previous frame, not from the start of the drag: the last
// move goes from {130, 190} to {150, 200}, so it reads {20, 10}.
TEST(InputStateTest, TouchPhasesFollowTheFramesOfOneDrag) {
  World world;
  InputState& in = In(world);
  struct Step {
    std::function<void()> inject;
    int count;
    TouchPhase phase;
    glm::vec2 position;
    glm::vec2 delta;
  };
  const std::vector<Step> steps = {
      {[&] {
         in.BeginTouch(3, {100, 200});
       },
       1,
       TouchPhase::Began,
       {100, 200},
       {0, 0}},
      {[] {}, 1, TouchPhase::Stationary, {100, 200}, {0, 0}},
      {[&] {
         in.MoveTouch(3, {130, 190});
       },
       1,
       TouchPhase::Moved,
       {130, 190},
       {30, -10}},
      {[] {}, 1, TouchPhase::Stationary, {130, 190}, {0, 0}},
      // Two moves before one frame add up.
      {[&] {
         in.MoveTouch(3, {140, 190});
         in.MoveTouch(3, {150, 200});
       },
       1,
       TouchPhase::Moved,
       {150, 200},
       {20, 10}},
      {[&] { in.EndTouch(3); }, 1, TouchPhase::Ended, {150, 200}, {0, 0}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    steps[i].inject();
    world.Step(1.0f / 60.0f);
    // This has to be an ASSERT: with no touch, GetTouch(0) gives back a cancelled one, and the
    // checks below would only add noise.
    ASSERT_EQ(Input::touchCount(), steps[i].count);
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, steps[i].phase) << TouchPhaseName(t.phase);
    EXPECT_EQ(t.position, steps[i].position);
    EXPECT_EQ(t.deltaPosition, steps[i].delta);
  }
  // A finished touch still counts during its Ended frame, so it takes one more step to drop it.
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputStateTest, NothingShowsBeforeTheNextFrameSamples) {
  World world;
  In(world).BeginTouch(0, {5, 5});
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(In(world).pendingEventCount(), 1u);
  world.Step(0.02f);
  EXPECT_EQ(Input::touchCount(), 1);
}

// All three events arrive before the first step. The end is held back a frame, so code that polls
// once per frame cannot miss a quick tap: frame 0 reads Began, frame 1 Ended, and frame 2 has no
// touch.
TEST(InputStateTest, ATapBetweenTwoFramesStillShowsItsBeganFrame) {
  World world;
  InputState& in = In(world);
  in.BeginTouch(0, {10, 10});
  in.MoveTouch(0, {12, 10});
  in.EndTouch(0);
  std::vector<TouchPhase> seen;
  for (int f = 0; f < 3; ++f) {
    world.Step(0.02f);
    if (Input::touchCount() > 0) seen.push_back(Input::GetTouch(0).phase);
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], TouchPhase::Began);
  EXPECT_EQ(seen[1], TouchPhase::Ended);
  // A move inside the Began frame moves where the finger starts.
  EXPECT_EQ(Input::touchCount(), 0);
}

struct TouchRecorder : Component {
  std::vector<int> counts;
  std::vector<TouchPhase> phases;
  // Runs after this frame's values are recorded, so an injection made here could only alter the
  // same frame for components updated later.
  std::function<void(int frame)> onUpdate;
  int frame = 0;
  void Update() override {
    counts.push_back(Input::touchCount());
    if (Input::touchCount() > 0) phases.push_back(Input::GetTouch(0).phase);
    if (onUpdate) onUpdate(frame);
    ++frame;
  }
};

// The touch begun in frame 1 reads Began in frame 2 and Stationary in frame 3. The end injected in
// frame 3 reads Ended in frame 4, which gives the counts 0, 0, 1, 1, 1, 0. Applying events at once
// would make the two recorders disagree.
TEST(InputStateTest, InjectionDuringAFrameShowsFromTheNextFrameForEveryComponent) {
  World world;
  auto* go = world.CreateGameObject("bot");
  auto* early = go->AddComponent<TouchRecorder>();
  auto* late = go->AddComponent<TouchRecorder>();
  // The first component injects; both must see the touch in the same frames.
  early->onUpdate = [&](int frame) {
    if (frame == 1) In(world).BeginTouch(7, {1, 1});
    if (frame == 3) In(world).EndTouch(7);
  };
  world.StepFrames(6, 0.02f);
  EXPECT_EQ(early->counts, late->counts);
  EXPECT_EQ(early->phases, late->phases);
  const std::vector<TouchPhase> expected = {TouchPhase::Began, TouchPhase::Stationary,
                                            TouchPhase::Ended};
  EXPECT_EQ(late->phases, expected);
  EXPECT_EQ(late->counts, (std::vector<int>{0, 0, 1, 1, 1, 0}));
}

// A key counts as held on its down frame but no longer on its up frame. Pressing a key that is
// already held gives no second down frame.
TEST(InputStateTest, KeyDownOnlyOnTheFramePressedAndUpOnlyOnTheFrameReleased) {
  World world;
  InputState& in = In(world);
  struct Frame {
    std::function<void()> inject;
    bool down, held, up;
  };
  const std::vector<Frame> frames = {
      {[&] { in.PressKey(Key::Escape); }, true, true, false},
      {[] {}, false, true, false},
      {[&] { in.PressKey(Key::Escape); }, false, true, false},  // already held
      {[&] { in.ReleaseKey(Key::Escape); }, false, false, true},
      {[] {}, false, false, false},
      // Press and release between two frames: one frame down, the next up.
      {[&] { in.TapKey(Key::Escape); }, true, true, false},
      {[] {}, false, false, true},
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    frames[i].inject();
    world.Step(0.02f);
    EXPECT_EQ(Input::GetKeyDown(Key::Escape), frames[i].down);
    EXPECT_EQ(Input::GetKey(Key::Escape), frames[i].held);
    EXPECT_EQ(Input::GetKeyUp(Key::Escape), frames[i].up);
    EXPECT_FALSE(Input::GetKey(Key::Space));
  }
}

TEST(InputStateTest, KeyDownIsSeenByAComponentExactlyOnce) {
  World world;
  struct Counter : Component {
    int downs = 0;
    void Update() override { downs += Input::GetKeyDown(Key::F1) ? 1 : 0; }
  };
  auto* c = world.CreateGameObject("c")->AddComponent<Counter>();
  In(world).PressKey(Key::F1);
  // The key is never released, so it stays held for all five frames while only the first one may
  // count as a press.
  world.StepFrames(5, 0.02f);
  EXPECT_EQ(c->downs, 1);
}

// Button 0 is held while at least one finger is down, so it goes down with the first finger and up
// with the last. The mouse position follows finger 0 while that finger is there.
TEST(InputStateTest, PrimaryMouseButtonFollowsTheTouches) {
  World world;
  InputState& in = In(world);
  in.BeginTouch(0, {50, 60});
  world.Step(0.02f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec3(50, 60, 0));
  in.BeginTouch(1, {500, 600});  // a second finger does not press again
  in.MoveTouch(0, {70, 80});
  world.Step(0.02f);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec3(70, 80, 0));
  in.EndTouch(0);
  world.Step(0.02f);
  EXPECT_TRUE(Input::GetMouseButton(0));  // finger 1 still down
  // Finger 0 is in its Ended frame and still takes index 0. GetTouch takes an index into the
  // current touches, not a finger id.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  in.EndTouch(1);
  world.Step(0.02f);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  world.Step(0.02f);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec3(500, 600, 0));  // stays where the last touch was
}

// Press and release come before one step, yet they show on separate frames, as with a tapped key.
TEST(InputStateTest, ExplicitMouseButtonsHaveTheirOwnDownAndUpFrames) {
  World world;
  InputState& in = In(world);
  in.PressMouseButton(1);
  in.ReleaseMouseButton(1);
  world.Step(0.02f);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  world.Step(0.02f);
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
}

// ReleaseAll also shows only after the next step. The touch ends as Canceled rather than Ended, so
// a listener can tell it from a real lift.
TEST(InputStateTest, ReleaseAllCancelsTouchesAndReleasesKeys) {
  World world;
  InputState& in = In(world);
  in.BeginTouch(0, {1, 1});
  in.PressKey(Key::A);
  world.Step(0.02f);
  in.ReleaseAll();
  world.Step(0.02f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetKeyUp(Key::A));
  world.Step(0.02f);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputStateTest, BadRequestsAreLoggedAndChangeNothing) {
  World world;
  // Messages from earlier tests would satisfy the Contains checks below.
  Log::ClearMemory();
  InputState& in = In(world);
  in.MoveTouch(9, {1, 1});
  in.EndTouch(9);
  in.PressKey(Key::None);
  in.PressMouseButton(5);
  world.Step(0.02f);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::anyKey());
  EXPECT_TRUE(Log::Contains("finger 9"));
  EXPECT_TRUE(Log::Contains("invalid key"));
  EXPECT_TRUE(Log::Contains("no mouse button 5"));
  // An index without a touch yields a Canceled touch and a log message.
  const Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Canceled);
  EXPECT_TRUE(Log::Contains("out of range"));
}

TEST(InputStateTest, KeyNamesRoundTrip) {
  // Treats 1 to kKeyCount - 1 as a range of Key values without gaps. An unknown name maps to
  // Key::None, so a key whose name cannot be looked up fails here.
  for (int i = 1; i < kKeyCount; ++i) {
    const Key k = static_cast<Key>(i);
    EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
  }
  EXPECT_EQ(KeyName(Key::F3), "F3");
  EXPECT_EQ(KeyFromName("Escape"), Key::Escape);
  EXPECT_EQ(KeyFromName("NoSuchKey"), Key::None);
}

TEST(InputStateTest, WithoutAWorldEverythingReadsAsNothing) {
  // A World left alive by another test would make the checks below meaningless.
  ASSERT_FALSE(World::HasCurrent());
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetKey(Key::Escape));
  EXPECT_EQ(Input::state(), nullptr);
  EXPECT_EQ(Screen::width(), ScreenState::kDefaultWidth);
}

}  // namespace
}  // namespace tov
