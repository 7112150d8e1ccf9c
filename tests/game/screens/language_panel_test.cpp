/*
 * Runs the language panel against the real localization and preference store, from device
 * detection at start-up to picking a row and closing. A scene is built for a test or a table case,
 * and taps go through the rows' own buttons. A tap is then followed into the stored "Language"
 * key, the current language, the row colours, the title and the logged events. Detection depends
 * on order, because whichever side looks first uses up the single "FirstLang" chance.
 */
#include "game/screens/language_panel.h"

#include <gtest/gtest.h>

#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/feedback/localization.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/back_button_controller.h"
#include "game/screens/language_panel_view.h"
#include "game/screens/panel_manager.h"
#include "game/services/fire_base_manager.h"

namespace tov {
namespace {

// A sixteenth of a second is exact in binary, so frames add up without rounding: 8 frames are
// exactly 0.5 s.
constexpr float kFrame = 1.0f / 16.0f;

// The game's vocabularies, a level play controller, the analytics manager
// and the language panel under a panel manager. The stored values are set
// before the panel is built, as they would be at start-up.
struct LanguageScene {
  // With no locale the device is left alone. Otherwise componentDetects chooses who looks first:
  // Start lets the language component detect before the panel exists, while UseDevice only hands
  // over the device and leaves "FirstLang" for the panel to use up.
  explicit LanguageScene(const char* deviceLocale = nullptr, bool componentDetects = true) {
    if (deviceLocale) {
      device.SetLocale(deviceLocale);
      if (componentDetects)
        Localization::Start(device);
      else
        Localization::UseDevice(device);
    }
    GameObject* flow = world.CreateForBuilding("GameController", nullptr);
    game = flow->AddComponent<GameController>();
    game->gameInfo.source = "built-in defaults";
    analytics = flow->AddComponent<FireBaseManager>();
    GameObject* back = world.CreateForBuilding("Back", nullptr);
    back->AddComponent<BackButtonController>();
    GameObject* canvas = world.CreateForBuilding("Canvas", nullptr);
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    GameObject* panels = world.CreateForBuilding("Panels", canvas->transform());
    panels->AddComponent<RectTransform>()->StretchToParent();
    panel = BuildLanguagePanel(world, panels->transform());
    panels->AddComponent<PanelManager>();
    // Only the three roots are finished by hand. The panel manager and the language panel hang
    // below the canvas, and both must be in place before it is finished.
    world.FinishBuilding(flow);
    world.FinishBuilding(back);
    world.FinishBuilding(canvas);
    world.StepFrames(1, kFrame);
  }

  // Uses at(), so a code without a row, such as "cn", throws instead of quietly adding an empty
  // entry.
  Text* Label(const std::string& code) const { return panel->dict.at(code).get(); }
  // The highlight is judged by the label's colour alone, which is what the player sees.
  bool Picked(const std::string& code) const { return Label(code)->color == panel->pickC; }
  int PickedRows() const {
    int n = 0;
    for (const auto& [code, label] : panel->dict) n += Picked(code);
    return n;
  }
  // Rows are found by an object name equal to the language code. A missing row ends only this
  // helper, before the null pointer is used; the calling test carries on.
  void Tap(const std::string& code) {
    Transform* row = panel->transform()->Find("Frame/Rows/" + code);
    ASSERT_NE(row, nullptr) << code;
    EXPECT_TRUE(row->gameObject()->GetComponent<Button>()->Click());
  }

  // Declared before the world and so destroyed after it, which keeps the device alive while the
  // world's objects are torn down.
  FixedDeviceInfo device;
  World world;
  GameController* game = nullptr;
  FireBaseManager* analytics = nullptr;
  LanguagePanel* panel = nullptr;
};

// The stored values and the current language outlive a scene, so both are reset before and after
// each test. Otherwise a language picked in one test would be the starting language of the next.
class LanguagePanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ClearMemory();
    PlayerPrefs::UseFreshMemoryStore();
    Localization::Reset();
  }
  void TearDown() override {
    Localization::Reset();
    PlayerPrefs::UseFreshMemoryStore();
  }
};

TEST_F(LanguagePanelTest, TheRowsAreTheFourteenLanguagesInOrder) {
  LanguageScene s;
  ASSERT_EQ(LanguagePanel::Instance.get(), s.panel);
  const auto languages = Localization::Languages();
  ASSERT_EQ(languages.size(), 14u);
  ASSERT_EQ(s.panel->texts.size(), 14u);
  ASSERT_EQ(s.panel->dict.size(), 14u);
  for (size_t i = 0; i < languages.size(); ++i) {
    Text* label = s.panel->texts[i].get();
    ASSERT_NE(label, nullptr) << i;
    EXPECT_EQ(label->text, languages[i].name);
    // Compares pointers, not texts: the ordered list and the lookup by code must lead to the same
    // label object.
    EXPECT_EQ(s.Label(std::string(languages[i].code)), label);
    // Its row shows the language's own flag.
    Transform* flag =
        s.panel->transform()->Find("Frame/Rows/" + std::string(languages[i].code) + "/Flag");
    ASSERT_NE(flag, nullptr) << languages[i].code;
    EXPECT_EQ(flag->gameObject()->GetComponent<tov::Image>()->sprite,
              "flags/" + std::string(languages[i].code));
  }
  // The loop compares the panel with the table it is filled from and would pass if a name changed
  // in both. These two spellings are therefore pinned literally.
  EXPECT_EQ(s.panel->texts[3]->text, "Espano");
  EXPECT_EQ(s.panel->texts[10]->text, "Turkey");
}

// Both detections run only while "FirstLang" is 0; the language component's
// runs first at start-up, so the panel's longer list matters only when the
// panel is set up before it.
TEST_F(LanguagePanelTest, TheFirstLaunchTakesTheDevicesLanguageOnce) {
  // One launch on a given device. For example, fr_FR with the component first uses up "FirstLang"
  // without a match, so the panel gets no turn although it knows French, and the game stays in
  // English with nothing stored.
  struct Case {
    const char* locale;
    bool componentDetects;
    const char* stored;  // null: "Language" stays unset
    const char* current;
    const char* play;  // "/Common/PlayText" in the language shown
  };
  const Case cases[] = {
      {"fr_FR.UTF-8", true, nullptr, "en", "Play"},  // no French in the component's list
      {"vi_VN.UTF-8", true, "vi", "vi", "Chơi"},
      {"zh_CN.UTF-8", true, "cn", "cn", "开始游戏"},
      {"zh_TW.UTF-8", true, "cn", "cn", "开始游戏"},
      {"ja_JP.UTF-8", true, "jp", "jp", "プレイ"},
      {"de_DE.UTF-8", true, "gm", "gm", "Spielen"},
      {"tr_TR.UTF-8", true, nullptr, "en", "Play"},
      {"C", true, nullptr, "en", "Play"},
      // The panel first: its list has French, Turkish, Arabic, Portuguese
      // and Indonesian, and no Chinese.
      {"fr_FR.UTF-8", false, "fr", "fr", "Jouer"},
      {"ar_EG.UTF-8", false, "ar", "ar", "العب"},
      {"pt_BR.UTF-8", false, "pt", "pt", "Jogar"},
      {"zh_CN.UTF-8", false, nullptr, "en", "Play"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + (c.componentDetects ? " (component)" : " (panel)"));
    // The previous case left "FirstLang" at 1, which would stop detection here, so each case
    // starts from an empty store.
    PlayerPrefs::UseFreshMemoryStore();
    Localization::Reset();
    LanguageScene s(c.locale, c.componentDetects);
    // Set even when no language matched, so a failed detection is not repeated at the next launch.
    EXPECT_EQ(PlayerPrefs::GetInt("FirstLang"), 1);
    // Checks the key itself, to tell falling back to English from having stored "en".
    EXPECT_EQ(PlayerPrefs::HasKey("Language"), c.stored != nullptr);
    if (c.stored) {
      EXPECT_EQ(PlayerPrefs::GetString("Language"), c.stored);
    }
    EXPECT_EQ(Localization::CurrentLanguage(), c.current);
    EXPECT_EQ(Localization::Get("/Common/PlayText"), c.play);
    // The panel is not opened in this test, so its highlight is refreshed by hand before the rows
    // are counted.
    s.panel->UpdateSelected();
    // A Chinese device has no row to light up.
    EXPECT_EQ(s.PickedRows(), std::string(c.current) == "cn" ? 0 : 1);
  }
}

TEST_F(LanguagePanelTest, PickingARowSwitchesAtOnceAndKeepsThePanelOpen) {
  LanguageScene s;
  int switches = 0;
  Localization::AddLanguageChangedListener([&] { ++switches; });
  // Starts from true so that the false below proves that opening the panel took the taps away.
  s.game->canTap = true;
  s.panel->SetUp(false);
  s.world.StepFrames(4, kFrame);
  EXPECT_TRUE(s.panel->gameObject()->activeSelf());
  EXPECT_FALSE(s.game->canTap);
  EXPECT_TRUE(s.Picked("en"));
  EXPECT_EQ(s.panel->titleText->text, "Language");

  s.Tap("ru");
  // No frame is stepped since the tap, so the store, the language, the listener, the colours and
  // the title must all have changed within the click itself.
  EXPECT_EQ(PlayerPrefs::GetString("Language"), "ru");
  EXPECT_EQ(Localization::CurrentLanguage(), "ru");
  EXPECT_EQ(switches, 1);
  EXPECT_TRUE(s.Picked("ru"));
  EXPECT_EQ(s.Label("en")->color, s.panel->defC);
  EXPECT_EQ(s.PickedRows(), 1);
  EXPECT_EQ(s.panel->titleText->text, "Язык");
  // Waits as long as after the close button below; a panel that had started to close would be gone
  // by now.
  s.world.StepFrames(8, kFrame);
  EXPECT_TRUE(s.panel->gameObject()->activeSelf());

  s.Tap("ar");
  EXPECT_EQ(s.panel->titleText->text, "اللغة");
  EXPECT_EQ(s.panel->titleText->font, "NotoSansArabic");
  // The opening is logged once and each tap adds its code, in order. The starting language logs no
  // switch.
  EXPECT_EQ(s.analytics->loggedEvents,
            (std::vector<std::string>{"Panel_LanguageOpen", "Panel_LanguageSwitch_ru",
                                      "Panel_LanguageSwitch_ar"}));

  Transform* close = s.panel->transform()->Find("Frame/CloseButton");
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(close->gameObject()->GetComponent<Button>()->Click());
  s.world.StepFrames(8, kFrame);
  EXPECT_FALSE(s.panel->gameObject()->activeSelf());
  EXPECT_TRUE(s.game->canTap);
  EXPECT_EQ(PlayerPrefs::GetString("Language"), "ar");
}

TEST_F(LanguagePanelTest, APanelGoneWithItsSceneIsLeftOutOfLaterSwitches) {
  // Never opened, so the panel never woke and gets no OnDestroy.
  { LanguageScene s; }
  // The scene is already destroyed, so the switch has to pass over its panel and still change the
  // texts.
  Localization::SwitchLanguage("kr");
  EXPECT_EQ(Localization::Get("/Language/LangugeText"), "언어");
  EXPECT_EQ(LanguagePanel::Instance.get(), nullptr);
}

// SetUp(true) marks the panel as part of the first run and skips the "Panel_LanguageOpen" event
// that SetUp(false) logs.
TEST_F(LanguagePanelTest, TheFirstRunFlowLogsNoOpening) {
  LanguageScene s;
  s.panel->SetUp(true);
  EXPECT_TRUE(s.panel->first);
  EXPECT_TRUE(s.analytics->loggedEvents.empty());
}

}  // namespace
}  // namespace tov
