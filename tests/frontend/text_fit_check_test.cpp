// Every text on the game's screens fits its box in every language, and the
// check finds a text that does not: too wide on one line, too tall once
// wrapped, or with characters no font has.
#include "frontend/text_fit_check.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/ui/ui.h"
#include "game/feedback/localization_check.h"
#include "platform/text/text_system.h"

namespace tov::frontend {
namespace {

TEST(TextFitCheck, EveryScreenTextFitsInEveryLanguage) {
  TextFitReport report;
  std::string error;
  ASSERT_TRUE(CheckGameTextFit(ShippedLanguageCodes(), {1080, 1920}, report, error)) << error;
  // An empty report would pass the loop below without a single failure, so the floor of 100 shows
  // that the check really reached the screens.
  EXPECT_GE(report.texts, 100) << "the screens' texts were found";
  // Each overflow is a failure of its own, so one run lists them all instead of stopping at the
  // first.
  for (const TextFitOverflow& o : report.overflows) ADD_FAILURE() << Describe(o);
}

// Builds a vocabulary in memory from key and text pairs. The key is stored twice, as the map's key
// and inside the entry, and the entry's last field stays empty.
Vocabulary Language(const std::string& code, const std::string& font,
                    std::map<std::string, std::string> texts) {
  Vocabulary v;
  v.code = code;
  v.font = font;
  for (auto& [key, text] : texts) v.texts[key] = LocalizedEntry{key, text, ""};
  return v;
}

// Lays out four labels by hand and checks them against three small vocabularies. The labels carry
// the English texts, which tie them to their keys; the gm and xx texts under the same keys are
// then the ones that do not fit.
TEST(TextFitCheck, ReportsWhatOverflowsWithTheRoomItNeeds) {
  World world;
  world.GetSystem<ScreenState>()->SetResolution(1080, 1920);
  GameObject* root = world.CreateGameObject("Canvas");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>();
  // The size given here is the room the report is measured against: 200 wide for the play label
  // and 120 high for the message. With wrap off a long text runs out sideways, with wrap on it
  // runs out downwards.
  const auto add = [&](const char* name, glm::vec2 size, const char* text, bool wrap) {
    GameObject* go = world.CreateGameObject(name, root->transform());
    go->AddComponent<RectTransform>()->sizeDelta = size;
    Text* t = go->AddComponent<Text>();
    t->fontSize = 40;
    t->wrap = wrap;
    t->text = text;
    return t;
  };
  add("PlayLabel", {200, 60}, "Play", false);
  add("LevelLabel", {200, 60}, "Level 12", false);
  add("Message", {300, 120}, "Short", true);
  add("Name", {200, 60}, "Player6270", false);  // no vocabulary text: not checked

  std::map<std::string, Vocabulary> vocabularies;
  vocabularies.emplace("en", Language("en", "NotoSans",
                                      {{"Common/PlayText", "Play"},
                                       {"Common/LevelText", "Level"},
                                       {"Common/Msg", "Short"}}));
  // Two of the three texts are too long on purpose, one for each direction. "Stufe" fits, so the
  // level label adds nothing to the overflows.
  vocabularies.emplace("gm",
                       Language("gm", "NotoSans",
                                {{"Common/PlayText", "Jetzt sofort weiterspielen und gewinnen"},
                                 {"Common/LevelText", "Stufe"},
                                 {"Common/Msg",
                                  "Ein sehr langer Hinweis, der in diesem kleinen Kasten "
                                  "auf viele Zeilen umbricht und unten herausragt"}}));
  // The play text is two characters outside the fonts, which gives the count of 2 below. The other
  // two texts are short enough to fit.
  vocabularies.emplace("xx", Language("xx", "NotoSans",
                                      {{"Common/PlayText", "\U0001F99C\U0001F99C"},
                                       {"Common/LevelText", "Lv"},
                                       {"Common/Msg", "Ok"}}));
  TextSystem text;
  const TextFitReport report = CheckTextFit(world, vocabularies, text);
  EXPECT_EQ(report.texts, 3);
  // Asserted rather than expected, because the lines below index into the list. The play label
  // comes first with gm at 0 and xx at 1, then the message with gm at 2; the map sorts its codes,
  // whatever order they were added in.
  ASSERT_EQ(report.overflows.size(), 3u);
  // Text by text, each in the vocabularies' order.
  const TextFitOverflow& wide = report.overflows[0];
  EXPECT_EQ(wide.language, "gm");
  EXPECT_EQ(wide.key, "Common/PlayText");
  EXPECT_FALSE(wide.height);
  EXPECT_GT(wide.needed, wide.available);
  EXPECT_FLOAT_EQ(wide.available, 200.0f);
  // The label asks for size 40 and is reported at 24, still wider than its 200.
  EXPECT_FLOAT_EQ(wide.fontSize, 24.0f) << "shrunk to its floor first";
  EXPECT_EQ(wide.object, "Canvas/PlayLabel");
  const TextFitOverflow& tall = report.overflows[2];
  EXPECT_EQ(tall.key, "Common/Msg");
  EXPECT_TRUE(tall.height);
  EXPECT_FLOAT_EQ(tall.available, 120.0f);
  const TextFitOverflow& boxes = report.overflows[1];
  EXPECT_EQ(boxes.language, "xx");
  EXPECT_EQ(boxes.missingGlyphs, 2);
  EXPECT_NE(Describe(boxes).find("character(s) no font has"), std::string::npos);
  // Searching backwards from position 0 can match at the start alone, so this tests how the
  // description begins.
  EXPECT_EQ(Describe(wide).rfind("gm Common/PlayText: needs ", 0), 0u) << Describe(wide);
}

}  // namespace
}  // namespace tov::frontend
