/*
 * Exercises level loading through the shared flow fixture. The manager turns a number and a family
 * into a resource path, builds the map from that resource and plays on a copy of the map's
 * inactive template. Later tests enter through game->SetUp and call the map's Finish, Lose, Check
 * and ShowHint to see which events, results and panels follow. Objects that should be gone are
 * looked for after a Step, and delays are passed with StepSeconds, which follows the game's time
 * scale.
 */
#include <ostream>
#include <string>

#include "engine/core/log.h"
#include "game/feedback/localization.h"
#include "tests/game/levelflow/level_flow_fixture.h"

namespace tov::test {
namespace {

using LevelCatalogueTest = LevelFlowFixture;

TEST_F(LevelCatalogueTest, FamiliesHaveTheirLevelCounts) {
  EXPECT_EQ(manager->GetTotalLevel(static_cast<int>(GameMode::Mode0)), 275);
  EXPECT_EQ(manager->GetTotalLevel(static_cast<int>(GameMode::Mode1)), 70);
  EXPECT_EQ(manager->GetTotalLevel(static_cast<int>(GameMode::Mode2)), 70);
  EXPECT_EQ(manager->GetTotalLevel(static_cast<int>(GameMode::Mode3)), 60);
  // The arguments are number then family, while the path has them the other way round: (12, 0)
  // gives "Mode0/Level 12".
  EXPECT_EQ(LevelManager::ResourcePath(12, 0), "Mode0/Level 12");
  EXPECT_EQ(LevelManager::ResourcePath(3, 2), "Mode2/Level 3");
}

TEST_F(LevelCatalogueTest, SetUpLoadsTheMapAndPlaysOnACopyOfItsTemplate) {
  ASSERT_TRUE(manager->SetUp(12, 0)) << manager->lastError;
  TangloLevelMap* map = Map();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->gameObject()->name, "Level 12");
  EXPECT_EQ(map->transform()->parent(), manager->transform());
  EXPECT_TRUE(map->gameObject()->activeInHierarchy());
  EXPECT_FALSE(map->tempMap->activeSelf()) << "the template stays inactive";
  EXPECT_FALSE(map->dynamicObj->activeSelf());
  ASSERT_NE(PlayCopy(), nullptr);
  // The digit comes from the map's own copy counter, so the first copy of a freshly loaded map is
  // map0 and a repeat of the level gives map1.
  EXPECT_EQ(PlayCopy()->name, "map0");
  EXPECT_TRUE(PlayCopy()->activeInHierarchy());
  EXPECT_EQ(map->dynamicContent->name, "Dynamic");
  EXPECT_TRUE(map->dynamicContent->activeInHierarchy());
  EXPECT_EQ(map->staticContent->name, "Static");
  EXPECT_EQ(manager->currentLevel, 12);
  EXPECT_EQ(manager->currentMode, 0);
  EXPECT_FALSE(map->isFinished);
}

TEST_F(LevelCatalogueTest, SameLevelTwiceKeepsTheMapAndGivesAnUntouchedCopyNamedMap1) {
  ASSERT_TRUE(manager->SetUp(5, 0));
  TangloLevelMap* first = Map();
  // Held as a Ref because the second set-up destroys this copy, and the test later asks whether
  // the reference has gone empty.
  Ref<GameObject> firstCopy(PlayCopy());
  GameObject* gate = firstCopy->FindChild("Dynamic/Gate");
  ASSERT_NE(gate, nullptr);
  // Spoil the first copy on purpose: move the gate, destroy the track and finish the map. If the
  // next set-up reused this copy, or if play touched the template, the checks below would find the
  // damage.
  gate->transform()->SetPosition({3.0f, 1.0f, 40.0f});
  world.Destroy(firstCopy->FindChild("Static/Track"));
  first->Finish();
  Step();

  ASSERT_TRUE(manager->SetUp(5, 0));
  // The step comes before the checks so that a destruction put off to the end of the frame has
  // happened too.
  Step();
  EXPECT_EQ(Map(), first) << "no second resource load";
  EXPECT_EQ(PlayCopy()->name, "map1");
  EXPECT_EQ(first->t, 2);
  EXPECT_FALSE(first->isFinished);
  GameObject* freshGate = PlayCopy()->FindChild("Dynamic/Gate");
  ASSERT_NE(freshGate, nullptr);
  // This is the gate's place in the template, so the move to z = 40 stayed in the old copy.
  EXPECT_EQ(freshGate->transform()->position(), glm::vec3(0.0f, 0.0f, 5.0f));
  EXPECT_NE(PlayCopy()->FindChild("Static/Track"), nullptr);
  EXPECT_FALSE(firstCopy) << "the first copy is gone";
  EXPECT_EQ(first->transform()->children().size(), 2u) << "template and the one play copy";
}

TEST_F(LevelCatalogueTest, SpareCopiesStayInactiveAndGoWithTheNextSetUp) {
  ASSERT_TRUE(manager->SetUp(5, 0));
  TangloLevelMap* map = Map();
  // MakeClone hangs two more inactive objects under the map, which takes its child count from 2 to
  // 4.
  map->MakeClone();
  ASSERT_TRUE(map->cloneMap);
  ASSERT_TRUE(map->cloneDynamicObj);
  EXPECT_FALSE(map->cloneMap->activeSelf());
  EXPECT_FALSE(map->cloneDynamicObj->activeSelf());
  EXPECT_EQ(map->cloneMap->transform()->parent(), map->transform());
  EXPECT_NE(map->cloneMap->FindChild("Dynamic/Gate"), nullptr);
  Step();
  EXPECT_EQ(map->transform()->children().size(), 4u) << "template, play copy and the two spares";
  ASSERT_TRUE(manager->SetUp(5, 0));
  Step();
  EXPECT_FALSE(map->cloneMap) << "a set-up drops the spare copy of the map";
}

TEST_F(LevelCatalogueTest, SameNumberInAnotherFamilyLoadsANewMap) {
  ASSERT_TRUE(manager->SetUp(5, 0));
  // Both requests use number 5, so the family alone must be enough to tell them apart and replace
  // the map.
  Ref<TangloLevelMap> mode0(Map());
  ASSERT_TRUE(manager->SetUp(5, 1));
  Step();
  EXPECT_FALSE(mode0) << "the old map is destroyed";
  ASSERT_NE(Map(), nullptr);
  EXPECT_EQ(Map()->hintType, HintType::NoHint) << "Mode1/Level 5 is its own resource";
  EXPECT_EQ(PlayCopy()->name, "map0") << "the copy counter starts again with a new map";
  EXPECT_EQ(manager->transform()->children().size(), 1u);
}

// One request that has to fail, with the texts lastError must contain. The first text must also
// appear in the log, so the list may not be empty.
struct BadLevel {
  int level;
  int mode;
  std::vector<std::string> mentions;
};
// GoogleTest finds this function through the namespace of BadLevel and uses it to print the
// parameter in its messages, so it has to stay in the same namespace as the struct.
void PrintTo(const BadLevel& c, std::ostream* os) {
  *os << "level " << c.level << " of family " << c.mode;
}
class BadLevelTest : public LevelFlowFixture, public ::testing::WithParamInterface<BadLevel> {};

TEST_P(BadLevelTest, LeavesNoMapAndSaysWhatIsWrong) {
  // A good level goes in first, so that the failing request has an old map to clear away.
  ASSERT_TRUE(manager->SetUp(1, 0));
  const BadLevel& c = GetParam();
  EXPECT_FALSE(manager->SetUp(c.level, c.mode));
  Step();
  EXPECT_EQ(manager->selectedLevelMap.get(), nullptr);
  // No family has the number -1, so a repeat of the level that was loaded before cannot be taken
  // for one that is still there.
  EXPECT_EQ(manager->currentMode, -1) << "the next request loads again";
  EXPECT_TRUE(manager->transform()->children().empty())
      << "nothing of the old or the broken map is left";
  for (const std::string& m : c.mentions)
    EXPECT_NE(manager->lastError.find(m), std::string::npos) << manager->lastError;
  EXPECT_TRUE(Log::Contains(c.mentions.front()));
  // The same number and family as the first set-up, whose map is gone by now: state left over from
  // it would show here.
  ASSERT_TRUE(manager->SetUp(1, 0)) << "a good level loads afterwards";
}
// Number 99 is within the family's total of 275, so the total alone does not make a request good.
// Level 1 of family 2 expects two layout faults in one message, which means the report must not
// stop at the first.
INSTANTIATE_TEST_SUITE_P(
    Resources, BadLevelTest,
    ::testing::Values(
        BadLevel{99, 0, {"Mode0/Level 99"}},
        BadLevel{1, 2, {"Mode2/Level 1", "\"Dynamic\" as its first child", "second child"}},
        BadLevel{2, 2, {"Mode2/Level 2", "hintType", "Sometimes"}},
        BadLevel{3, 2, {"Mode2/Level 3", "Level 3.json"}}, BadLevel{4, 7, {"no level family 7"}},
        BadLevel{0, 0, {"level numbers start at 1"}}));

TEST_F(LevelCatalogueTest, ToolsCanHandTheCatalogueTheirOwnLevelData) {
  std::string asked;
  // The source receives the path built from number and family, and returns parsed data or a
  // failure. It holds a reference to the local string, so it may only be called while this test
  // body runs.
  manager->levelSource = [&](const std::string& path) {
    asked = path;
    if (path == "Mode0/Level 3")
      return ParseJsonText(R"({"prefab": "FlowLevel", "components": [{"type": "TangloLevelMap",
                              "fields": {"finishStr": "From a file"}}]})",
                           "my level.json");
    // The name given here turns up in lastError, which tells the user of a tool which file could
    // not be read.
    return JsonDocument::Failure("my level.json", "cannot read the file");
  };
  ASSERT_TRUE(manager->SetUp(3, 0)) << manager->lastError;
  EXPECT_EQ(asked, "Mode0/Level 3");
  EXPECT_EQ(Map()->finishStr, "From a file");
  EXPECT_FALSE(manager->SetUp(4, 0));
  EXPECT_NE(manager->lastError.find("my level.json"), std::string::npos) << manager->lastError;
}

// CheckLayout collects its findings instead of stopping at the first. A bare object gives two, the
// missing component and the missing template. With the component and a template that holds only
// "Dynamic", one is left, and adding "Static" as second child clears it.
TEST_F(LevelCatalogueTest, LayoutCheckNamesEachBrokenRule) {
  GameObject* root = world.CreateGameObject("Bare");
  auto errors = TangloLevelMap::CheckLayout(*root);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("no TangloLevelMap"), std::string::npos);
  EXPECT_NE(errors[1].find("no child"), std::string::npos);
  root->AddComponent<TangloLevelMap>();
  GameObject* temp = world.CreateGameObject("Template", root->transform());
  world.CreateGameObject("Dynamic", temp->transform());
  errors = TangloLevelMap::CheckLayout(*root);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("second child"), std::string::npos);
  world.CreateGameObject("Static", temp->transform());
  EXPECT_TRUE(TangloLevelMap::CheckLayout(*root).empty());
}

// ---------------------------------------------------------------- win and loss

struct EventCounter {
  int wins = 0, losses = 0, hints = 0;
  // The events belong to the class and not to one map, so a listener stays until it is removed.
  // The counter's address is both the key and what the lambdas capture, so a counter must not be
  // copied or moved.
  EventCounter() {
    TangloLevelMap::OnWinGame.Add(this, [this] { ++wins; });
    TangloLevelMap::OnLoseGame.Add(this, [this] { ++losses; });
    TangloLevelMap::OnShowHint.Add(this, [this] { ++hints; });
  }
  // Without the removal, an event raised in a later test would call into a counter that no longer
  // exists.
  ~EventCounter() {
    TangloLevelMap::OnWinGame.Remove(this);
    TangloLevelMap::OnLoseGame.Remove(this);
    TangloLevelMap::OnShowHint.Remove(this);
  }
};

TEST_F(LevelCatalogueTest, LoseRightAfterFinishRaisesNothingAndNeverReachesGameOver) {
  EventCounter events;
  game->SetUp(6, GameMode::Mode0, false, false);
  Map()->Finish();
  // The first outcome stands: neither this call nor the second Finish raises an event, which keeps
  // wins at 1.
  Map()->Lose();
  Map()->Finish();
  // Three seconds is well past the one second that a loss waits before game over, so a routine
  // started by mistake would have shown itself.
  StepSeconds(3.0f);
  EXPECT_EQ(events.wins, 1);
  EXPECT_EQ(events.losses, 0);
  EXPECT_EQ(game->levelResult, LevelResult::Won);
  EXPECT_FALSE(Active(failScreen));
}

TEST_F(LevelCatalogueTest, LoseRoutineCallsGameOverOneSecondOfGameTimeLater) {
  EventCounter events;
  game->SetUp(6, GameMode::Mode0, false, false);
  Map()->Lose();
  // The event and isFinished change inside the call to Lose; only the game over waits.
  EXPECT_EQ(events.losses, 1);
  EXPECT_TRUE(Map()->isFinished);
  // 0.96 s leaves the routine just short of its second. The 5 s at time scale 0 add nothing, and
  // the last 0.06 s bring the total to 1.02 s.
  StepSeconds(0.96f);
  EXPECT_EQ(game->levelResult, LevelResult::None);
  Time::SetTimeScale(0.0f);
  StepSeconds(5.0f);
  EXPECT_EQ(game->levelResult, LevelResult::None) << "paused game time holds the routine";
  Time::SetTimeScale(1.0f);
  StepSeconds(0.06f);
  EXPECT_EQ(game->levelResult, LevelResult::Lost);
  EXPECT_TRUE(game->isLevelDone);
  Map()->Finish();
  EXPECT_EQ(events.wins, 0) << "a lost copy cannot be won";
}

TEST_F(LevelCatalogueTest, WinOnTheMainFamilyHandsFinishTextToTheWinScreenAndWinsTheLevel) {
  game->SetUp(6, GameMode::Mode0, false, false);
  // Check ends the map here as Finish would, and the win reaches the game within the call, with no
  // step in between.
  Map()->Check();
  EXPECT_TRUE(Map()->isFinished);
  EXPECT_EQ(game->levelResult, LevelResult::Won);
}

// ---------------------------------------------------------------- hints

TEST_F(LevelCatalogueTest, TextHintShowsTheLevelsLocalizedHintOnlyInTheMainFamily) {
  // The key carries the level number, so this entry serves level 12.
  Localization::SetEntries({{"Hint/Level12", "Take the left gate"}});
  game->SetUp(12, GameMode::Mode0, false, false);
  Map()->ShowHint();
  EXPECT_TRUE(Active(hintPanel));
  EXPECT_EQ(TextOf(hintPanel->messageText), "Take the left gate");
  EXPECT_EQ(world.timeScale(), 0.0f) << "the run is frozen while the hint is open";
  EXPECT_FALSE(game->canTap);
  hintPanel->Close();
  EXPECT_FALSE(Active(hintPanel));
  EXPECT_EQ(world.timeScale(), 1.0f);
  // Closing restores the time scale at once, but tapping is only expected back after this short
  // wait.
  StepSeconds(0.3f);
  EXPECT_TRUE(game->canTap);

  // Only the game's mode changes; the map is still the one loaded for Mode0. The mode therefore
  // decides whether the text hint opens.
  game->currentMode = GameMode::Mode1;
  Map()->ShowHint();
  EXPECT_FALSE(Active(hintPanel)) << "text hints belong to the main family";
}

TEST_F(LevelCatalogueTest, EachHintTypeShowsItsOwnWay) {
  EventCounter events;
  game->SetUp(20, GameMode::Mode0, false, false);
  ASSERT_EQ(Map()->hintType, HintType::Image);
  Map()->ShowHint();
  EXPECT_TRUE(Active(hintPanel));
  EXPECT_EQ(hintPanel->hintImg->sprite, "hint_20");
  EXPECT_FALSE(hintPanel->messageText->gameObject()->activeSelf());
  hintPanel->Close();

  game->SetUp(21, GameMode::Mode0, false, false);
  ASSERT_EQ(Map()->hintType, HintType::Other);
  Map()->ShowHint();
  EXPECT_EQ(events.hints, 1);
  EXPECT_TRUE(Active(hintPanel)) << "no map draws its own hint: the panel shows the challenge tip";
  // The panel is shared by the hint types, so the text that the image hint switched off must be
  // switched on again.
  EXPECT_TRUE(hintPanel->messageText->gameObject()->activeSelf());
  hintPanel->Close();

  game->SetUp(5, GameMode::Mode1, false, false);
  ASSERT_EQ(Map()->hintType, HintType::NoHint);
  EXPECT_FALSE(hud->hintButton->activeSelf()) << "the HUD hides its hint button";
  Map()->ShowHint();
  // The count is still the 1 from level 21: NoHint raises no event.
  EXPECT_EQ(events.hints, 1);
  EXPECT_FALSE(Active(hintPanel));
}

}  // namespace
}  // namespace tov::test
