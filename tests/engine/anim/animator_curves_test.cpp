/*
 * Checks how an Animator turns the keyed curves of a state into local positions and rotations, and
 * how malformed curves are refused. The fixture builds a small rig, a root with one child, and
 * gives the root an Animator whose controller is parsed from JSON; time then advances by direct
 * calls or by stepping the world, and the resulting transforms are compared with values worked out
 * by hand. The table cases cover sampling within a single state, while the later tests cover
 * transitions, unresolved paths and copied objects. The last two tests need no rig and look only
 * at parsing and writing controllers.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/world.h"

namespace tov {
namespace {

using nlohmann::json;

// One state whose clip moves the child "Arm" (and maybe the object itself).
struct ClipCase {
  // Becomes the suffix of the gtest name, so it must be unique and made of letters and digits.
  const char* name;
  const char* state;  // the state's JSON
  float seconds;      // played before looking
  glm::vec3 position;
  glm::vec3 euler;  // expected local rotation, degrees
};

// Each test gets a fresh World and rig, so no pose carries over from one case to the next.
class AnimatorClipTest : public ::testing::TestWithParam<ClipCase> {
 protected:
  // Keys in `extra` are laid over the controller object, which is how a test adds parameters and
  // transitions. If parsing fails, the test is marked failed but the Animator still comes back,
  // without a controller; ASSERT cannot be used here because the function returns a value.
  Animator* Make(const json& states, const json& extra = json::object()) {
    json c = {{"states", states}};
    for (auto it = extra.begin(); it != extra.end(); ++it) c[it.key()] = it.value();
    std::string err;
    auto controller = AnimatorController::FromJson(c, &err);
    EXPECT_TRUE(controller.has_value()) << err;
    auto* a = go->AddComponent<Animator>();
    if (controller) a->SetController(std::make_shared<const AnimatorController>(*controller));
    return a;
  }
  // Plays in 0.05 s updates, the last one shorter to land on `seconds`.
  static void Play(Animator* a, float seconds) {
    // For 0.12 the steps are 0.05, 0.05 and 0.02. The 1e-6 limit keeps a rounding remainder from
    // causing one more tiny update.
    for (; seconds > 1e-6f; seconds -= 0.05f) a->Advance(std::min(seconds, 0.05f));
  }
  static void ExpectPose(Transform* t, glm::vec3 position, glm::vec3 euler) {
    const glm::vec3 p = t->localPosition();
    EXPECT_NEAR(p.x, position.x, 1e-4f);
    EXPECT_NEAR(p.y, position.y, 1e-4f);
    EXPECT_NEAR(p.z, position.z, 1e-4f);
    // q and -q are the same rotation, so the sign of the dot product is dropped. The dot is the
    // cosine of half the angle between the two, so a tolerance of 1e-5 lets through about half a
    // degree.
    const float dot = std::fabs(glm::dot(t->localRotation(), QuatFromEulerDegrees(euler)));
    EXPECT_NEAR(dot, 1.0f, 1e-5f) << "rotation " << EulerDegreesFromQuat(t->localRotation()).x
                                  << ", " << EulerDegreesFromQuat(t->localRotation()).y << ", "
                                  << EulerDegreesFromQuat(t->localRotation()).z;
  }
  // Must stay declared before the two objects, since members are initialised in this order and
  // both are created from the world.
  World world;
  GameObject* go = world.CreateGameObject("Rig");
  GameObject* arm = world.CreateGameObject("Arm", go->transform());
};

TEST_P(AnimatorClipTest, SamplesTheStatesKeys) {
  const ClipCase& c = GetParam();
  Animator* a = Make(json::array({json::parse(c.state)}));
  // The whole time goes in one update, so a loop case may have to wrap over more than one pass in
  // a single step.
  a->Advance(c.seconds);
  ExpectPose(arm->transform(), c.position, c.euler);
}

// The keys start at 0.5 and end at 1.5 in a clip of length 2, leaving room at both ends to test
// holding. At 0.75 the pose is halfway to the middle key, (1, 2, -3); at 1.25 it is halfway from
// there to the last, (2, 2, -3).
constexpr const char* kLine = R"({"name": "S", "length": 2, "curves": [{"path": "Arm",
    "position": [{"time": 0.5, "value": [0, 0, 0]}, {"time": 1, "value": [2, 4, -6]},
                 {"time": 1.5, "value": [2, 0, 0]}]}]})";
// At 2.25 two full passes are done and 0.25 of the third, so x is 4 * 0.25 = 1.
constexpr const char* kLoop = R"({"name": "S", "length": 1, "loop": true, "curves": [{"path": "Arm",
    "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [4, 0, 0]}]}]})";
// The two spans turn about different axes, so the second checks that a rotation blends from the
// middle key: at 0.75, halfway, x has gone from 0 to 30 while y stays 90.
constexpr const char* kTurn = R"({"name": "S", "length": 1, "curves": [{"path": "Arm",
    "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 90, 0]},
                 {"time": 1, "value": [60, 90, 0]}]}]})";
// At 3.0 the clip of length 2 is 1 second into its second pass, half of the 120 degree turn.
constexpr const char* kTurnLoop =
    R"({"name": "S", "length": 2, "loop": true, "curves": [{"path": "Arm",
    "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0, 120]}]}]})";
// Two keys share the time 0.5, a span of no length to blend over. At exactly 0.5 the later key
// wins and y is 9; at 0.45 it is still 0.
constexpr const char* kJump = R"({"name": "S", "length": 1, "curves": [{"path": "Arm",
    "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 0]},
                 {"time": 0.5, "value": [0, 9, 0]}, {"time": 1, "value": [0, 9, 0]}]}]})";

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorClipTest,
    ::testing::Values(ClipCase{"BeforeTheFirstKeyHoldsIt", kLine, 0.2f, {0, 0, 0}, {0, 0, 0}},
                      ClipCase{"BetweenKeysIsLinear", kLine, 0.75f, {1, 2, -3}, {0, 0, 0}},
                      ClipCase{"OnAnInnerKey", kLine, 1.0f, {2, 4, -6}, {0, 0, 0}},
                      ClipCase{"TheNextSpanHasItsOwnSlope", kLine, 1.25f, {2, 2, -3}, {0, 0, 0}},
                      ClipCase{"AfterTheLastKeyHoldsIt", kLine, 1.8f, {2, 0, 0}, {0, 0, 0}},
                      ClipCase{"OnceStopsAtItsEnd", kLine, 5.0f, {2, 0, 0}, {0, 0, 0}},
                      ClipCase{"LoopWrapsAround", kLoop, 2.25f, {1, 0, 0}, {0, 0, 0}},
                      ClipCase{"LoopAtMidPass", kLoop, 0.5f, {2, 0, 0}, {0, 0, 0}},
                      ClipCase{
                          "RotationBetweenKeysIsSpherical", kTurn, 0.25f, {0, 0, 0}, {0, 45, 0}},
                      ClipCase{"RotationSecondSpan", kTurn, 0.75f, {0, 0, 0}, {30, 90, 0}},
                      ClipCase{"RotationOnceHoldsTheLastKey", kTurn, 3.0f, {0, 0, 0}, {60, 90, 0}},
                      ClipCase{"RotationLoopWraps", kTurnLoop, 3.0f, {0, 0, 0}, {0, 0, 60}},
                      ClipCase{"KeysAtOneTimeJump", kJump, 0.5f, {0, 9, 0}, {0, 0, 0}},
                      ClipCase{"JustBeforeAJump", kJump, 0.45f, {0, 0, 0}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Rest has no curves, so it must not write to any transform, neither before the strike nor after
// it.
TEST_F(AnimatorClipTest, StatesWithoutCurvesLeaveTransformsAloneAndAStrikeStartsOnItsTrigger) {
  const json states = json::parse(R"([
    {"name": "Rest", "length": 1, "loop": true},
    {"name": "Strike", "length": 1, "curves": [
      {"path": "", "position": [{"time": 0, "value": [0, 1, 0]}, {"time": 1, "value": [0, 3, 0]}]},
      {"path": "Arm", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [90, 0, 0]}]}]}
  ])");
  const json extra = json::parse(R"({"parameters": [{"name": "Go", "type": "trigger"}],
    "transitions": [{"from": "Rest", "to": "Strike", "conditions": [{"parameter": "Go"}]},
                    {"from": "Strike", "to": "Rest", "hasExitTime": true, "exitTime": 1}]})");
  Animator* a = Make(states, extra);
  // A position away from zero shows that neither Rest nor the rotation-only curve of Strike resets
  // it.
  arm->transform()->SetLocalPosition({5, 5, 5});
  Play(a, 0.5f);
  ExpectPose(go->transform(), {0, 0, 0}, {0, 0, 0});
  ExpectPose(arm->transform(), {5, 5, 5}, {0, 0, 0});
  a->SetTrigger("Go");
  // This update takes the transition and poses Strike at its time 0, so y is 1 and not 1.1. Half a
  // second later y is 1 + 2 * 0.5 = 2 and the arm has turned 45 of its 90 degrees.
  a->Advance(0.05f);
  ExpectPose(go->transform(), {0, 1, 0}, {0, 0, 0});  // the new state is posed at once
  Play(a, 0.5f);
  ExpectPose(go->transform(), {0, 2, 0}, {0, 0, 0});
  ExpectPose(arm->transform(), {5, 5, 5}, {45, 0, 0});
  Play(a, 0.5f);  // back at rest: the pose stays where the strike left it
  EXPECT_TRUE(a->IsInState("Rest"));
  // More time in Rest must not pull the pose back from the strike's last keys.
  Play(a, 0.5f);
  ExpectPose(go->transform(), {0, 3, 0}, {0, 0, 0});
  ExpectPose(arm->transform(), {5, 5, 5}, {90, 0, 0});
}

TEST_F(AnimatorClipTest, APathBelowNoChildIsReportedOnceAndTheRestStillMoves) {
  // The log's memory is shared by the tests of this process, so earlier messages must go before
  // counting.
  Log::ClearMemory();
  Animator* a = Make(json::parse(R"([{"name": "S", "length": 1, "loop": true, "curves": [
      {"path": "Hand", "position": [{"time": 0, "value": [1, 1, 1]}]},
      {"path": "Arm", "position": [{"time": 0, "value": [0, 2, 0]}]}]}])"));
  // About 60 updates over three passes of the loop, yet the missing child may be logged only once.
  Play(a, 3.0f);
  EXPECT_EQ(Log::Count("moves 'Hand'"), 1u);
  ExpectPose(arm->transform(), {0, 2, 0}, {0, 0, 0});
}

TEST_F(AnimatorClipTest, ACopyMovesItsOwnChildren) {
  Make(json::parse(R"([{"name": "S", "length": 1, "curves": [
      {"path": "Arm", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 4, 0]}]}]}])"));
  // The copy has to find an Arm below itself; if it kept the original's child, its own Arm would
  // stay at 0.
  GameObject* copy = world.Instantiate(go);
  // 25 frames of 0.02 s make 0.5 s, halfway to y = 4. The tolerance of 0.1 allows for one frame
  // more or less, which is 0.08 at this speed.
  world.StepFrames(25, 0.02f);
  EXPECT_NEAR(arm->transform()->localPosition().y, 2.0f, 0.1f);
  EXPECT_NEAR(copy->transform()->Find("Arm")->localPosition().y, 2.0f, 0.1f);
}

// `curves` is the JSON put in the state's "curves"; `message` need only be a part of the error.
struct BadCurve {
  const char* curves;
  const char* message;
};

TEST(AnimatorClipData, MalformedCurvesAreRejectedByName) {
  // Every case runs in a state of length 1, which is why a key at 1.5 lies outside the clip.
  const BadCurve cases[] = {
      {R"([{"path": "Arm"}])", "curves[0] ('Arm'): has no keys"},
      {R"([{"path": "Arm", "position": [{"time": 0.5, "value": [0, 0, 0]},
          {"time": 0.2, "value": [0, 0, 0]}]}])",
       "position[1]: keys must be in time order"},
      {R"([{"path": "Arm", "rotation": [{"time": 1.5, "value": [0, 0, 0]}]}])",
       "rotation[0]: time 1.500000 is outside the clip"},
      {R"([{"path": "Arm", "position": [{"time": 0, "value": [0, 0]}]}])",
       "states[0].curves[0].position[0]: \"value\" must be three numbers"},
      {R"([{"path": "Arm", "position": [{"value": [0, 0, 0]}]}])", "\"time\" must be a number"},
      {R"({"path": "Arm"})", "\"curves\" must be an array"},
      {R"([{"path": 3, "position": []}])", "\"path\" must be a string"},
  };
  for (const BadCurve& c : cases) {
    json controller = {{"states", json::array({{{"name", "S"}, {"length", 1}}})}};
    // Replaces the whole value, so a case can also supply something that is not an array.
    controller["states"][0]["curves"] = json::parse(c.curves);
    std::string err;
    EXPECT_FALSE(AnimatorController::FromJson(controller, &err).has_value()) << c.curves;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

// Parses, writes and parses again, then compares with the source text's curves, so a field lost on
// either way shows up. Only the curves are compared, so other fields that ToJson writes do not
// matter. nlohmann/json treats 1 and 1.0 as equal, so whole numbers may come back as floats.
TEST(AnimatorClipData, CurvesSurviveTheRoundTrip) {
  const json controller = json::parse(R"({"states": [{"name": "S", "length": 1, "curves": [
      {"path": "Arm", "position": [{"time": 0, "value": [1, 2, 3]}],
       "rotation": [{"time": 1, "value": [0, 90, 0]}]}]}]})");
  std::string err;
  auto c = AnimatorController::FromJson(controller, &err);
  ASSERT_TRUE(c.has_value()) << err;
  auto again = AnimatorController::FromJson(c->ToJson(), &err);
  ASSERT_TRUE(again.has_value()) << err;
  EXPECT_EQ(again->ToJson()["states"][0]["curves"], controller["states"][0]["curves"]);
}

}  // namespace
}  // namespace tov
