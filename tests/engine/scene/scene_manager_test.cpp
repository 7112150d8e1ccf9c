/*
 * Drives scene changes frame by frame and checks when the old scene goes, when the new one appears
 * and what stays when a load fails. Scenes come from a builder registered in code or from fixture
 * files, and each load returns an operation that is polled for progress, completion and errors.
 * Nothing advances unless the world is stepped, so the tests count frames to pin down the order:
 * build hidden, destroy the old scene, then wake the new one.
 */
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tests/engine/scene/scene_test_types.h"

namespace tov::scene_test {
namespace {

// A code-built scene in four steps: the builder itself, then one child per step.
const bool kStepsRegistered = [] {
  // Registration runs during static initialisation, so the name is known before a test starts.
  SceneManager::RegisterScene("SceneTest.Steps", [](SceneBuild& b) {
    GameObject* root = b.Create("StepRoot");
    root->AddComponent<SceneProbe>();
    // Each step may run in a later frame, after the builder has returned, so the index is captured
    // by value and the root through a Ref instead of a bare local pointer.
    for (int i = 0; i < 3; ++i)
      b.Then([i, root = Ref<GameObject>(root)](SceneBuild& b) {
        GameObject* c = b.Create("Step " + std::to_string(i), root->transform());
        c->AddComponent<SceneLink>()->id = i;
      });
  });
  return true;
}();

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kStepsRegistered);
    old = world.CreateGameObject("Old");
    old->AddComponent<SceneProbe>();
    // Cleared after Old is built, so its own Awake is not in the trace and a later "OnDestroy:Old"
    // stands out.
    Trace().clear();
  }
  ContentRootScope content;
  World world;
  // Bound to `world`, which has to be declared first because members are initialised in
  // declaration order.
  SceneManager& scenes = SceneManager::Of(world);
  GameObject* old = nullptr;
};

TEST_F(SceneManagerTest, AsyncLoadReportsProgressHoldsAtNinetyPercentThenActivates) {
  auto op = scenes.LoadSceneAsync("SceneTest.Steps");
  op->allowSceneActivation = false;
  float last = op->progress();
  EXPECT_EQ(last, 0.0f);
  // At the default priority one step runs per frame: the builder and its three children take four
  // frames. Progress must grow in each of them and reach 0.9 on the fourth, not earlier.
  for (int frame = 0; frame < 4; ++frame) {
    world.Step(0.02f);
    EXPECT_GT(op->progress(), last) << "frame " << frame;
    last = op->progress();
    if (frame < 3) {
      EXPECT_LT(last, 0.9f);
    }
  }
  EXPECT_FLOAT_EQ(last, 0.9f);

  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  Ref<GameObject> oldRef(old);
  for (int frame = 0; frame < 10; ++frame) world.Step(0.02f);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_TRUE(oldRef);
  EXPECT_TRUE(Trace().empty());
  EXPECT_TRUE(world.FindObjectsOfType<SceneLink>(true).empty());  // the new scene is hidden

  op->allowSceneActivation = true;
  world.Step(0.02f);  // the old scene goes at the end of this frame
  EXPECT_FALSE(oldRef);
  EXPECT_FALSE(op->isDone());
  world.Step(0.02f);  // the new one wakes at the start of the next
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(world.activeScene(), op->scene());
  EXPECT_EQ(world.activeScene()->name, "SceneTest.Steps");
  EXPECT_EQ(Trace(), (std::vector<std::string>{"OnDestroy:Old", "Awake:StepRoot", "Awake:Step 0",
                                               "Awake:Step 1", "Awake:Step 2"}));
  EXPECT_EQ(world.FindObjectsOfType<SceneLink>().size(), 3u);
}

TEST_F(SceneManagerTest, HigherLoadingPriorityRunsMoreStepsPerFrame) {
  scenes.SetBackgroundLoadingPriority(LoadingPriority::High);
  auto op = scenes.LoadSceneAsync("SceneTest.Steps");
  op->allowSceneActivation = false;
  world.Step(0.02f);
  // The same four steps now fit in one frame, compared with four frames above.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
}

TEST_F(SceneManagerTest, LoadSceneReplacesTheSceneButKeepsDontDestroyOnLoadObjects) {
  GameObject* keep = world.CreateGameObject("Keep");
  keep->AddComponent<SceneLink>();
  GameObject* keepChild = world.CreateGameObject("KeepChild", keep->transform());
  world.DontDestroyOnLoad(keep);
  Ref<GameObject> keepRef(keep), keepChildRef(keepChild), oldRef(old);

  auto op = scenes.LoadScene("SceneTestFile");
  // The replacement takes two steps: the first ends with the old scene removed, the second wakes
  // the new one.
  world.Step(0.02f);
  EXPECT_FALSE(oldRef);
  world.Step(0.02f);
  ASSERT_TRUE(op->isDone());
  ASSERT_FALSE(op->failed()) << op->errors().front();
  EXPECT_TRUE(keepRef);
  EXPECT_TRUE(keepChildRef);
  EXPECT_TRUE(keep->activeInHierarchy());
  EXPECT_EQ(world.activeScene()->name, "SceneTestFile");

  // References cross between the file's top objects.
  GameObject* camera = world.Find("Camera");
  ASSERT_NE(camera, nullptr);
  // awakeTarget is what the probe saw in its Awake, so Body, another top object, was already bound
  // by then.
  EXPECT_EQ(camera->GetComponent<SceneProbe>()->awakeTarget, "Body");
  EXPECT_NE(world.Find("Gate A"), nullptr);

  // A second load keeps them again.
  auto again = scenes.LoadScene("SceneTest.Steps");
  ASSERT_TRUE(world.StepUntil([&] { return again->isDone(); }, 1.0f));
  EXPECT_TRUE(keepRef);
  EXPECT_EQ(world.Find("Camera"), nullptr);
}

TEST_F(SceneManagerTest, FailedLoadKeepsTheCurrentScene) {
  auto unknown = scenes.LoadSceneAsync("NoSuchScene");
  // An unknown name fails at once, without a step. The broken file below has to be stepped until
  // its load ends.
  EXPECT_TRUE(unknown->isDone());
  EXPECT_TRUE(unknown->failed());
  ASSERT_FALSE(unknown->errors().empty());
  EXPECT_NE(unknown->errors()[0].find("unknown scene \"NoSuchScene\""), std::string::npos);

  Scene* current = world.activeScene();
  size_t objects = world.objectCount();
  auto broken = scenes.LoadSceneAsync("SceneTestBroken");
  ASSERT_TRUE(world.StepUntil([&] { return broken->isDone(); }, 1.0f));
  EXPECT_TRUE(broken->failed());
  ASSERT_EQ(broken->errors().size(), 1u);
  EXPECT_NE(broken->errors()[0].find(
                "scenes/SceneTestBroken.json: /Bad: SceneProbe.target: unresolved reference"),
            std::string::npos)
      << broken->errors()[0];
  world.Step(0.02f);
  EXPECT_EQ(world.activeScene(), current);
  EXPECT_EQ(world.objectCount(), objects);
  // The search includes inactive objects, so hidden remains of the failed scene would be counted
  // too.
  EXPECT_EQ(world.FindObjectsOfType<SceneProbe>(true).size(), 1u);  // only the old one
  EXPECT_TRUE(Trace().empty());
}

TEST_F(SceneManagerTest, ScenesLoadByBuildIndex) {
  // The build list is static and so shared between tests, which is why it is emptied at the end.
  // An index is a position in it: 1 is "SceneTest.Steps", and 2 is one past the end and fails.
  SceneManager::SetBuildScenes({"SceneTestFile", "SceneTest.Steps"});
  auto op = scenes.LoadScene(1);
  ASSERT_TRUE(world.StepUntil([&] { return op->isDone(); }, 1.0f));
  EXPECT_EQ(world.activeScene()->name, "SceneTest.Steps");
  auto bad = scenes.LoadScene(2);
  EXPECT_TRUE(bad->failed());
  EXPECT_NE(bad->errors()[0].find("no scene with build index 2"), std::string::npos);
  SceneManager::SetBuildScenes({});
}

}  // namespace
}  // namespace tov::scene_test
