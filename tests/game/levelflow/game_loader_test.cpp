#include "game/levelflow/game_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene_build.h"
#include "engine/scene/scene_load_operation.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/player_prefs.h"
#include "game/levelflow/controller.h"
#include "game/scenes/loader_scene.h"
#include "tests/game/scenes/app_scenes_fixture.h"

namespace tov {
namespace {

using test::AppScenes;

struct Sample {
  double t;  // game seconds since the load started
  float fill;
  float progress;
};

// The loader from its first frame until it has gone with its scene (or
// `seconds` have passed), one sample of the bar per frame once the load has
// been asked for.
struct LoaderRun {
  AppScenes scenes{"Loader"};
  GameLoader* loader = nullptr;
  std::vector<Sample> samples;
  double awakeAt = 0.0;     // the loader's first frame
  double loadStart = -1.0;  // since the first frame
  double goneAt = -1.0;     // when the loader's scene was replaced

  explicit LoaderRun(float seconds) {
    loader = scenes.world.FindObjectOfType<GameLoader>();
    EXPECT_NE(loader, nullptr);
    if (!loader) return;
    Ref<GameLoader> alive(loader);
    awakeAt = scenes.world.time();
    for (int i = 0; i < static_cast<int>(seconds / AppScenes::kFrame); ++i) {
      scenes.Step();
      if (!alive) {
        goneAt = scenes.world.time() - awakeAt - loadStart;
        break;
      }
      if (!loader->operation()) continue;
      if (loadStart < 0) loadStart = scenes.world.time() - awakeAt;
      samples.push_back({scenes.world.time() - awakeAt - loadStart,
                         loader->loadingBar->fillAmount(), loader->operation()->progress()});
    }
  }
  // When the bar first showed full.
  double FullAt() const {
    for (const Sample& s : samples)
      if (s.fill >= 1.0f) return s.t;
    return -1.0;
  }
};

TEST(GameLoader, AFastLoadFillsTheBarAgainFromHalfOverTwoSecondsThenActivates) {
  PlayerPrefs::UseFreshMemoryStore();
  LoaderRun run(5.0f);
  ASSERT_FALSE(run.samples.empty());
  EXPECT_NEAR(run.loadStart, GameLoader::kStartDelay, 0.03) << "the load starts after 0.1 s";

  // The game scene is built within a few frames: the bar shows its progress
  // up to 0.9, then starts again at 0.45 and only grows from there.
  size_t restart = 1;
  while (restart < run.samples.size() && run.samples[restart - 1].progress < 0.9f) ++restart;
  ASSERT_LT(restart, run.samples.size());
  EXPECT_LT(run.samples[restart].t, 0.2) << "the real load is quick";
  for (size_t i = 0; i < restart; ++i) EXPECT_LE(run.samples[i].fill, 0.9f);
  EXPECT_FLOAT_EQ(run.samples[restart].fill, GameLoader::kRestartFill)
      << "the first frame that sees the load held";
  for (size_t i = restart + 1; i < run.samples.size(); ++i)
    EXPECT_GE(run.samples[i].fill, run.samples[i - 1].fill) << "at " << run.samples[i].t << " s";

  // Full two seconds after the load began, the game scene 0.3 s after that.
  EXPECT_NEAR(run.FullAt(), GameLoader::kMinimumSeconds, 0.05);
  ASSERT_GT(run.goneAt, 0.0) << "the game scene replaced the loader";
  EXPECT_GE(run.goneAt, run.FullAt() + GameLoader::kActivateDelay - 0.01);
  EXPECT_LE(run.goneAt, run.FullAt() + GameLoader::kActivateDelay + 0.1);
  run.scenes.Step();  // the new scene wakes at the start of the next frame
  EXPECT_TRUE(Controller::Instance) << "the game scene is awake";
}

TEST(GameLoader, ALoadSlowerThanTwoSecondsShowsItsProgressAndNeverStartsAgain) {
  PlayerPrefs::UseFreshMemoryStore();
  // 600 build steps, four a frame: three seconds.
  SceneManager::RegisterScene("LoaderTest.Slow", [](SceneBuild& b) {
    for (int i = 0; i < 600; ++i) b.Then([](SceneBuild&) {});
  });
  SceneManager::SetBuildScenes({std::string(LoaderScene::kName), "LoaderTest.Slow"});
  LoaderRun run(6.0f);
  ASSERT_FALSE(run.samples.empty());
  for (size_t i = 1; i < run.samples.size(); ++i)
    EXPECT_GE(run.samples[i].fill, run.samples[i - 1].fill) << "at " << run.samples[i].t << " s";
  EXPECT_GT(run.FullAt(), 2.8);
  ASSERT_GT(run.goneAt, 0.0);
  EXPECT_NEAR(run.goneAt, run.FullAt() + GameLoader::kActivateDelay, 0.1);
}

TEST(GameLoader, ALoadThatFailsSaysSoInsteadOfWaitingForEver) {
  PlayerPrefs::UseFreshMemoryStore();
  Log::ClearMemory();
  SceneManager::SetBuildScenes({std::string(LoaderScene::kName)});  // no scene 1
  LoaderRun run(1.0f);
  ASSERT_NE(run.loader, nullptr);
  EXPECT_TRUE(run.loader->failed());
  EXPECT_EQ(run.loader->text->text, "LOADING FAILED");
  EXPECT_LT(run.goneAt, 0.0) << "the loader stays";
  const std::string caption = run.loader->text->text;
  run.scenes.StepSeconds(1.0f);
  EXPECT_EQ(run.loader->text->text, caption) << "the caption no longer animates";
}

TEST(GameLoader, TheCaptionCyclesItsDotsEveryFifteenHundredths) {
  PlayerPrefs::UseFreshMemoryStore();
  AppScenes scenes("Loader");
  GameLoader* loader = scenes.world.FindObjectOfType<GameLoader>();
  ASSERT_NE(loader, nullptr);
  std::vector<std::string> seen;
  for (int i = 0; i < 80; ++i) {  // 1.6 s
    scenes.Step();
    const std::string& caption = loader->text->text;
    if (!caption.empty() && (seen.empty() || caption != seen.back())) seen.push_back(caption);
  }
  const std::vector<std::string> cycle = {"LOADING",   "LOADING.",  "LOADING..", "LOADING...",
                                          "LOADING..", "LOADING.",  "LOADING",   "LOADING.",
                                          "LOADING..", "LOADING..."};
  EXPECT_EQ(
      std::vector<std::string>(seen.begin(), seen.begin() + std::min(seen.size(), cycle.size())),
      cycle);
}

}  // namespace
}  // namespace tov
