// The home screen's wheel button opens the wheel the settings name, and its
// notice follows that wheel's free turn.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"
#include "game/screens/spin_panel_view.h"
#include "tests/game/screens/home_fixture.h"

namespace tov::test {
namespace {

// Holds both wheels beside the fixture's home screen, so a test can check that the intended one
// opened and that the other stayed shut.
class HomeWheelTest : public HomeFixture {
 protected:
  // Both panels are built, finished and initialised before ConnectHomeWheel receives them. The
  // settings come from JSON, and a reported problem ends this helper before the home is connected.
  void Connect(const char* homeOpens) {
    clock->Set(At(2026, 3, 14, 8, 0, 0));
    Transform* parent = home->transform()->parent();
    wheel = BuildSpinPanel(world, parent, WheelCatalogue::Load());
    legacy = BuildSpinPanelOld(world, parent, LegacyWheelCatalogue::Load());
    world.FinishBuilding(wheel->gameObject());
    world.FinishBuilding(legacy->gameObject());
    wheel->Init();
    legacy->Init();
    std::vector<std::string> problems;
    const WheelSettings settings =
        WheelSettings::FromJson({{"homeOpens", homeOpens}}, "wheel.json", problems);
    ASSERT_TRUE(problems.empty());
    ConnectHomeWheel(home, wheel, legacy, settings);
  }
  bool NoticeShown() const { return Shown("View/Top/SpinButton/Notice"); }

  SpinPanel* wheel = nullptr;
  SpinPanelOld* legacy = nullptr;
};

TEST_F(HomeWheelTest, TheWheelButtonOpensTheWheelAndItsNoticeFollowsTheFreeTurn) {
  PrefInfo::SetLastSpinTime(At(2026, 3, 13, 9, 0, 0));  // 23 hours before the test's clock
  // By calendar day this old date would mean a free turn, so the hidden notice proves the home is
  // not reading the legacy key.
  PlayerPrefs::SetString("LastSpin", "2020-01-01 00:00:00");
  Connect("wheel");
  OpenHome();
  EXPECT_FALSE(NoticeShown()) << "the legacy day does not count for this wheel";
  home->OnClickSpin();
  Step();
  EXPECT_TRUE(Active(wheel));
  EXPECT_FALSE(Active(legacy));
  // One hour later it is exactly 24 hours since 09:00 the day before, so the limit itself already
  // counts as free.
  clock->Set(At(2026, 3, 14, 9, 0, 0));
  wheel->Close();
  StepSeconds(0.5f);
  Step(2);
  EXPECT_TRUE(NoticeShown()) << "24 hours after the last free turn";
}

TEST_F(HomeWheelTest, TheSettingsSwitchOpensTheLegacyWheelWithTheHomesOwnNotice) {
  Connect("legacy-wheel");
  PlayerPrefs::SetString("LastSpin", "2026-03-14 00:00:00");
  OpenHome();
  EXPECT_FALSE(NoticeShown()) << "turned today";
  home->OnClickSpin();
  Step();
  EXPECT_TRUE(Active(legacy));
  EXPECT_FALSE(Active(wheel));

  std::vector<std::string> problems;
  // An unknown value reports one problem and leaves homeOpensLegacy false, so only the exact
  // legacy name selects the legacy wheel.
  EXPECT_FALSE(
      WheelSettings::FromJson({{"homeOpens", "old"}}, "wheel.json", problems).homeOpensLegacy);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("\"homeOpens\" must be"), std::string::npos);
}

}  // namespace
}  // namespace tov::test
