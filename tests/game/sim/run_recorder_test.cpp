#include "game/sim/run_recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/world.h"
#include "engine/store/open_store.h"
#include "engine/store/player_prefs.h"
#include "game/levelflow/game_controller.h"
#include "game/run/character_pooling.h"
#include "game/run/player_controller.h"
#include "game/sim/level_session.h"
#include "tests/game/sim/mini_level.h"

namespace tov::sim {
namespace {

using test::MiniLevel;
using test::ScratchDir;

// A small level played with nobody at the controls, its events recorded; the
// test may reach into the run between frames.
class RecordedRun {
 public:
  static constexpr float kFrame = 0.02f;

  explicit RecordedRun(const MiniLevel& level) {
    PlayerPrefs::SetStore(OpenStore(":memory:"));
    std::string error;
    if (!session_.Open(world_, GameMode::Mode0, 1, dir_.Write(level.ToJson()).string(), error)) {
      ADD_FAILURE() << error;
      return;
    }
    recorder_ = std::make_unique<RunRecorder>(world_, log_);
    world_.StepFrames(15, kFrame);  // the crowd settles, as before a real first tap
    recorder_->Attach(session_.playCopy());
    GameController* game = session_.game();
    started_ = game && game->StartRun();
    EXPECT_TRUE(started_);
  }

  PlayerController* crowd() const { return session_.crowd(); }

  // Steps until `done` holds or the level has a result, at most `seconds`.
  void PlayUntil(const std::function<bool()>& done, double seconds = 60) {
    GameController* game = session_.game();
    while (started_ && !done() && game->levelResult == LevelResult::None &&
           recorder_->Now() < seconds)
      world_.Step(kFrame);
  }
  void PlayToTheEnd() {
    PlayUntil([] { return false; });
  }

  std::vector<nlohmann::ordered_json> OfType(const std::string& type) const {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& e : log_.events())
      if (e["type"] == type) out.push_back(e);
    return out;
  }

 private:
  ScratchDir dir_;
  World world_;
  RunEventLog log_;
  LevelSession session_;
  std::unique_ptr<RunRecorder> recorder_;
  bool started_ = false;
};

MiniLevel OneGate(int members, const std::string& op, int value) {
  MiniLevel level;
  level.members = members;
  level.gates.push_back({12.0f, op, value, op, value, 0.0f});
  return level;
}

// The gate's `before` is the crowd it was applied to, so a gate that did not
// do what its label says shows it.
TEST(RunRecorder, AGateThatCouldNotAddShowsTheCrowdUnchanged) {
  RecordedRun run(OneGate(4, "add", 5));
  // Nothing to make members from: the gate's new members cannot come.
  CharacterPooling* pool = CharacterPooling::Instance();
  ASSERT_NE(pool, nullptr);
  pool->characterTemp.Reset();
  pool->listChars.clear();
  run.PlayUntil([&] { return !run.OfType("gate").empty(); });
  const auto gates = run.OfType("gate");
  ASSERT_EQ(gates.size(), 1u);
  EXPECT_EQ(gates[0]["op"], "add");
  EXPECT_EQ(gates[0]["before"], 4);
  EXPECT_EQ(gates[0]["after"], 4);
}

// Every member the gate takes is its own event, with the crowd right after it.
TEST(RunRecorder, EachDeathCarriesTheCrowdRightAfterIt) {
  RecordedRun run(OneGate(6, "minus", 3));
  run.PlayToTheEnd();
  const auto gates = run.OfType("gate");
  ASSERT_EQ(gates.size(), 1u);
  EXPECT_EQ(gates[0]["before"], 6);
  EXPECT_EQ(gates[0]["after"], 3);
  const auto deaths = run.OfType("member_death");
  ASSERT_GE(deaths.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(deaths[i]["cause"], "gate") << deaths[i].dump();
    EXPECT_EQ(deaths[i]["by"], "Gate 1") << deaths[i].dump();
    EXPECT_EQ(deaths[i]["members"], 5 - i) << deaths[i].dump();
  }
}

// A death during a boss fight is the boss's only when its strike caused it.
TEST(RunRecorder, OnlyTheBossStrikeIsBlamedOnTheBoss) {
  MiniLevel level;
  level.members = 12;
  level.boss = true;
  level.bossHp = 60;
  RecordedRun run(level);
  run.PlayUntil([&] { return run.crowd()->isBossing; });
  ASSERT_TRUE(run.crowd()->isBossing);
  PlayerCharacter* member = run.crowd()->listCharacters.back().get();
  ASSERT_NE(member, nullptr);
  const int crowd = static_cast<int>(run.crowd()->listCharacters.size());
  member->Dead();  // told no cause
  run.PlayToTheEnd();
  const auto deaths = run.OfType("member_death");
  ASSERT_FALSE(deaths.empty());
  EXPECT_EQ(deaths[0]["cause"], "unknown");
  EXPECT_EQ(deaths[0]["members"], crowd - 1);
  // The strikes that followed are the boss's.
  ASSERT_GT(deaths.size(), 1u);
  for (size_t i = 1; i < deaths.size(); ++i) EXPECT_EQ(deaths[i]["cause"], "boss") << i;
}

}  // namespace
}  // namespace tov::sim
