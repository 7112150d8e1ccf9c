/*
 * Covers gates from their labels and arithmetic to their effect on a running crowd. An option
 * computes the new member count, and the first option touched applies it and spends the whole
 * pair, so later contacts change nothing. A spent gate also reveals the labels of the next gate in
 * its chain. Most tests let the crowd run into a gate near z = 2 and then count members; the
 * arithmetic is tested on a bare option without a world.
 */
#include "engine/core/log.h"
#include "game/run/gate_action.h"
#include "game/run/run_layers.h"
#include "tests/game/run/run_fixture.h"

namespace tov::test {

// Target of level callbacks in these tests.
struct ActionCounter : Component {
  int count = 0;
  void Count() { ++count; }
  // Level callbacks name their method as text, so Count has to be listed here to be found.
  static void Reflect(TypeBuilder<ActionCounter>& t) { t.Method("Count", &ActionCounter::Count); }
};
TOV_REGISTER_COMPONENT(ActionCounter)

namespace {

class GateTest : public RunFixture {
 protected:
  // A crowd of n members laid out in its grid, started.
  void Crowd(int n) {
    // The pool has room for the largest crowd in these tests, 12 x 3 = 36 members.
    BuildLevel({.members = 1, .poolSize = 40});
    if (n > 1) crowd->AddCharacterStart(n);
    // The members take their places in the grid before the run begins, so the width of the crowd
    // at the gate is settled.
    StepSeconds(0.4f);
    Start();
  }
  void RunInto(float seconds) { StepSeconds(seconds); }
};

// grows selects between the two looks: adding and multiplying use the increase font and colours,
// the other two operations the decrease ones.
struct LabelCase {
  GateOperation op;
  int value;
  const char* label;
  bool grows;
};
class GateLabelTest : public GateTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(GateLabelTest, LabelFontAndColoursFollowTheOperation) {
  BuildLevel();
  Gate* gate = AddGate({.opl = GetParam().op, .valuel = GetParam().value, .z = 10});
  Step();
  GateOption* o = gate->opl.get();
  EXPECT_EQ(o->text->text, GetParam().label);
  EXPECT_EQ(o->text->font, GetParam().grows ? "Increase" : "Decrease");
  EXPECT_EQ(o->par->main.startColor, GetParam().grows ? gate->increaseColor : gate->decreaseColor);
  EXPECT_EQ(o->effectPar->main.startColor,
            GetParam().grows ? gate->increaseEffColor : gate->decreaseEffColor);
}
// The division sign is written as its two UTF-8 bytes. The digit stands in a string of its own
// because a hex escape takes in all hex digits that follow, so a 3 directly after B7 would become
// part of it.
INSTANTIATE_TEST_SUITE_P(Operations, GateLabelTest,
                         ::testing::Values(LabelCase{GateOperation::add, 10, "+10", true},
                                           LabelCase{GateOperation::multi, 2, "x2", true},
                                           LabelCase{GateOperation::minus, 5, "-5", false},
                                           LabelCase{GateOperation::devide, 3,
                                                     "\xC3\xB7"
                                                     "3",
                                                     false}));

struct CalcCase {
  GateOperation op;
  int value;
  int before;
  int after;
};
class GateCalculateTest : public ::testing::TestWithParam<CalcCase> {};

TEST_P(GateCalculateTest, OperationOnTheCount) {
  GateOption option;
  option.op = GetParam().op;
  option.value = GetParam().value;
  EXPECT_EQ(option.Calculate(GetParam().before), GetParam().after);
}
// Division drops the fraction towards zero, so 7 / 2 is 3 and -7 / 2 is -3, and dividing by 0
// gives 0. Results may be negative, as in 3 - 5 = -2. A product too large for int, such as a
// million times a million, stops at 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Table, GateCalculateTest,
    ::testing::Values(
        CalcCase{GateOperation::add, 10, 5, 15}, CalcCase{GateOperation::minus, 5, 3, -2},
        CalcCase{GateOperation::multi, 3, 12, 36}, CalcCase{GateOperation::multi, 0, 12, 0},
        CalcCase{GateOperation::devide, 2, 7, 3}, CalcCase{GateOperation::devide, 3, 7, 2},
        CalcCase{GateOperation::devide, 0, 7, 0}, CalcCase{GateOperation::devide, 2, -7, -3},
        CalcCase{GateOperation::devide, -2, 7, -3},
        CalcCase{GateOperation::multi, 1000000, 1000000, 2147483647}));

// after is the plain result and may be negative; the crowd itself cannot go below 0, which is why
// the test compares with the larger of the two.
struct PassCase {
  GateOperation op;
  int value;
  int before;
  int after;
};
class GatePassTest : public GateTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(GatePassTest, RunningThroughAnOptionAppliesItOnce) {
  Crowd(GetParam().before);
  haptics.taps = 0;
  // Both sides carry the same operation, so the result does not depend on which one the crowd
  // touches first.
  AddGate({.opl = GetParam().op,
           .valuel = GetParam().value,
           .opr = GetParam().op,
           .valuer = GetParam().value,
           .z = 2.0f});
  RunInto(3.0f);
  EXPECT_EQ(CrowdSize(), std::max(GetParam().after, 0));
  EXPECT_EQ(map->isFinished, GetParam().after <= 0) << "a result of 0 or less loses";
}
INSTANTIATE_TEST_SUITE_P(Counts, GatePassTest,
                         ::testing::Values(PassCase{GateOperation::devide, 2, 7, 3},
                                           PassCase{GateOperation::devide, 3, 7, 2},
                                           PassCase{GateOperation::multi, 3, 12, 36},
                                           PassCase{GateOperation::add, 10, 5, 15},
                                           PassCase{GateOperation::minus, 5, 3, -2},
                                           PassCase{GateOperation::devide, 0, 4, 0}));

TEST_F(GateTest, CrowdTouchingBothOptionsChangesOnceByTheFirstTouched) {
  // Adding first gives 16 + 10 = 26. Multiplying first would give 48, and applying both would give
  // 78 or 58, so the count shows which option acted and that only one did.
  Crowd(16);  // 4 columns straddling x = 0
  Gate* gate = AddGate({.opl = GateOperation::add,
                        .valuel = 10,
                        .opr = GateOperation::multi,
                        .valuer = 3,
                        .z = 2.0f,
                        .width = 4.0f});
  gate->opr->transform()->SetLocalPosition(
      {2.0f, 0.5f, 0.3f});  // the right one a little further on
  RunInto(3.0f);
  EXPECT_EQ(CrowdSize(), 26);
  EXPECT_FALSE(gate->isCal);
}

TEST_F(GateTest, SpentPairIgnoresLaterContactsAndChainsShowTheNextLabels) {
  Crowd(4);
  // Built before the first gate so that it can be linked as the next one. With isFirst false it
  // starts hidden and without labels.
  Gate* second = AddGate({.opl = GateOperation::add, .valuel = 5, .z = 6.0f, .isFirst = false});
  Gate* first = AddGate(
      {.opl = GateOperation::add, .valuel = 2, .opr = GateOperation::add, .valuer = 2, .z = 2.0f});
  first->nextGate.Reset(second);
  Step();
  EXPECT_EQ(second->gameObject()->layer(), RunLayers::Get(RunLayers::kObjectToHide));
  EXPECT_NE(first->gameObject()->layer(), RunLayers::Get(RunLayers::kObjectToHide));
  EXPECT_FALSE(second->opl->text->gameObject()->activeSelf());
  // At 0.1 a step and 50 steps a second, 0.7 s cover 3.5 units: past the gate at z = 2, but short
  // of the one at z = 6.
  RunInto(0.7f);
  EXPECT_EQ(CrowdSize(), 6);
  EXPECT_TRUE(second->opl->text->gameObject()->activeSelf());
  EXPECT_TRUE(second->opr->text->gameObject()->activeSelf());
  // Both options must look spent, not just the one that was touched.
  for (GateOption* o : {first->opl.get(), first->opr.get()}) {
    EXPECT_EQ(o->text->font, "Spent");
    EXPECT_EQ(o->par->main.startColor, first->deactiveColor);
    EXPECT_EQ(o->effectPar->main.startColor, first->deactiveColor);
  }
  RunInto(3.0f);
  EXPECT_EQ(CrowdSize(), 11) << "the second gate still works";
}

TEST_F(GateTest, GateVibratesOnceBesidesTheDeaths) {
  Crowd(5);
  // Taps from setting up the crowd are cleared, so only those of the run are counted.
  haptics.taps = 0;
  AddGate({.opl = GateOperation::minus,
           .valuel = 2,
           .opr = GateOperation::minus,
           .valuer = 2,
           .z = 2.0f});
  RunInto(3.0f);
  EXPECT_EQ(CrowdSize(), 3);
  // Two deaths with one tap each and one tap for the gate.
  EXPECT_EQ(haptics.taps, 3);
}

TEST_F(GateTest, ActionGateRunsItsCallbacksForEveryMemberThatTouchesIt) {
  BuildLevel({.members = 5});  // a line across x, every member touches
  StepSeconds(0.3f);
  Start();
  GameObject* target = world.CreateGameObject("Target");
  auto* counter = target->AddComponent<ActionCounter>();
  // Three seconds of running cover about 15 units, so the crowd never reaches this pair at z = 20.
  // Only the action gate can have spent it.
  Gate* pair = AddGate({.z = 20.0f});
  auto* action = AddTriggerBox<GateAction>("ActionGate", {0, 0.5f, 2.0f}, {8, 2, 0.2f});
  action->gate.Reset(pair);
  // The callback is an object, the name of a component on it and the name of a method, looked up
  // as text.
  action->action.push_back({Ref<GameObject>(target), "ActionCounter", "Count"});
  Log::ClearMemory();
  RunInto(3.0f);
  EXPECT_EQ(counter->count, 5);
  EXPECT_FALSE(pair->isCal);
  // At least one line for each of the five members; other colliders may log the same text, so more
  // are allowed.
  EXPECT_GE(Log::Count("Collider: Start"), 5u);
}

}  // namespace
}  // namespace tov::test
