/*
 * Checks when a label bound to a vocabulary key rewrites its text. A label refreshes each time its
 * object becomes active, and follows language switches only while it is active, so closed panels
 * cost nothing at a switch and catch up on opening. The fixture builds one closed panel with one
 * bound label; the tests switch languages and open or close the panel in differing order.
 */
#include "game/feedback/localized_label.h"

#include <gtest/gtest.h>
#include <source_dir.h>

#include <filesystem>

#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/text.h"
#include "game/feedback/localization.h"

namespace tov {
namespace {

// tests/game/feedback/data/vocabularies: English ("OK") and "te" ("Okay-te",
// font TestSans).
class LocalizedLabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::UseFreshMemoryStore();
    Localization::Reset();
    Resources::SetContentRoot(std::filesystem::path(TOVARIN_SOURCE_DIR) /
                              "tests/game/feedback/data");
    panel = world.CreateForBuilding("Panel", nullptr);
    panel->SetActive(false);  // built closed, as panels are
    GameObject* go = world.CreateForBuilding("Label", panel->transform());
    text = go->AddComponent<Text>();
    text->text = "OK";
    // The text is already set at this point; it is what the label falls back to when no vocabulary
    // has the key.
    label = LocalizedLabel::Bind(text, "/Common/OkText");
    world.FinishBuilding(panel);
  }
  void TearDown() override {
    Resources::SetContentRoot({});
    Localization::Reset();
    PlayerPrefs::UseFreshMemoryStore();
  }

  // Owns the objects the pointers below refer to. It is destroyed after TearDown, so the labels go
  // away when Localization has already been reset.
  World world;
  GameObject* panel = nullptr;
  Text* text = nullptr;
  LocalizedLabel* label = nullptr;
};

TEST_F(LocalizedLabelTest, ALanguagePickedWhileClosedShowsAtTheNextOpening) {
  EXPECT_EQ(text->text, "OK");
  Localization::SwitchLanguage("te");
  EXPECT_EQ(text->text, "OK") << "a closed panel does not listen";
  panel->SetActive(true);
  EXPECT_EQ(text->text, "Okay-te");
  EXPECT_EQ(text->font, "TestSans");
}

TEST_F(LocalizedLabelTest, ASwitchWhileOpenShowsAtOnceAndClosingStopsListening) {
  panel->SetActive(true);
  Localization::SwitchLanguage("te");
  EXPECT_EQ(text->text, "Okay-te");
  panel->SetActive(false);
  // A marker: a label still listening would overwrite it at the next switch.
  text->text = "changed by hand";
  Localization::SwitchLanguage("en");
  EXPECT_EQ(text->text, "changed by hand");
  panel->SetActive(true);
  // Opening fetches the text afresh, which also replaces what was set by hand.
  EXPECT_EQ(text->text, "OK");
}

TEST_F(LocalizedLabelTest, AKeyNoVocabularyHasShowsTheTextItWasBuiltWith) {
  GameObject* go = world.CreateForBuilding("Other", nullptr);
  Text* other = go->AddComponent<Text>();
  other->text = "Built in English";
  LocalizedLabel::Bind(other, "/Nowhere/Key");
  // This object was never closed, so its label is live and the switch below does reach it; the
  // text stays because neither te nor English has the key.
  world.FinishBuilding(go);
  Localization::SwitchLanguage("te");
  EXPECT_EQ(other->text, "Built in English");
}

}  // namespace
}  // namespace tov
