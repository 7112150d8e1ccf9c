// The run's effects follow what really happens in a level of the content.
#include "frontend/run_effects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_draw.h"
#include "engine/render/scene_renderer.h"
#include "engine/store/player_prefs.h"
#include "frontend/level_stage.h"
#include "frontend/run_looks.h"
#include "frontend/stage_dressing.h"
#include "game/levelflow/game_controller.h"
#include "game/run/boss_character.h"
#include "game/run/boss_hp_bar.h"
#include "game/run/bullet.h"
#include "game/run/gate.h"
#include "game/run/gate_option.h"
#include "game/run/player_controller.h"
#include "game/run/stair_obj.h"
#include "tests/support/counting_allocator.h"

namespace tov {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct PlayedLevel {
  World world;
  frontend::LevelStage stage;
  RunEffects* fx = nullptr;

  explicit PlayedLevel(int level) {
    PlayerPrefs::UseFreshMemoryStore();
    world.GetSystem<ScreenState>()->SetResolution(540, 960);
    std::string error;
    ok = stage.Open(world, GameMode::Mode0, level, "", error);
    EXPECT_TRUE(ok) << error;
    if (!ok) return;
    stage.Settle();
    ok = stage.Start();
    fx = world.GetSystem<RunEffects>();
  }
  void Frame() {
    stage.DriveBot();
    world.Step(kFrame);
  }
  bool ok = false;
};

int CountMeshes(const SceneDraw& d, render::MeshKind kind) {
  int n = 0;
  for (const render::MeshInstance& m : d.meshes) n += m.mesh == render::ToMeshId(kind);
  return n;
}

int ActiveBullets(World& world) {
  int n = 0;
  for (Bullet* b : world.FindObjectsOfType<Bullet>()) n += b->gameObject()->activeInHierarchy();
  return n;
}

// Level 20: three gates, then a boss that a crowd of 36 shoots down.
TEST(RunEffects, ShotsHitsDeathsAndGatesOfARealLevelMakeTheirEffects) {
  PlayedLevel run(20);
  ASSERT_TRUE(run.ok);
  ASSERT_NE(run.fx, nullptr);
  const void* storage = run.fx->speckStorage();
  bool sawTracers = false;
  for (int i = 0; i < 60 * 16 && run.stage.outcome() == frontend::LevelStage::Outcome::Playing;
       ++i) {
    run.Frame();
    const int flying = ActiveBullets(run.world);
    if (flying > 0 && !sawTracers) {
      SceneDraw d;
      run.fx->Draw(d);
      // One streak per bullet in flight.
      EXPECT_EQ(CountMeshes(d, render::MeshKind::Bullet), flying);
      sawTracers = true;
    }
  }
  const RunEffects::Counters& c = run.fx->counters();
  EXPECT_TRUE(sawTracers);
  EXPECT_GT(c.shots, 20u);
  EXPECT_GT(c.hits, 10u);
  EXPECT_GE(c.deaths, 1u);  // the boss
  EXPECT_EQ(c.pops, 3u);    // one per gate taken
  EXPECT_LE(run.fx->liveSpecks(), 2048u);
  EXPECT_EQ(run.fx->speckStorage(), storage);
}

TEST(RunEffects, WatchingASteadyRunAllocatesNothing) {
  PlayedLevel run(30);
  ASSERT_TRUE(run.ok);
  // Into the first fight, where shots, hits and deaths come every frame.
  for (int i = 0; i < 60 * 20 && run.fx->counters().shots == 0; ++i) run.Frame();
  for (int i = 0; i < 10; ++i) run.Frame();
  run.fx->EndOfFrame(run.world);  // the lists are up to date
  allocation_count::allocations = 0;
  allocation_count::counting = true;
  for (int i = 0; i < 30; ++i) run.fx->EndOfFrame(run.world);
  allocation_count::counting = false;
  EXPECT_EQ(allocation_count::allocations.load(), 0);
  EXPECT_GT(run.fx->counters().shots, 0u);
}

TEST(RunEffects, TheCountLabelShowsTheCrowdAndUsedGatesDropAway) {
  PlayedLevel run(30);
  ASSERT_TRUE(run.ok);
  run.Frame();
  const PlayerController* crowd = PlayerController::Instance.get();
  ASSERT_NE(crowd, nullptr);
  EXPECT_EQ(run.fx->countText(), std::to_string(crowd->listCharacters.size()));

  // Run to the first gate pair and past it.
  std::vector<GateOption*> options = run.world.FindObjectsOfType<GateOption>();
  ASSERT_GE(options.size(), 2u);
  GateOption* first = options.front();
  for (GateOption* o : options)
    if (o->transform()->position().z < first->transform()->position().z) first = o;
  EXPECT_FLOAT_EQ(run.fx->GateFade(first), 1.0f);
  int frames = 0;
  while (first->gate->isCal && frames++ < 60 * 10) run.Frame();
  ASSERT_FALSE(first->gate->isCal);
  EXPECT_GT(run.fx->GateFade(first), 0.0f);  // it starts to drop
  for (int i = 0; i < 40; ++i) run.Frame();
  EXPECT_FLOAT_EQ(run.fx->GateFade(first), 0.0f);
  EXPECT_EQ(run.fx->countText(), std::to_string(crowd->listCharacters.size()));
  EXPECT_EQ(run.fx->counters().pops, 1u);
}

TEST(RunEffects, TheFinishLightsTheReachedStepAndCelebratesBiggerCrowdsMore) {
  struct Case {
    int level;
    uint64_t confetti = 0;
    int reached = -1;
  };
  Case cases[] = {{8}, {20}};  // 6 and 36 members at the win
  for (Case& k : cases) {
    PlayedLevel run(k.level);
    ASSERT_TRUE(run.ok);
    for (int i = 0; i < 60 * 40 && run.stage.outcome() != frontend::LevelStage::Outcome::WinShown;
         ++i)
      run.Frame();
    ASSERT_EQ(run.stage.outcome(), frontend::LevelStage::Outcome::WinShown) << k.level;
    run.Frame();
    k.confetti = run.fx->counters().confetti;
    k.reached = run.fx->reachedStep();
    ASSERT_GE(k.reached, 0) << k.level;
    // The reached step is labelled with what the tower's height pays.
    const int rows = static_cast<int>(PlayerController::Instance->lists.size());
    EXPECT_EQ(StageDressing::StepFactor(k.reached), static_cast<int>((rows - 1) * 0.2 + 1))
        << k.level;
    // The reached step shines; the one above it does not.
    for (StairObj* s : run.world.FindObjectsOfType<StairObj>()) {
      const int index = s->transform()->GetSiblingIndex();
      const MeshRenderer* r = s->GetComponent<MeshRenderer>();
      ASSERT_NE(r, nullptr);
      if (index == k.reached) {
        EXPECT_GT(r->emission, 0.2f);
      } else if (index == k.reached + 1) {
        EXPECT_EQ(r->emission, 0.0f);
      }
    }
  }
  EXPECT_GT(cases[1].reached, cases[0].reached);
  EXPECT_GT(cases[1].confetti, cases[0].confetti * 2);
}

// Level 20's boss: once dead its whole body goes down through the track,
// out of the tower's way, and its health bar goes with it.
TEST(RunEffects, TheDeadBossSinksAwayWithItsBar) {
  PlayedLevel run(20);
  ASSERT_TRUE(run.ok);
  BossCharacter* boss = run.world.FindObjectOfType<BossCharacter>();
  ASSERT_NE(boss, nullptr);
  for (int i = 0; i < 60 * 20 && !boss->_isDead; ++i) run.Frame();
  ASSERT_TRUE(boss->_isDead);
  for (int i = 0; i < 90; ++i) run.Frame();
  int parts = 0;
  for (MeshRenderer* r : boss->gameObject()->GetComponentsInChildren<MeshRenderer>()) {
    if (r->GetComponentInParent<BossHPBar>() != nullptr) continue;  // hidden with the bar
    ++parts;
    EXPECT_LT(r->ModelMatrix()[3].y, -1.0f) << r->gameObject()->name;
    EXPECT_FALSE(r->castShadow) << r->gameObject()->name;
  }
  EXPECT_GT(parts, 2);
  ASSERT_NE(boss->bossBar.get(), nullptr);
  EXPECT_EQ(boss->bossBar->transform()->localScale(), glm::vec3(0.0f));
}

// Level 100 without steering: the crowd runs into the first spike wall.
TEST(RunEffects, AHazardKillMakesSparksAndAPuff) {
  PlayedLevel run(100);
  ASSERT_TRUE(run.ok);
  for (int i = 0; i < 60 * 8 && run.fx->counters().hazardHits == 0; ++i)
    run.world.Step(kFrame);  // nobody steers
  EXPECT_GT(run.fx->counters().hazardHits, 0u);
  EXPECT_GE(run.fx->counters().deaths, run.fx->counters().hazardHits);
  EXPECT_GT(run.fx->liveSpecks(), 8u);  // sparks and puff balls in the air
}

}  // namespace
}  // namespace tov
