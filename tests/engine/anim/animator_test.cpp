/*
 * Steps a World by hand and checks the state machine an Animator runs from a JSON controller:
 * transitions, clip time, events and logged mistakes. Build parses the JSON, the fixture's Make
 * puts an Animator with the result on one object, and the tests then set parameters or call Play
 * and step the world to see the new state. EventProbe, added to the same object, records event
 * calls. The AnimatorControllerTest cases cover parsing, writing back and reading a controller as
 * a reflected field.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tov {

// Receives animation events the way a panel or a character model does.
struct EventProbe : Component {
  std::vector<double> footsteps;
  int closes = 0;
  void Footstep() { footsteps.push_back(World::Current().time()); }
  // Switches off its own object from inside the event call, while the world step that fired it is
  // still running.
  void Deactive() {
    ++closes;
    gameObject()->SetActive(false);
  }
  static void Reflect(TypeBuilder<EventProbe>& t) {
    // Clip events find their receiver by these strings, so a "function" value in the JSON below
    // must match one of them.
    t.Method("Footstep", &EventProbe::Footstep).Method("Deactive", &EventProbe::Deactive);
  }
};
TOV_REGISTER_COMPONENT(EventProbe)

namespace {

using nlohmann::json;

// Returns null after recording a failure if the JSON is bad. ASSERT_TRUE would not compile here,
// as it returns void from a function with a result.
AnimatorControllerPtr Build(const json& j) {
  std::string err;
  auto c = AnimatorController::FromJson(j, &err);
  EXPECT_TRUE(c.has_value()) << err;
  return c ? std::make_shared<const AnimatorController>(std::move(*c)) : nullptr;
}

// A boss-like machine: triggers between states, a bool and a float gate.
const json kBoss = json::parse(R"({
  "parameters": [
    {"name": "Idle", "type": "trigger"}, {"name": "Run", "type": "trigger"},
    {"name": "Attack", "type": "trigger"}, {"name": "Dead", "type": "trigger"},
    {"name": "Aim", "type": "bool"}, {"name": "state", "type": "float", "default": 0}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Run", "length": 0.8, "loop": true},
    {"name": "Attack", "length": 0.5},
    {"name": "Aiming", "length": 1, "loop": true},
    {"name": "Shoot", "length": 1, "loop": true},
    {"name": "Dead", "length": 2}
  ],
  "transitions": [
    {"from": "*", "to": "Dead", "conditions": [{"parameter": "Dead"}]},
    {"from": "*", "to": "Run", "conditions": [{"parameter": "Run"}]},
    {"from": "Run", "to": "Attack", "conditions": [{"parameter": "Attack"}]},
    {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1},
    {"from": "Idle", "to": "Aiming", "conditions": [{"parameter": "Aim", "mode": "if"}]},
    {"from": "Aiming", "to": "Idle", "conditions": [{"parameter": "Aim", "mode": "ifNot"}]},
    {"from": "Aiming", "to": "Shoot", "conditions": [{"parameter": "state", "mode": "greater", "threshold": 0.25}]},
    {"from": "Shoot", "to": "Aiming", "conditions": [{"parameter": "state", "mode": "less", "threshold": 0.25}]}
  ]
})");

class AnimatorTest : public ::testing::Test {
 protected:
  // The log memory outlives a fixture, so a message from an earlier test could otherwise satisfy a
  // Log::Contains check.
  void SetUp() override { Log::ClearMemory(); }
  Animator* Make(const json& controller) {
    auto* a = go->AddComponent<Animator>();
    a->SetController(Build(controller));
    return a;
  }
  // Must stay above go: members are initialised in declaration order, and go is created from the
  // world.
  World world;
  GameObject* go = world.CreateGameObject("boss");
};

// Walks through the graph with one parameter change and one short step per row. A row starts in
// the state the previous one reached, so their order matters.
TEST_F(AnimatorTest, TransitionsOnTriggerBoolAndFloatConditions) {
  Animator* a = Make(kBoss);
  EXPECT_TRUE(a->IsInState("Idle"));
  struct Step {
    std::function<void(Animator*)> act;
    const char* expected;
  };
  // With threshold 0.25, "greater" fails at 0.25 itself and passes at 0.5, so one of the eight
  // rows makes no transition and the count ends at 7. Dead is set 0.02 s into Attack, long before
  // that 0.5 s clip could exit to Idle.
  const Step steps[] = {
      {[](Animator* x) { x->SetBool("Aim", true); }, "Aiming"},
      {[](Animator* x) { x->SetFloat("state", 0.25f); }, "Aiming"},  // strictly greater
      {[](Animator* x) { x->SetFloat("state", 0.5f); }, "Shoot"},
      {[](Animator* x) { x->SetFloat("state", 0.0f); }, "Aiming"},
      {[](Animator* x) { x->SetBool("Aim", false); }, "Idle"},
      {[](Animator* x) { x->SetTrigger("Run"); }, "Run"},
      {[](Animator* x) { x->SetTrigger("Attack"); }, "Attack"},
      {[](Animator* x) { x->SetTrigger("Dead"); }, "Dead"},
  };
  for (const Step& s : steps) {
    s.act(a);
    world.Step(0.02f);
    EXPECT_EQ(a->currentStateName(), s.expected);
  }
  EXPECT_EQ(a->transitionCount(), 7);
}

TEST_F(AnimatorTest, TriggerIsConsumedOnceAndResetTriggerCancelsIt) {
  Animator* a = Make(kBoss);
  a->SetTrigger("Run");
  a->SetTrigger("Run");  // setting twice is still one trigger
  world.Step(0.02f);
  EXPECT_TRUE(a->IsInState("Run"));
  EXPECT_FALSE(a->GetTrigger("Run"));
  world.StepFrames(5, 0.02f);
  EXPECT_EQ(a->transitionCount(), 1);  // the any-state Run transition did not fire again

  a->SetTrigger("Dead");
  a->ResetTrigger("Dead");
  world.StepFrames(3, 0.02f);
  EXPECT_TRUE(a->IsInState("Run"));

  // A trigger no transition of the current state uses waits until one can.
  a->Play("Idle");
  // Idle can leave on Aim, Dead or Run, so nothing uses Attack here and it must stay set across
  // the steps.
  a->SetTrigger("Attack");
  world.StepFrames(3, 0.02f);
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_TRUE(a->GetTrigger("Attack"));
  a->SetTrigger("Run");
  world.Step(0.02f);  // Idle -> Run
  world.Step(0.02f);  // Run -> Attack with the waiting trigger
  EXPECT_TRUE(a->IsInState("Attack"));
  EXPECT_FALSE(a->GetTrigger("Attack"));
}

// Exit time counts clip lengths, not seconds. Four steps give 0.4 / 0.5 = 0.8, still below 1; the
// fifth reaches the end, and Idle starts from time zero.
TEST_F(AnimatorTest, ExitTimeTransitionFiresWhenTheClipEnds) {
  Animator* a = Make(kBoss);
  a->Play("Attack");  // 0.5 s, then back to Idle at exit time 1
  world.StepFrames(4, 0.1f);
  EXPECT_TRUE(a->IsInState("Attack"));
  EXPECT_NEAR(a->normalizedTime(), 0.8f, 1e-4f);
  world.Step(0.1f);
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
}

// The condition is tested when the clip passes the exit time, not at any later moment. The pass at
// 0.5 finds the bool off, so setting it at 0.7 takes effect at the same point of the second loop,
// 1.5.
TEST_F(AnimatorTest, ExitTimeBelowOneOnALoopIsOfferedOncePerLoop) {
  const json j = json::parse(R"({
    "parameters": [{"name": "go", "type": "bool"}],
    "states": [{"name": "Loop", "length": 1, "loop": true}, {"name": "Next", "length": 1}],
    "transitions": [{"from": "Loop", "to": "Next", "hasExitTime": true, "exitTime": 0.5,
                     "conditions": [{"parameter": "go"}]}]
  })");
  Animator* a = Make(j);
  world.StepFrames(7, 0.1f);  // past 0.5 with the bool off
  a->SetBool("go", true);
  world.StepFrames(7, 0.1f);  // t = 1.4: the next offer is at 1.5
  EXPECT_TRUE(a->IsInState("Loop"));
  world.StepFrames(1, 0.1f);
  EXPECT_TRUE(a->IsInState("Next"));
}

// An event fires in the step that passes its time. The loop passes 0.25, 1.25 and 2.25, which
// steps of 0.1 s reach at 0.3, 1.3 and 2.3. The probe reads those times only if the world clock
// advances before the animator fires its events.
TEST_F(AnimatorTest, EventsFireOncePerLoopAtTheirClipTime) {
  const json j = json::parse(R"({
    "states": [{"name": "Run", "length": 1, "loop": true,
                "events": [{"time": 0.25, "function": "Footstep"}]}]
  })");
  auto* probe = go->AddComponent<EventProbe>();
  Make(j);
  world.StepFrames(25, 0.1f);  // 2.5 s
  ASSERT_EQ(probe->footsteps.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(probe->footsteps[i], 0.3 + static_cast<double>(i), 1e-4);
}

// The step that enters B makes no call yet, even for an event at time 0. Ten more steps carry B
// through its 1 s clip, after which both probes have been called once, not just the first one
// found.
TEST_F(AnimatorTest, EventAtStartFiresOnEntryAndCallsEveryReceiverOnTheObject) {
  const json j = json::parse(R"({
    "parameters": [{"name": "Go", "type": "trigger"}],
    "states": [{"name": "A", "length": 1}, {"name": "B", "length": 1, "events": [{"time": 0, "function": "Footstep"}]}],
    "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]}]
  })");
  auto* p1 = go->AddComponent<EventProbe>();
  auto* p2 = go->AddComponent<EventProbe>();
  Animator* a = Make(j);
  a->SetTrigger("Go");
  world.Step(0.1f);  // enters B
  EXPECT_TRUE(p1->footsteps.empty());
  world.StepFrames(10, 0.1f);
  EXPECT_EQ(p1->footsteps.size(), 1u);
  EXPECT_EQ(p2->footsteps.size(), 1u);
}

// A panel that closes itself: the event of the Close clip deactivates the object, and showing it
// again must restore Open with the trigger cleared, or it would close once more.
TEST_F(AnimatorTest, CloseClipEndsInDeactiveAndTheNextShowStartsFromTheDefaultState) {
  const json panel = json::parse(R"({
    "parameters": [{"name": "Close", "type": "trigger"}],
    "defaultState": "Open",
    "states": [{"name": "Open", "length": 0.3},
               {"name": "Close", "length": 0.25, "events": [{"time": 0.25, "function": "Deactive"}]}],
    "transitions": [{"from": "*", "to": "Close", "conditions": [{"parameter": "Close"}]}]
  })");
  auto* probe = go->AddComponent<EventProbe>();
  Animator* a = Make(panel);
  world.StepFrames(5, 0.1f);
  a->SetTrigger("Close");
  world.Step(0.1f);
  EXPECT_TRUE(a->IsInState("Close"));
  // Time in Close starts after the entering step, so this makes 0.2 s. If that step counted too,
  // the clip would be at 0.3 and the panel already closed.
  world.StepFrames(2, 0.1f);
  EXPECT_TRUE(go->activeSelf());
  world.Step(0.1f);  // 0.3 s into Close: passes 0.25
  EXPECT_FALSE(go->activeSelf());
  // The event lies exactly at the clip's length, so a step that overshoots the end must still
  // deliver it once.
  EXPECT_EQ(probe->closes, 1);
  world.StepFrames(5, 0.1f);
  go->SetActive(true);
  // No step comes between activation and this check, so the reset has to happen in the activation
  // itself.
  EXPECT_TRUE(a->IsInState("Open"));
  EXPECT_FALSE(a->GetTrigger("Close"));
  world.StepFrames(5, 0.1f);
  EXPECT_EQ(probe->closes, 1);
}

// Two animators share a controller but run on different clocks. At time scale 0 the default one
// stays at the start of Attack, while the unscaled one receives 10 * 0.1 = 1 s, passes the end of
// the 0.5 s clip and returns to Idle.
TEST_F(AnimatorTest, UnscaledAnimatorRunsAtTimeScaleZero) {
  Animator* scaled = Make(kBoss);
  GameObject* ui = world.CreateGameObject("ui");
  auto* unscaled = ui->AddComponent<Animator>();
  unscaled->SetController(scaled->controller());
  unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
  scaled->Play("Attack");
  unscaled->Play("Attack");
  world.SetTimeScale(0);
  world.StepFrames(10, 0.1f);
  EXPECT_TRUE(scaled->IsInState("Attack"));
  EXPECT_FLOAT_EQ(scaled->normalizedTime(), 0.0f);
  EXPECT_TRUE(unscaled->IsInState("Idle"));
}

// Five steps of 0.1 s at speed 2 make 1 s of clip time, half of the 2 s Dead clip. Speed leaves
// the reported length alone.
TEST_F(AnimatorTest, SpeedScalesClipTime) {
  Animator* a = Make(kBoss);
  a->speed = 2.0f;
  a->Play("Dead");
  world.StepFrames(5, 0.1f);
  EXPECT_NEAR(a->GetCurrentState().normalizedTime, 0.5f, 1e-4f);
  EXPECT_EQ(a->GetCurrentState().length, 2.0f);
}

// A value of the wrong type is refused, not converted: had 1.0 turned Aim on, the step would have
// moved Idle to Aiming.
TEST_F(AnimatorTest, UnknownNamesAreLoggedAndChangeNothing) {
  Animator* a = Make(kBoss);
  a->SetTrigger("Jump");
  a->SetFloat("Aim", 1.0f);
  a->Play("Fly");
  world.Step(0.1f);
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_TRUE(Log::Contains("parameter 'Jump' does not exist"));
  EXPECT_TRUE(Log::Contains("'Aim' is a bool, not a float"));
  EXPECT_TRUE(Log::Contains("state 'Fly' does not exist"));
}

TEST_F(AnimatorTest, EventWithoutReceiverIsLogged) {
  const json j = json::parse(
      R"({"states": [{"name": "S", "length": 1, "events": [{"time": 0.1, "function": "Nobody"}]}]})");
  Make(j);
  world.StepFrames(3, 0.1f);
  EXPECT_TRUE(Log::Contains("animation event 'Nobody' of clip 'S' has no receiver"));
}

TEST(AnimatorControllerTest, MalformedDataIsReportedByName) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  // The last case has two mistakes, as x is not declared either. Its message must mention the
  // mode, so reporting just the unknown parameter would fail.
  const Case cases[] = {
      {R"([])", "expected an object"},
      {R"({"states": []})", "no states"},
      {R"({"states": [{"length": 1}]})", "states[0]: missing \"name\""},
      {R"({"states": [{"name": "A", "length": "long"}]})", "\"length\" must be a number"},
      {R"({"states": [{"name": "A", "length": -1}]})", "invalid length"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "state 'A' is defined twice"},
      {R"({"states": [{"name": "A"}], "defaultState": "B"})", "default state 'B'"},
      {R"({"parameters": [{"name": "p", "type": "double"}], "states": [{"name": "A"}]})",
       "unknown type 'double'"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z", "hasExitTime": true}]})",
       "no state 'Z'"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
       "needs a condition or an exit time"},
      {R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "A"}],
           "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "f", "mode": "if"}]}]})",
       "condition 'if' does not fit the float parameter 'f'"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "q"}]}]})",
       "no parameter 'q'"},
      {R"({"states": [{"name": "A", "events": [{"time": 0.1}]}]})", "missing \"function\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "hasExitTime": true,
           "conditions": [{"parameter": "x", "mode": "sideways"}]}]})",
       "unknown mode 'sideways'"},
  };
  for (const Case& c : cases) {
    std::string err;
    auto ctl = AnimatorController::FromJson(json::parse(c.json), &err);
    EXPECT_FALSE(ctl.has_value()) << c.json;
    EXPECT_NE(err.find(c.fragment), std::string::npos) << "got: " << err;
  }
}

// The second write is compared with the first and not with kBoss, whose left-out keys, such as a
// condition's mode, may be written in full. The counts catch a part that both writes lose alike.
TEST(AnimatorControllerTest, JsonRoundTripKeepsTheMachine) {
  std::string err;
  auto c = AnimatorController::FromJson(kBoss, &err);
  ASSERT_TRUE(c) << err;
  auto again = AnimatorController::FromJson(c->ToJson(), &err);
  ASSERT_TRUE(again) << err;
  EXPECT_EQ(again->ToJson(), c->ToJson());
  EXPECT_EQ(again->states.size(), 6u);
  EXPECT_EQ(again->anyStateTransitions().size(), 2u);
  EXPECT_EQ(again->TransitionsFrom(again->StateIndex("Aiming")).size(), 2u);
}

TEST(AnimatorControllerTest, ControllerFieldReadsFromSceneDataAndReportsErrors) {
  World world;
  GameObject* go = world.CreateGameObject("panel");
  auto* a = go->AddComponent<Animator>();
  const ComponentTypeInfo* info = TypeRegistry::Get().Find("Animator");
  ASSERT_NE(info, nullptr);
  const FieldInfo* field = info->FindField("controller");
  ASSERT_NE(field, nullptr);
  FieldReadContext ctx;
  EXPECT_EQ(field->read(*a, kBoss, ctx), "");
  ASSERT_NE(a->controller(), nullptr);
  EXPECT_EQ(a->controller()->states.size(), 6u);
  // A failed read must leave the earlier controller usable, because the lines below share and run
  // it.
  const std::string err = field->read(*a, json::parse(R"({"states": 3})"), ctx);
  EXPECT_NE(err.find("\"states\" must be an array"), std::string::npos) << err;

  // Copies share the controller and run on their own.
  a->SetController(a->controller());
  GameObject* copy = world.Instantiate(go);
  auto* b = copy->GetComponent<Animator>();
  EXPECT_EQ(b->controller(), a->controller());
  // Parameters and current state belong to the Animator, not to the shared controller, so the same
  // step moves the copy and leaves the original in Idle.
  b->SetTrigger("Run");
  world.Step(0.02f);
  EXPECT_TRUE(b->IsInState("Run"));
  EXPECT_TRUE(a->IsInState("Idle"));
}

// Parameters must be usable before the object has ever been active: a value set early is kept and
// an unset one gives its default. The final trigger call has no check, as it just has to return.
TEST(AnimatorControllerTest, ParametersOfAnAnimatorThatNeverWokeReadAsDefaults) {
  // A controller read from data onto an inactive object: driven before its first Awake.
  World world;
  GameObject* holder = world.CreateGameObject("hidden");
  holder->SetActive(false);
  auto* a = world.CreateGameObject("gun", holder->transform())->AddComponent<Animator>();
  FieldReadContext ctx;
  ASSERT_EQ(TypeRegistry::Get().Find("Animator")->FindField("controller")->read(*a, kBoss, ctx),
            "");
  a->SetFloat("state", 0.5f);
  EXPECT_FLOAT_EQ(a->GetFloat("state"), 0.5f);
  EXPECT_FALSE(a->GetBool("Aim"));
  a->SetTrigger("Run");
}

}  // namespace
}  // namespace tov
