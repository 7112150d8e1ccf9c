// The settings and pause panels as their view builders make them: every
// switch is stored and shown at the click, a damaged stored switch reads as
// its default with a message, the links come from the settings file, and
// the pause holds game time still until it closes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/url_opener.h"
#include "engine/input/screen.h"
#include "engine/store/player_prefs.h"
#include "game/screens/setting_panel_views.h"
#include "game/services/master_control.h"
#include "tests/game/screens/screens_fixture.h"

namespace tov::test {
namespace {

// Adds the settings and pause panels to the running scene. They come after the manager woke, so
// each is finished and initialised here by hand. Both exist together, which lets a test compare
// them on the same stored switches.
struct SwitchScreens : Screens {
  SwitchScreens() {
    settings = BuildSettingPanel(world, panelsRoot);
    pause = BuildPausePanel(world, panelsRoot);
    for (Panel* panel : std::initializer_list<Panel*>{settings, pause}) {
      world.FinishBuilding(panel->gameObject());
      panel->Init();
    }
    Step();
  }
  // The opener is static state of the hub, so one installed by a test must not stay there for the
  // next test.
  ~SwitchScreens() { MasterControl::SetUrlOpener(nullptr); }

  // Asks for visibility through all parents, so an "On" object inside a closed panel does not
  // count as shown. The panel has to be set up first.
  static bool Shown(const Component* panel, const std::string& path) {
    Transform* t = panel->transform()->Find(path);
    return t && t->gameObject()->activeInHierarchy();
  }
  // Steps one frame after the click, so the effects are in place when the test looks. A missing
  // button gives false without a step.
  bool Click(const Component* panel, const std::string& path) {
    Button* button = ButtonOf(panel, path);
    if (!button) return false;
    const bool clicked = button->Click();
    Step();
    return clicked;
  }
  // Joins only the warnings, one to a line, so an empty result means there were none, whatever
  // else was logged.
  static std::string Warnings() {
    std::string out;
    for (const LogLine& line : Log::Lines())
      if (line.severity == LogSeverity::Warning) out += line.text + "\n";
    return out;
  }

  SettingPanel* settings = nullptr;
  PausePanel* pause = nullptr;
};

// A switch is found by its row's name in the panel and by its key in the stored preferences. The
// two differ, as with "VibrationRow" and "Vibration".
struct Switch {
  const char* row;
  const char* key;
};
constexpr Switch kSwitches[] = {
    {"SoundRow", "SoundOn"}, {"MusicRow", "MusicOn"}, {"VibrationRow", "Vibration"}};

TEST(SettingPanel, EverySwitchOfBothPanelsIsStoredAndShownAtTheClick) {
  SwitchScreens s;
  s.settings->SetUp();
  s.Step();
  // The panels share the stored keys. Each switch is turned off and on again, so the pause panel
  // also finds all three on when its turn comes.
  for (SwitchPanel* panel : std::initializer_list<SwitchPanel*>{s.settings, s.pause}) {
    if (panel == s.pause) s.pause->SetUp();
    s.Step();
    for (const Switch& sw : kSwitches) {
      SCOPED_TRACE(std::string(panel->TypeName()) + " " + sw.row);
      const std::string toggle = std::string("Frame/") + sw.row + "/Toggle";
      EXPECT_TRUE(SwitchScreens::Shown(panel, toggle + "/On")) << "on at the first launch";
      ASSERT_TRUE(s.Click(panel, toggle));
      // The fallback of -1 is neither state of a switch, so a click that stored nothing cannot
      // pass for an off.
      EXPECT_EQ(PlayerPrefs::GetInt(sw.key, -1), 0);
      EXPECT_TRUE(SwitchScreens::Shown(panel, toggle + "/Off"));
      EXPECT_FALSE(SwitchScreens::Shown(panel, toggle + "/On"));
      ASSERT_TRUE(s.Click(panel, toggle));
      EXPECT_EQ(PlayerPrefs::GetInt(sw.key, -1), 1);
      EXPECT_TRUE(SwitchScreens::Shown(panel, toggle + "/On"));
    }
  }
  EXPECT_TRUE(s.settings->isSFXEnabled);
}

TEST(SettingPanel, LowGraphicsHalvesTheDrawnPixelsAtOnceAndTellsItsListeners) {
  SwitchScreens s;
  int changes = 0;
  // The listener is static and refers to a local counter, so it is taken away again at the end of
  // the test.
  SettingPanel::onChangedListener = [&changes] { ++changes; };
  s.settings->SetUp();
  s.Step();
  EXPECT_TRUE(SwitchScreens::Shown(s.settings, "Frame/LowGraphicsRow/Toggle/Off"));
  ASSERT_TRUE(s.Click(s.settings, "Frame/LowGraphicsRow/Toggle"));
  // This switch works the other way round from the three above: it starts off, and turning it on
  // stores 1 and halves the render scale.
  EXPECT_EQ(PlayerPrefs::GetInt("LowSettings", -1), 1);
  EXPECT_TRUE(s.settings->isLowSettings);
  EXPECT_EQ(Screen::renderScale(), 0.5f);
  EXPECT_TRUE(SwitchScreens::Shown(s.settings, "Frame/LowGraphicsRow/Toggle/On"));
  // Called directly instead of through the button. It is the second change, which makes the
  // listener's count 2.
  EXPECT_TRUE(s.settings->LowSettingsToggle()) << "answers true when the full picture is back";
  EXPECT_EQ(Screen::renderScale(), 1.0f);
  EXPECT_EQ(changes, 2);
  SettingPanel::onChangedListener = nullptr;
}

TEST(PlayerSwitches, ADamagedStoredSwitchReadsAsItsDefaultNamesWhatItHeldAndIsRepaired) {
  struct Case {
    const char* what;
    std::function<void()> store;
    const char* described;
  };
  // Each case stores something other than a 0 or 1 integer. Even the float 1.0 is refused, because
  // the type has to fit as well as the number.
  const Case cases[] = {
      {"text", [] { PlayerPrefs::SetString("SoundOn", "yes"); }, "the text \"yes\""},
      {"float", [] { PlayerPrefs::SetFloat("SoundOn", 1.0f); }, "the float 1.0"},
      {"seven", [] { PlayerPrefs::SetInt("SoundOn", 7); }, "the int 7"},
      {"negative", [] { PlayerPrefs::SetInt("SoundOn", -1); }, "the int -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reading a damaged switch repairs it, so each case needs a new store to start from damage
    // again.
    PlayerPrefs::UseFreshMemoryStore();
    Log::ClearMemory();
    c.store();
    EXPECT_TRUE(PlayerSwitches::IsOn(PlayerSwitches::kSound, true));
    const std::string warnings = SwitchScreens::Warnings();
    EXPECT_NE(warnings.find("\"SoundOn\""), std::string::npos) << warnings;
    EXPECT_NE(warnings.find(c.described), std::string::npos) << warnings;
    // Looks at the raw entry, because the repair must change the stored type as well as the value:
    // the text or float is replaced by the integer 1.
    const std::optional<StoreValue> stored = PlayerPrefs::Store().Find("SoundOn");
    ASSERT_TRUE(stored);
    EXPECT_EQ(TypeOf(*stored), StoreValueType::Int);
    EXPECT_EQ(PlayerPrefs::GetInt("SoundOn", -1), 1);
  }
  PlayerPrefs::UseFreshMemoryStore();
  Log::ClearMemory();
  PlayerPrefs::SetString("LowSettings", "on");
  // The repair writes the default the caller passed, so with a default of false the entry becomes
  // 0.
  EXPECT_FALSE(PlayerSwitches::IsOn(PlayerSwitches::kLowSettings, false));
  EXPECT_EQ(PlayerPrefs::GetInt("LowSettings", -1), 0);
  Log::ClearMemory();
  // A valid 0 wins over the default of true and causes no warning.
  PlayerPrefs::SetInt("MusicOn", 0);
  EXPECT_FALSE(PlayerSwitches::IsOn(PlayerSwitches::kMusic, true));
  EXPECT_EQ(SwitchScreens::Warnings(), "") << "a good value says nothing";
}

TEST(SettingPanel, OpensWithADamagedSwitchShownAsItsDefault) {
  SwitchScreens s;
  Log::ClearMemory();
  // A text sits where the switch keeps an integer, so the panel shows the default, on.
  PlayerPrefs::SetString("Vibration", "");
  s.settings->SetUp();
  s.Step();
  EXPECT_TRUE(SwitchScreens::Shown(s.settings, "Frame/VibrationRow/Toggle/On"));
  EXPECT_NE(SwitchScreens::Warnings().find("\"Vibration\""), std::string::npos);
  // The click starts from the repaired state, on, and therefore stores 0.
  ASSERT_TRUE(s.Click(s.settings, "Frame/VibrationRow/Toggle"));
  EXPECT_EQ(PlayerPrefs::GetInt("Vibration", -1), 0);
}

TEST(SettingPanel, ShowsTheStoredLanguagesCodeAndTheDefaultOneForACodeWithoutAFlag) {
  SwitchScreens s;
  PlayerPrefs::SetString("Language", "vi");
  s.settings->SetUp();
  // Checked without stepping a frame: SetUp fills in the code, in capitals, and the flag at once.
  EXPECT_EQ(s.settings->langText->text, "VI");
  EXPECT_EQ(s.settings->flagImg->sprite, "flags/vi");
  s.settings->Close();
  s.FinishClosing();
  Log::ClearMemory();
  // There is no flag for this code, so the panel falls back to English for both the text and the
  // flag, and the warning names the code that was stored.
  PlayerPrefs::SetString("Language", "xx");
  s.pause->SetUp();
  EXPECT_EQ(s.pause->langText->text, "EN");
  EXPECT_EQ(s.pause->flagImg->sprite, "flags/en");
  EXPECT_NE(SwitchScreens::Warnings().find("\"xx\""), std::string::npos);
}

TEST(SettingLinks, TheShippedFileNamesNoHostAndABadAddressIsLeftOutWithAMessage) {
  const SettingLinks shipped = SettingLinks::Load();
  EXPECT_TRUE(shipped.problems.empty());
  // The four links are joined, so a single comparison covers them all.
  EXPECT_EQ(shipped.storePage + shipped.fanPage + shipped.shareLink + shipped.feedbackPage, "");
  EXPECT_EQ(shipped.RatePage("com.tovarin.game"), "") << "no store page, no rate link";

  // One good address stands beside three that fail in different ways: a scheme that is not for the
  // web, a number instead of a text, and a space inside the address. A bad one is dropped without
  // spoiling the others.
  const SettingLinks links =
      SettingLinks::FromJson({{"storePage", "http://127.0.0.1:8/details"},
                              {"fanPage", "ftp://127.0.0.1/page"},
                              {"shareLink", 3},
                              {"feedbackPage", "https://127.0.0.1/write to us"}},
                             "links.json");
  // The rate link is the store page with the package name added as the id in its query.
  EXPECT_EQ(links.RatePage("com.tovarin.game"), "http://127.0.0.1:8/details?id=com.tovarin.game");
  EXPECT_EQ(links.fanPage, "");
  EXPECT_EQ(links.shareLink, "");
  EXPECT_EQ(links.feedbackPage, "");
  // The problems keep the order of the fields, which is why they can be checked by index.
  ASSERT_EQ(links.problems.size(), 3u);
  EXPECT_NE(links.problems[0].find("\"fanPage\" has the scheme 'ftp'"), std::string::npos)
      << links.problems[0];
  EXPECT_NE(links.problems[1].find("\"shareLink\" is not a text"), std::string::npos);
  EXPECT_NE(links.problems[2].find("\"feedbackPage\" contains a space"), std::string::npos);
  // A file whose root is not an object is reported once, not once for each link.
  EXPECT_EQ(SettingLinks::FromJson(nlohmann::json::array(), "links.json").problems.size(), 1u);
}

TEST(SettingPanel, ALinkOpensThroughTheHubAndAMissingOneSaysItIsComing) {
  SwitchScreens s;
  GameObject* hubObject = s.world.CreateForBuilding("MasterControl", nullptr);
  hubObject->AddComponent<MasterControl>();
  s.world.FinishBuilding(hubObject);
  RecordingUrlOpener opener;
  MasterControl::SetUrlOpener(&opener);
  // The links are set on the panel itself, so the test does not depend on the settings file. Only
  // these two are given.
  s.settings->links.storePage = "http://127.0.0.1:8/details";
  s.settings->links.fanPage = "https://127.0.0.1:8/maker";
  s.settings->SetUp();
  s.Step();
  ASSERT_TRUE(s.Click(s.settings, "Frame/RateButton"));
  ASSERT_TRUE(s.Click(s.settings, "Frame/FanpageButton"));
  EXPECT_EQ(opener.Opened(),
            (std::vector<std::string>{"http://127.0.0.1:8/details?id=com.tovarin.game",
                                      "https://127.0.0.1:8/maker"}));
  EXPECT_FALSE(Screens::Open(s.message));
  ASSERT_TRUE(s.Click(s.settings, "Frame/ShareButton"));
  EXPECT_TRUE(Screens::Open(s.message)) << "no share page in this build";
  // The share button added no address to the two opened before; the player got the message
  // instead.
  EXPECT_EQ(opener.Opened().size(), 2u);
}

TEST(SettingPanel, OpeningStopsTapsAndTheHudsBackClosingGivesThemBack) {
  SwitchScreens s;
  // Both are set to true first, so that the change made by opening the panel can be seen.
  s.game->canTap = true;
  s.hud->canBack = true;
  s.settings->SetUp();
  EXPECT_TRUE(Screens::Open(s.settings));
  EXPECT_FALSE(s.game->canTap);
  EXPECT_FALSE(s.hud->canBack);
  ASSERT_TRUE(s.Click(s.settings, "Frame/CloseButton"));
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.settings));
  // Closing gives back both permissions that opening took away.
  EXPECT_TRUE(s.game->canTap);
  EXPECT_TRUE(s.hud->canBack);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(PausePanel, HoldsGameTimeStillUntilItResumes) {
  SwitchScreens s;
  s.game->canTap = true;
  s.pause->SetUp();
  EXPECT_TRUE(Screens::Open(s.pause));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FALSE(s.game->canTap);
  // With the scale at 0, the sixteen frames of the next second add nothing to game time, so the
  // two readings can be compared exactly.
  const double frozen = s.world.time();
  s.StepSeconds(1.0f);
  EXPECT_EQ(s.world.time(), frozen);
  ASSERT_TRUE(s.Click(s.pause, "Frame/ResumeButton"));
  // Time and taps return with the click itself, before the closing clip has run to its end.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(s.game->canTap);
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.pause)) << "the closing clip runs on real time";
  EXPECT_GT(s.world.time(), frozen);
}

TEST(PausePanel, TheBackKeyClosesItAndTheRunGoesOn) {
  SwitchScreens s;
  s.game->canTap = true;
  s.pause->SetUp();
  const double frozen = s.world.time();
  // The key's lock after the opening counts real time, as the pause stops game time.
  s.StepSeconds(1.0f + Screens::kFrame);
  // The wait before this is a second and one frame more, 17 frames in all, so the key is past its
  // lock. Had the lock counted game time, it would never have run out here.
  s.PressBack();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(s.game->canTap);
  // The panel leaves the back stack with the key press, not when its clip ends, so a further press
  // cannot reach it again.
  EXPECT_EQ(s.back->stackSize(), 0u);
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.pause));
  EXPECT_GT(s.world.time(), frozen);
}

TEST(PausePanel, LevelSelectAndShopSayTheyAreComingAndTheRunStaysPaused) {
  for (const char* button : {"Frame/SelectLevelButton", "Frame/ShopButton"}) {
    SCOPED_TRACE(button);
    // Each button gets a fresh scene, so a message opened by the first cannot answer for the
    // second.
    SwitchScreens s;
    s.pause->SetUp();
    s.Step();
    ASSERT_TRUE(s.Click(s.pause, button));
    EXPECT_TRUE(Screens::Open(s.message));
    EXPECT_TRUE(Screens::Open(s.pause));
    // The message lies over the pause without ending it, so game time must still stand still.
    EXPECT_EQ(Time::timeScale(), 0.0f);
  }
}

TEST(PausePanel, LevelSelectInAChallengeOnlyClosesThePause) {
  SwitchScreens s;
  // The mode makes the difference from the test before: there the same button opens the message
  // and keeps the pause, while in this mode it closes the pause and game time runs again.
  s.game->currentMode = GameMode::Mode2;
  s.pause->SetUp();
  s.Step();
  ASSERT_TRUE(s.Click(s.pause, "Frame/SelectLevelButton"));
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.pause));
  EXPECT_FALSE(Screens::Open(s.message));
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace tov::test
