// The drive runner on a small screen: a menu of buttons, a message box and
// the back key, played through the world's input as a player would.
#include "frontend/drive_runner.h"

#include <gtest/gtest.h>

#include "engine/core/app_clock.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/pref_info.h"
#include "game/screens/back_button_controller.h"
#include "game/screens/panel_manager.h"
#include "game/screens/panel_views.h"

namespace tov::frontend {
namespace {

// Opens the message box `delay` game seconds after Open().
class OpensLater : public Component {
 public:
  // Set by SmallScreen once the message box is built, and needed before the first Open() comes
  // due.
  MessagePanel* panel = nullptr;
  // Game time at which the box opens; a negative value means nothing is scheduled. Update() puts
  // it back to -1 before opening, so one Open() shows the box once.
  float due = -1.0f;
  // A second call before the box has opened replaces the earlier moment, as there is a single due
  // time.
  void Open(float delay) { due = static_cast<float>(gameObject()->world().time()) + delay; }
  void Update() override {
    // Fires on the first frame at or past the due time, so the box can show slightly later than
    // asked. The frame count in the until test allows for this.
    if (due >= 0.0f && gameObject()->world().time() >= due) {
      due = -1.0f;
      panel->SetUp("Hello", "MESSAGE", false);
    }
  }
};

// Adds up the sideways movement of one finger.
class FingerMeter : public Component {
 public:
  // Touches with another fingerId are left out, so the sum holds the runner's drag movement alone.
  int finger = DriveRunner::kDragFinger;
  // In screen pixels, not reference pixels, and negative for a movement to the left.
  float dx = 0.0f;
  bool ended = false;
  void Update() override {
    for (const Touch& t : gameObject()->world().GetSystem<InputState>()->touches())
      if (t.fingerId == finger) {
        dx += t.deltaPosition.x;
        // Latched, so a test can still see that the finger was lifted after later frames no longer
        // report the touch.
        ended = ended || t.phase == TouchPhase::Ended;
      }
  }
};

// Notes the wall clock at every pause and resume.
class PauseLog : public Component {
 public:
  std::vector<std::string> seen;
  // Reads AppClock inside the callback, so a clock moved between pause and resume leaves two
  // different times in the log.
  void OnApplicationPause(bool paused) override {
    seen.push_back(std::string(paused ? "pause " : "resume ") + FormatGeneral(AppClock::Now()));
  }
};

// A world with a menu, a message box and a runner that drives them. The runner's hooks hold this
// object's address and that of its clock, so a SmallScreen has to stay where it was constructed.
// World and clock are declared before the runner and so outlive it.
struct SmallScreen {
  World world;
  ManualClock clock;
  DriveRunner runner;
  MessagePanel* message = nullptr;
  GameObject* curtain = nullptr;  // a full-screen cover that is no panel
  OpensLater* opener = nullptr;
  FingerMeter* meter = nullptr;
  PauseLog* pauses = nullptr;
  int plays = 0;

  // The default size equals the reference resolution, so one reference pixel is one screen pixel
  // unless a test passes another size.
  explicit SmallScreen(glm::ivec2 size = {1080, 1920})
      : runner(DriveHooks{[this]() -> World& { return world; }, nullptr, nullptr, &clock}) {
    // Starts from an empty store in memory, so values saved by one test do not reach the next.
    PlayerPrefs::UseFreshMemoryStore();
    world.GetSystem<ScreenState>()->SetResolution(size.x, size.y);
    GameObject* canvas = world.CreateForBuilding("Canvas", nullptr);
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    GameObject* menu = Stretched("Menu", canvas->transform());
    // Reference pixels, origin bottom left: Play's centre is at (540, 1920 - 1400).
    AddButton("Play", menu, {540, 520})->onClick.AddListener([this] { ++plays; });
    // With frames of 0.02 s, half a second puts the box about 25 frames after the tap.
    AddButton("Open", menu, {540, 800})->onClick.AddListener([this] { opener->Open(0.5f); });
    // Shop, Secret and Blocked each fail a tap for a different reason: not interactable, hidden,
    // and covered by something else.
    AddButton("Shop", menu, {540, 1000})->interactable = false;
    AddButton("Secret", menu, {540, 1200})->gameObject()->SetActive(false);
    AddButton("Blocked", menu, {200, 1500});
    // A later sibling lies above an earlier one, so this 300 x 300 image hides the whole 300 x 120
    // button at the same centre.
    Rect("Cover", menu, {200, 1500}, {300, 300})->AddComponent<Image>();
    // Two buttons share the name Same under different parents, so only a path can tell them apart.
    GameObject* left = Stretched("Left", menu->transform());
    GameObject* right = Stretched("Right", menu->transform());
    AddButton("Same", left, {200, 200});
    AddButton("Same", right, {880, 200});
    // Comes after Menu under the canvas, which puts the message box above the menu buttons.
    GameObject* panels = Stretched("Panels", canvas->transform());
    message = BuildMessagePanel(world, panels->transform());
    panels->AddComponent<PanelManager>();
    // The last child of the canvas, so once active it lies over the menu and the panels alike. It
    // stays off until a test needs it.
    curtain = Stretched("Curtain", canvas->transform());
    curtain->AddComponent<Image>();
    curtain->SetActive(false);
    opener = canvas->AddComponent<OpensLater>();
    opener->panel = message;
    meter = canvas->AddComponent<FingerMeter>();
    pauses = canvas->AddComponent<PauseLog>();
    world.FinishBuilding(canvas);
    GameObject* back = world.CreateGameObject("Back");
    back->AddComponent<BackButtonController>();
    // Settles the screen by stepping the world directly, not through the runner, so
    // runner.frames() is still 0 when a test begins.
    world.StepFrames(2, DriveRunner::kFrame);
  }

  GameObject* Stretched(const char* name, Transform* parent) {
    GameObject* go = world.CreateForBuilding(name, parent);
    go->AddComponent<RectTransform>()->StretchToParent();
    return go;
  }
  // Both anchors sit on the parent's lower left corner, so the position counts up and right from
  // there and sizeDelta is the size itself.
  GameObject* Rect(const char* name, GameObject* parent, glm::vec2 centre, glm::vec2 size) {
    GameObject* go = world.CreateForBuilding(name, parent->transform());
    auto* rect = go->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
    rect->sizeDelta = size;
    rect->anchoredPosition = centre;
    return go;
  }
  Button* AddButton(const char* name, GameObject* parent, glm::vec2 centre) {
    GameObject* go = Rect(name, parent, centre, {300, 120});
    go->AddComponent<Image>();
    return go->AddComponent<Button>();
  }

  // Returns an empty string on success and the runner's error otherwise. A line that does not
  // parse also fails the test, so a typing slip in a test is not taken for a refusal by the
  // runner.
  std::string Run(const std::string& line) {
    std::string error;
    const auto c = DriveScriptParser::ParseLine(line, error);
    EXPECT_TRUE(c) << error;
    return c ? runner.Execute(*c) : error;
  }
};

TEST(DriveRunner, GameSecondsAreWholeFixedSteps) {
  const std::pair<double, int> cases[] = {{0.0, 0},     {0.01, 1},        {0.02, 1},
                                          {0.1, 5},     {0.3, 15},        {3.0, 150},
                                          {20.0, 1000}, {3600.0, 180000}, {0.03, 2}};
  for (auto [seconds, frames] : cases) EXPECT_EQ(FramesFor(seconds), frames) << seconds;
}

TEST(DriveRunner, TapsAButtonByNameOrPathThroughTheEventSystem) {
  SmallScreen s;
  EXPECT_EQ(s.Run("tap Play"), "");
  EXPECT_EQ(s.Run("tap Menu/Play"), "");
  EXPECT_EQ(s.Run("tap Canvas/Menu/Play"), "");
  EXPECT_EQ(s.Run("tap /Canvas/Menu/Play"), "");
  // The count rises in Play's own click listener, so it shows that the four spellings each caused
  // a click, not just that a name was found.
  EXPECT_EQ(s.plays, 4);
  // The last part of the path is enough as long as it fits a single visible button.
  EXPECT_EQ(s.Run("tap Left/Same"), "");
  EXPECT_EQ(s.runner.frames(), 5 * 2) << "a tap is a press and a release";
}

// The expected texts are beginnings of the message, so most cases leave out the list that follows.
// The last case shows that a piece of a name, 'lay' for 'Play', does not match.
TEST(DriveRunner, ATapOnNoVisibleButtonSaysWhyAndListsTheVisibleOnes) {
  SmallScreen s;
  const std::pair<const char*, const char*> cases[] = {
      {"tap Nope",
       "no visible button 'Nope'; visible buttons: Play Open Canvas/Menu/Left/Same "
       "Canvas/Menu/Right/Same"},
      {"tap Shop", "no visible button 'Shop' ('Canvas/Menu/Shop' is not interactable); visible"},
      {"tap Secret", "no visible button 'Secret' ('Canvas/Menu/Secret' is hidden); visible"},
      {"tap Blocked",
       "no visible button 'Blocked' ('Canvas/Menu/Blocked' is covered by 'Canvas/Menu/Cover')"},
      {"tap Same",
       "several visible buttons are called 'Same' (name one by its path): Canvas/Menu/Left/Same "
       "Canvas/Menu/Right/Same"},
      {"tap lay", "no visible button 'lay'"},
  };
  // One screen serves all the cases, since a refused tap leaves the game where it was.
  for (auto [line, message] : cases) {
    const std::string error = s.Run(line);
    // rfind with position 0 looks at the start of the text alone, which makes this a prefix test.
    EXPECT_EQ(error.rfind(message, 0), 0u) << line << " -> " << error;
  }
  EXPECT_EQ(s.plays, 0);
  EXPECT_EQ(s.runner.frames(), 0) << "a refused tap plays no frame";
}

TEST(DriveRunner, UntilWaitsForThePanelAndGivesUpOnTime) {
  SmallScreen s;
  EXPECT_EQ(s.Run("expect none"), "");
  ASSERT_EQ(s.Run("tap Open"), "");
  // Taken after the tap, whose frames already count towards the box's half second. That is why the
  // later check accepts 25 frames give or take 2.
  const long long opened = s.runner.frames();
  EXPECT_EQ(s.Run("until MessagePanel 0.3"),
            "MessagePanel is not on top after 0.3 s (the top is none)");
  EXPECT_EQ(s.runner.frames() - opened, 15) << "it gave up after exactly 0.3 s";
  // 15 of about 25 frames have passed, so some 10 more are enough and most of the 1 s limit goes
  // unused.
  EXPECT_EQ(s.Run("until MessagePanel 1"), "");
  EXPECT_NEAR(s.runner.frames() - opened, 25, 2) << "it stops as soon as the panel shows";
  EXPECT_EQ(s.Run("expect MessagePanel"), "");
  EXPECT_EQ(s.Run("expect Home"), "expected Home on top, the top is MessagePanel");
  // The box's dim covers the menu.
  EXPECT_EQ(s.Run("tap Play")
                .rfind("no visible button 'Play' ('Canvas/Menu/Play' is covered by "
                       "'Canvas/Panels/MessagePanel/Dim'); visible buttons: OkButton",
                       0),
            0u);
  // The back key is locked for a second after the box opened.
  EXPECT_EQ(s.Run("key back"), "");
  EXPECT_EQ(s.Run("expect MessagePanel"), "");
  // Lets the lock run out, so that the same key closes the box this time.
  EXPECT_EQ(s.Run("wait 1"), "");
  EXPECT_EQ(s.Run("key back"), "");
  // The word none stands for an empty top, so until can also wait for a panel to go away.
  EXPECT_EQ(s.Run("until none 1"), "");
  EXPECT_EQ(s.Run("tap Open"), "");
  EXPECT_EQ(s.Run("until MessagePanel 1"), "");
  EXPECT_EQ(s.Run("tap OkButton"), "");
  EXPECT_EQ(s.Run("until none 1"), "");
}

TEST(DriveRunner, ACoverOverTheWholeScreenLeavesNothingOnTop) {
  SmallScreen s;
  ASSERT_EQ(s.Run("tap Open"), "");
  ASSERT_EQ(s.Run("until MessagePanel 1"), "") << "the box's own dim is part of the box";
  s.curtain->SetActive(true);
  // 0.02 s is exactly one frame, played so that the change to the curtain is in effect before the
  // check.
  EXPECT_EQ(s.Run("wait 0.02"), "");
  // The message box is still open here; it no longer counts as the top because the curtain hides
  // the whole screen.
  EXPECT_EQ(s.Run("expect none"), "");
  EXPECT_EQ(s.Run("tap OkButton")
                .rfind("no visible button 'OkButton' ('Canvas/Panels/MessagePanel/"
                       "Frame/OkButton' is covered by 'Canvas/Curtain')",
                       0),
            0u);
  // Pulls the curtain's upper edge down by 100, which leaves a free strip along the top of the
  // screen.
  s.curtain->GetComponent<RectTransform>()->SetOffsetMax({0.0f, -100.0f});
  EXPECT_EQ(s.Run("wait 0.02"), "");
  EXPECT_EQ(s.Run("expect MessagePanel"), "") << "a cover that leaves a strip free is no cover";
}

TEST(DriveRunner, TapAtAndDragUseReferencePixelsOnAnyScreen) {
  SmallScreen s({540, 960});  // half the reference resolution
  // 1400 from the top is 1920 - 1400 = 520 from the bottom, where Play sits. On this half-size
  // screen that is the pixel (270, 260) from the lower left.
  EXPECT_EQ(s.Run("tap-at 540 1400"), "");
  EXPECT_EQ(s.plays, 1) << "Play's centre, counted from the top";
  EXPECT_EQ(s.Run("tap-at 540 520"), "");
  EXPECT_EQ(s.plays, 1) << "the same height counted from the bottom is empty";
  EXPECT_EQ(s.Run("drag -300"), "");
  EXPECT_FLOAT_EQ(s.meter->dx, -150.0f) << "300 reference pixels are 150 screen pixels";
  EXPECT_TRUE(s.meter->ended);
}

TEST(DriveRunner, TheClockMovesWhileTheGameIsAwayAndTheReportReadsTheStore) {
  SmallScreen s;
  auto owned = std::make_unique<ManualClock>(*DateTime::FromFields(2026, 12, 24, 18, 0, 0));
  ManualClock& clock = *owned;
  // AppClock takes ownership, so the reference above and the runner below may be used only until
  // AppClock::Set(nullptr).
  AppClock::Set(std::move(owned));
  // A second runner on the same world, holding the clock that AppClock reads. The screen's own
  // clock is not installed there, so moving it would not show in the pause log.
  DriveRunner runner(DriveHooks{[&s]() -> World& { return s.world; }, nullptr, nullptr, &clock});
  std::string error;
  ASSERT_EQ(runner.Execute(*DriveScriptParser::ParseLine("clock +1d2h", error)), "");
  EXPECT_EQ(s.pauses->seen,
            (std::vector<std::string>{"pause 2026-12-24 18:00:00", "resume 2026-12-25 20:00:00"}));
  EXPECT_EQ(runner.frames(), 0) << "no game time passes";
  AppClock::Set(nullptr);
  s.clock.Set(*DateTime::FromFields(2026, 12, 24, 18, 0, 0));
  EXPECT_EQ(s.Run("clock +1d2h"), "");
  EXPECT_EQ(FormatGeneral(s.clock.Now()), "2026-12-25 20:00:00");
  // A step may also go backwards: 20:00:00 less 90 s is 19:58:30.
  EXPECT_EQ(s.Run("clock -90s"), "");
  EXPECT_EQ(FormatGeneral(s.clock.Now()), "2026-12-25 19:58:30");
  EXPECT_EQ(s.Run("clock 2027-01-01T09:15:00"), "");
  EXPECT_EQ(FormatGeneral(s.clock.Now()), "2027-01-01 09:15:00");

  // Each value is different, so a report that mixed up two fields would fail below.
  PrefInfo::SetCoin(120);
  PrefInfo::SetGem(3);
  PrefInfo::SetHint(2);
  PrefInfo::SetHeart(4);
  PrefInfo::SetTotalUnlockedLevel(7, GameMode::Mode0);
  const DriveScript script = DriveScriptParser::Parse("wait 0.1\n# then\ntap Nope\ntap Play\n");
  std::vector<std::string> lines;
  // The callback gets one JSON line per command that was carried out, the failed one included.
  EXPECT_FALSE(s.runner.Run(script, [&](const std::string& l) { lines.push_back(l); }));
  ASSERT_EQ(lines.size(), 2u) << "the first failure ends the drive";
  EXPECT_EQ(s.plays, 0);
  const auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["line"], 1);
  EXPECT_EQ(first["command"], "wait 0.1");
  EXPECT_DOUBLE_EQ(first["t"].get<double>(), 0.1);
  EXPECT_EQ(first["top"], "none");
  EXPECT_EQ(first["coins"], 120);
  EXPECT_EQ(first["gems"], 3);
  EXPECT_EQ(first["hints"], 2);
  EXPECT_EQ(first["hearts"], 4);
  EXPECT_EQ(first["level"], 7);
  EXPECT_EQ(first["ok"], true);
  // A report line carries either ok or error, and the two checks on the second line show the
  // reverse case.
  EXPECT_FALSE(first.contains("error"));
  const auto second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(second["line"], 3);
  EXPECT_FALSE(second.contains("ok"));
  EXPECT_EQ(second["error"].get<std::string>().rfind("no visible button 'Nope'", 0), 0u);
}

}  // namespace
}  // namespace tov::frontend
