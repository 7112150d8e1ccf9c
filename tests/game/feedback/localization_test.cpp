/*
 * Tests the text lookup from first use to language switch, on the small vocabularies of the test
 * folder. A lookup with no language loaded brings in English by itself; SwitchLanguage replaces
 * texts, font and sprites and then calls the listeners. A text is sought in the current language,
 * then in English, and then the caller's default is used, with each gap logged once. Localization,
 * the preferences, the content root and the log are all process-wide, so the fixture resets them
 * around each test.
 */
#include "game/feedback/localization.h"

#include <gtest/gtest.h>
#include <source_dir.h>

#include <filesystem>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/resources.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/text.h"

namespace tov {
namespace {

// tests/game/feedback/data/vocabularies holds a tiny English ("en"), a second
// language ("te") and broken files.
class LocalizationTest : public ::testing::Test {
 protected:
  // Loading waits for the first lookup or switch, so the content root has to be in place before a
  // test makes either.
  void SetUp() override {
    Log::ClearMemory();
    PlayerPrefs::UseFreshMemoryStore();
    Localization::Reset();
    Resources::SetContentRoot(std::filesystem::path(TOVARIN_SOURCE_DIR) /
                              "tests/game/feedback/data");
  }
  void TearDown() override {
    Resources::SetContentRoot({});
    // Drops the test vocabularies; otherwise a later test in this process would go on reading
    // them.
    Localization::Reset();
    PlayerPrefs::UseFreshMemoryStore();
  }
};

TEST_F(LocalizationTest, TheFirstLookupLoadsEnglish) {
  EXPECT_EQ(Localization::Get("/Common/OkText", "default"), "OK");
  EXPECT_EQ(Localization::CurrentLanguage(), "en");
  EXPECT_EQ(Localization::DefaultFont(), "NotoSans");
  EXPECT_EQ(Localization::Sprite("flag"), "flags/en");
}

TEST_F(LocalizationTest, KeysMatchWithOrWithoutSurroundingSlashes) {
  Localization::SwitchLanguage("te");  // its file writes the key as "/Common/LevelText/"
  // The slashes are trimmed on both sides, in the file's keys when they are loaded and in the key
  // asked for, so any mix of the two spellings meets.
  for (const char* key :
       {"/Common/LevelText", "Common/LevelText", "Common/LevelText/", "//Common/LevelText//"})
    EXPECT_EQ(Localization::Get(key), "Stage") << key;
  EXPECT_EQ(Localization::Get("/Common/MessageText"), "Two\nlines");
}

TEST_F(LocalizationTest, SwitchingAtRunTimeChangesTextsFontAndSpritesThenCallsTheListeners) {
  std::vector<std::string> seen;
  // The listener reads back through Get, so it records what a label would see: the new texts and
  // font must be in place before the listeners are called.
  const int id = Localization::AddLanguageChangedListener([&] {
    seen.push_back(Localization::Get("Common/OkText") + "/" + Localization::DefaultFont());
  });
  // A listener that removes itself while the listeners are being called.
  int once = 0;
  int selfRemoving = 0;
  // Captured by reference because the id is only known after the call returns; a copy would hold
  // the 0 from the line above. Removing an entry during the round of calls must neither disturb
  // the round nor skip the other listener.
  selfRemoving = Localization::AddLanguageChangedListener([&] {
    ++once;
    Localization::RemoveLanguageChangedListener(selfRemoving);
  });

  EXPECT_EQ(Localization::Get("Common/OkText"), "OK");
  Localization::SwitchLanguage("te");
  EXPECT_EQ(Localization::Get("Common/OkText"), "Okay-te");
  EXPECT_EQ(Localization::Sprite("flag"), "flags/te");
  EXPECT_EQ(Localization::CurrentLanguage(), "te");
  Localization::SwitchLanguage("en");
  Localization::RemoveLanguageChangedListener(id);
  Localization::SwitchLanguage("te");

  // The first lookup's load of English counts as a switch too.
  EXPECT_EQ(seen, (std::vector<std::string>{"OK/NotoSans", "Okay-te/TestSans", "OK/NotoSans"}));
  EXPECT_EQ(once, 1);
  EXPECT_EQ(Localization::Get("Common/OkText"), "Okay-te");
}

TEST_F(LocalizationTest, AWidgetTakesTheEntrysFontElseTheLanguagesFont) {
  Localization::SwitchLanguage("te");
  Text widget;
  EXPECT_EQ(Localization::Get(&widget, "Common/OkText"), "Okay-te");
  EXPECT_EQ(widget.font, "TestSans");
  EXPECT_EQ(Localization::Get(&widget, "/Common/MessageText"), "Two\nlines");
  EXPECT_EQ(widget.font, "TestSerif");
  EXPECT_EQ(Localization::Get(&widget, "Common/Missing", "fallback"), "fallback");
  // The font is written on a missing key too: the widget goes from the entry's own TestSerif back
  // to the language's TestSans, so a reused widget does not keep the font of its last text.
  EXPECT_EQ(widget.font, "TestSans");
  // A null widget is allowed and only skips the font.
  EXPECT_EQ(Localization::Get(nullptr, "Common/OkText"), "Okay-te");
}

TEST_F(LocalizationTest, AnUnreadableLanguageIsLoggedByFileAndShowsTheEnglishTexts) {
  struct Case {
    const char* code;
    const char* why;
  };
  const Case cases[] = {
      {"broken", "vocabularies/broken.json:5:"},  // the missing comma
      {"zz", "vocabularies/zz.json: no such file"},
      {"list", "vocabularies/list.json: not a vocabulary"},
      {"../te", "[../te] is not a language code"},
  };
  for (const Case& c : cases) {
    // Each case starts with nothing loaded and an empty log, so neither the texts nor the messages
    // of the case before can make this one pass.
    Localization::Reset();
    Log::ClearMemory();
    Localization::SwitchLanguage(c.code);
    EXPECT_TRUE(Log::Contains(c.why)) << c.code;
    EXPECT_TRUE(Log::Contains(std::string("Can not find language [") + c.code + "]")) << c.code;
    // The failed switch still leaves English to fall back on, and a key English lacks goes on to
    // the default.
    EXPECT_EQ(Localization::Get("Common/OkText", "default"), "OK") << c.code;
    EXPECT_EQ(Localization::Get("Common/NotThere", "default"), "default") << c.code;
  }
}

TEST_F(LocalizationTest, BadEntriesAreNamedAndSkippedAndTheRestIsKept) {
  // One bad entry costs only itself: OkText from the same file is still used.
  Localization::SwitchLanguage("mixed");
  EXPECT_TRUE(Log::Contains("vocabularies/mixed.json: key [Common/LevelText] needs a text"));
  EXPECT_TRUE(Log::Contains("vocabularies/mixed.json: key [Common/MessageText] needs a text"));
  EXPECT_TRUE(Log::Contains("Can not find font for language [mixed], use arial"));
  EXPECT_EQ(Localization::Get("Common/OkText"), "Fine");
  // The skipped entries fall back one by one: to English, else to the default.
  EXPECT_EQ(Localization::Get("Common/LevelText", "Level?"), "Level");
  EXPECT_EQ(Localization::Get("Common/MessageText", "Message?"), "Message?");
  EXPECT_EQ(Localization::DefaultFont(), "");
}

TEST_F(LocalizationTest, AKeyTheLanguageLacksShowsTheEnglishTextAndIsLoggedOnce) {
  Localization::SwitchLanguage("te");
  EXPECT_EQ(Localization::Get("/Common/PlayText", "default"), "Play");
  // The same key spelt without the slash. It must not log a second time, so the record of reported
  // gaps goes by the trimmed key.
  EXPECT_EQ(Localization::Get("Common/PlayText", "default"), "Play");
  EXPECT_EQ(Localization::Get("Common/OkText"), "Okay-te") << "its own texts stay";
  EXPECT_EQ(Log::Count("no text for key [Common/PlayText] in language [te] "
                       "(vocabularies/te.json); showing the English text"),
            1u);
  Text widget;
  EXPECT_EQ(Localization::Get(&widget, "Common/PlayText"), "Play");
  EXPECT_EQ(widget.font, "TestSans") << "the current language's font draws the English text";
}

TEST_F(LocalizationTest, AMissingKeyAnswersItsDefaultAndIsLoggedOncePerLanguage) {
  EXPECT_EQ(Localization::Get("/Common/Nope", "first"), "first");
  // What is remembered is that the key was reported, not the answer: a second lookup gets its own
  // default.
  EXPECT_EQ(Localization::Get("Common/Nope", "second"), "second");
  EXPECT_EQ(Log::Count("no text for key [Common/Nope] in language [en] (vocabularies/en.json)"),
            1u);
  Localization::SwitchLanguage("te");
  EXPECT_EQ(Localization::Get("Common/Nope"), "");
  // The record is kept per language, so the same key is reported anew for te.
  EXPECT_EQ(Log::Count("no text for key [Common/Nope] in language [te]"), 1u);
}

TEST_F(LocalizationTest, TheFirstLaunchPicksTheLanguageFromTheDeviceOnce) {
  struct Case {
    SystemLanguage device;
    const char* stored;  // null: "Language" stays unset
    const char* current;
  };
  // The codes are the game's own, such as gm for German and cn for Chinese, and must match what
  // the preferences store. A device language without a code stores nothing and plays in English.
  const Case cases[] = {
      {SystemLanguage::English, "en", "en"},
      {SystemLanguage::Vietnamese, "vi", "vi"},
      {SystemLanguage::German, "gm", "gm"},
      {SystemLanguage::ChineseTraditional, "cn", "cn"},
      // No French in the component's own list: the game starts in English.
      {SystemLanguage::French, nullptr, "en"},
      {SystemLanguage::Unknown, nullptr, "en"},
  };
  for (const Case& c : cases) {
    PlayerPrefs::UseFreshMemoryStore();
    Localization::Reset();
    Localization::Start(c.device);
    // Set for French and Unknown as well, so a device language without a match also uses up the
    // first launch.
    EXPECT_EQ(PlayerPrefs::GetInt("FirstLang"), 1) << c.current;
    EXPECT_EQ(PlayerPrefs::HasKey("Language"), c.stored != nullptr) << c.current;
    if (c.stored) {
      EXPECT_EQ(PlayerPrefs::GetString("Language"), c.stored);
    }
    EXPECT_EQ(Localization::CurrentLanguage(), c.current);
  }

  // Later launches keep the stored choice whatever the device says.
  PlayerPrefs::SetString("Language", "te");
  // Acts as a relaunch: the loaded state is dropped while the store stays, still with FirstLang =
  // 1 from the last case. That flag is what keeps Vietnamese from replacing te.
  Localization::Reset();
  Localization::Start(SystemLanguage::Vietnamese);
  EXPECT_EQ(PlayerPrefs::GetString("Language"), "te");
  EXPECT_EQ(Localization::Get("Common/OkText"), "Okay-te");
}

}  // namespace
}  // namespace tov
