/*
 * Checks that the stored "Vibration" preference decides which of the game's vibration calls reach
 * the haptics device. The fixture swaps in an empty preference store and its own recorder, the
 * tests call Vibration's static functions, and the recorded pulses are then read back. Store and
 * device are shared by the whole process, so both are reset after a test.
 */
#include "game/feedback/vibration.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/store/player_prefs.h"

namespace tov {
namespace {

using Kind = HapticPulse::Kind;

class VibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::UseFreshMemoryStore();
    Vibration::SetHaptics(&recorder);
  }
  void TearDown() override {
    // The recorder is a member of the fixture and dies with it, so the device pointer is dropped
    // before that happens.
    Vibration::SetHaptics(nullptr);
    PlayerPrefs::UseFreshMemoryStore();
  }
  // Every call the game makes, in order.
  void EveryCall() {
    Vibration::Vibrate(1);   // a member dies
    Vibration::Vibrate(10);  // a gate, a wheel slot
    Vibration::Vibrate();
    Vibration::MediumImpact();  // a win
    Vibration::Vibrate({0, 30, 60, 30}, -1);
    Vibration::Cancel();
  }
  HapticsRecorder recorder;
};

TEST_F(VibrationTest, TheStoredSwitchGatesEveryPulseButCancel) {
  struct Case {
    std::optional<int> stored;
    bool on;
  };
  // A missing value counts as on, and so does 2, so the switch is not tied to exactly 1.
  for (Case c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, true}}) {
    SCOPED_TRACE(c.stored ? "stored " + std::to_string(*c.stored) : "nothing stored");
    PlayerPrefs::UseFreshMemoryStore();
    if (c.stored) PlayerPrefs::SetInt("Vibration", *c.stored);
    // Pulses pile up in the recorder, so without this the counts of the previous case would be
    // added in.
    recorder.Clear();
    EveryCall();
    EXPECT_EQ(Vibration::IsOn(), c.on);
    // Three light pulses come from Vibrate(1), Vibrate(10) and Vibrate() without an argument.
    EXPECT_EQ(recorder.CountOf(Kind::Light), c.on ? 3u : 0u);
    EXPECT_EQ(recorder.CountOf(Kind::Medium), c.on ? 1u : 0u);
    EXPECT_EQ(recorder.CountOf(Kind::Pattern), c.on ? 1u : 0u);
    EXPECT_EQ(recorder.CountOf(Kind::Cancel), 1u) << "cancel always reaches the device";
  }
}

TEST_F(VibrationTest, ShortAndLongTapsAreTheSameLightTapAndPatternsArriveWhole) {
  Vibration::Vibrate(1);
  Vibration::Vibrate(10);
  Vibration::Vibrate({100, 200, 50, 400}, 2);
  ASSERT_EQ(recorder.pulses().size(), 3u);
  EXPECT_EQ(recorder.pulses()[0].kind, Kind::Light);
  EXPECT_EQ(recorder.pulses()[1].kind, Kind::Light);
  EXPECT_EQ(recorder.pulses()[2].pattern, (std::vector<long>{100, 200, 50, 400}));
  EXPECT_EQ(recorder.pulses()[2].repeat, 2);
}

TEST_F(VibrationTest, WithoutAHandedDeviceTheBuiltInRecorderKeepsThePulses) {
  Vibration::SetHaptics(nullptr);
  // The built-in recorder outlives a single test and may still hold pulses from earlier calls.
  Vibration::Recorder().Clear();
  Vibration::Vibrate(10);
  EXPECT_EQ(Vibration::haptics(), &Vibration::Recorder());
  EXPECT_EQ(Vibration::Recorder().CountOf(Kind::Light), 1u);
  EXPECT_TRUE(recorder.pulses().empty());
}

}  // namespace
}  // namespace tov
