/*
 * Plays numbered clips on a BakedAnimation and checks clip time, events, sharing of clip lists,
 * bone attachment and visibility. The fixture gives one object the list from MemberClips, and
 * tests select a clip by its index and step the world. ShotProbe counts the calls made by clip
 * events, and FakeCamera stands in for the camera and keeps the sphere it was asked about.
 */
#include "engine/anim/baked_animation.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tov {

struct ShotProbe : Component {
  int shots = 0;
  void Shoot() { ++shots; }
  static void Reflect(TypeBuilder<ShotProbe>& t) { t.Method("Shoot", &ShotProbe::Shoot); }
};
TOV_REGISTER_COMPONENT(ShotProbe)

namespace {

// Clip numbers of a crowd member: 0 run, 1 shoot, 2 idle.
std::vector<BakedClip> MemberClips() {
  // A clip's position is the number passed to Play, so reordering breaks the tests. Index 3 is the
  // one clip that does not loop.
  return {
      {"run", 0.8f, true, {}},
      {"shoot", 0.5f, true, {{0.1f, "Shoot"}}},
      {"idle", 1.2f, true, {}},
      {"die", 1.0f, false, {}},
  };
}

struct FakeCamera : ICameraView {
  glm::vec3 lastCentre{0.0f};
  float lastRadius = 0;
  float visibleBelowZ = 10;
  bool IsVisible(glm::vec3 center, float radius) const override {
    // The interface method is const, yet the query has to be recorded. The cast is well defined
    // because the test's camera is not a const object.
    auto* self = const_cast<FakeCamera*>(this);
    self->lastCentre = center;
    self->lastRadius = radius;
    return center.z - radius < visibleBelowZ;
  }
};

class BakedAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::ClearMemory(); }
  World world;
  GameObject* go = world.CreateGameObject("member");
  // Runs after world and go are initialised, as it uses go; keep it below them.
  BakedAnimation* anim = [this] {
    auto* a = go->AddComponent<BakedAnimation>();
    a->SetClips(MemberClips());
    return a;
  }();
};

// Loops wrap: 1.0 s into 0.8 s gives 0.2, while playedTime keeps the full 1.0. The one-shot at
// speed 2 is at 0.8 after four steps; two more would make 1.2, which is clamped to its length of
// 1.0 and ends playback.
TEST_F(BakedAnimationTest, PlayAdvancesClipTimeWrappedForLoopsAndClampedForOneShots) {
  anim->Play(0, 1.0f);
  world.StepFrames(10, 0.1f);
  EXPECT_EQ(anim->currentClip(), 0);
  EXPECT_NEAR(anim->clipTime(), 0.2f, 1e-4f);  // 1.0 s into a 0.8 s loop
  EXPECT_NEAR(anim->playedTime(), 1.0f, 1e-4f);
  anim->Play(3, 2.0f);
  world.StepFrames(4, 0.1f);
  EXPECT_NEAR(anim->clipTime(), 0.8f, 1e-4f);
  EXPECT_TRUE(anim->isPlaying());
  world.StepFrames(2, 0.1f);
  EXPECT_FLOAT_EQ(anim->clipTime(), 1.0f);
  EXPECT_FALSE(anim->isPlaying());
}

// Repeating Play on a running clip changes the speed but not the time, so callers may repeat it
// without freezing the clip at its start. Restart sets the time to its third argument.
TEST_F(BakedAnimationTest, PlayingTheCurrentClipKeepsItsTimeAndAnEndedOneShotRestarts) {
  anim->Play(2, 1.0f);
  world.StepFrames(5, 0.1f);
  anim->Play(2, 3.0f);
  EXPECT_NEAR(anim->clipTime(), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(anim->speed(), 3.0f);
  anim->Play(3, 1.0f);
  world.StepFrames(12, 0.1f);  // the one-shot has ended
  anim->Play(3, 1.0f);
  EXPECT_FLOAT_EQ(anim->clipTime(), 0.0f);
  anim->Restart(2, 1.0f, 0.3f);
  EXPECT_FLOAT_EQ(anim->clipTime(), 0.3f);
}

TEST_F(BakedAnimationTest, ClipOutsideTheListIsLoggedAndIgnored) {
  anim->Play(1, 2.0f);
  anim->Play(7, 1.0f);
  anim->Play(-2, 1.0f);
  EXPECT_EQ(anim->currentClip(), 1);
  EXPECT_EQ(Log::Count("clip 7 is not in the clip list (4 clips)"), 1u);
}

// In 1 s the event is passed at 0.05, 0.30, 0.55 and 0.80, hence four shots. The run clip has no
// events, so the count then stands still.
TEST_F(BakedAnimationTest, ShootClipEventFiresOncePerLoopOnTheModelsComponents) {
  auto* probe = go->AddComponent<ShotProbe>();
  anim->Play(1, 2.0f);           // 0.5 s clip at speed 2: a loop every 0.25 s, event 0.05 s in
  world.StepFrames(100, 0.01f);  // 1 s
  EXPECT_EQ(probe->shots, 4);
  anim->Play(0, 1.0f);
  world.StepFrames(100, 0.01f);
  EXPECT_EQ(probe->shots, 4);
}

TEST_F(BakedAnimationTest, PrototypeSharesTheClipListAndCopiesShareItToo) {
  GameObject* other = world.CreateGameObject("enemy");
  auto* b = other->AddComponent<BakedAnimation>();
  EXPECT_EQ(b->clipCount(), 0);
  b->SetPrototype(anim);
  EXPECT_TRUE(b->SharesClipsWith(anim));
  EXPECT_EQ(b->clipCount(), 4);
  b->Play(2, 1.0f);
  EXPECT_EQ(b->currentClip(), 2);
  EXPECT_EQ(anim->currentClip(), -1);  // playing state is per model

  GameObject* clone = world.Instantiate(go);
  EXPECT_TRUE(clone->GetComponent<BakedAnimation>()->SharesClipsWith(anim));

  // SetClips gives b a list of its own instead of editing the shared one, so the prototype keeps
  // its four clips.
  b->SetClips({{"only", 1.0f, true, {}}});
  EXPECT_FALSE(b->SharesClipsWith(anim));
  EXPECT_EQ(anim->clipCount(), 4);
  b->SetPrototype(nullptr);
  EXPECT_TRUE(Log::Contains("the prototype is null"));
}

TEST_F(BakedAnimationTest, AttachToBoneParentsTheModelKeepingItsLocalPose) {
  GameObject* hips = world.CreateGameObject("Hips", go->transform());
  GameObject* hand = world.CreateGameObject("RightHand", hips->transform());
  hand->transform()->SetLocalPosition({0.3f, 1.2f, 0});
  GameObject* gun = world.CreateGameObject("gun");
  gun->transform()->SetPosition({50, 50, 50});
  // With no parent yet, this replaces the position of 50 set above. The offset then counts from
  // the hand, giving x 0.3 and z 0.1 in the world.
  gun->transform()->SetLocalPosition({0, 0, 0.1f});
  ASSERT_TRUE(anim->AttachToBone(gun, "RightHand"));
  EXPECT_EQ(gun->transform()->parent(), hand->transform());
  EXPECT_NEAR(gun->transform()->position().x, 0.3f, 1e-5f);
  EXPECT_NEAR(gun->transform()->position().z, 0.1f, 1e-5f);

  EXPECT_FALSE(anim->AttachToBone(gun, "Tail"));
  EXPECT_TRUE(Log::Contains("no bone named 'Tail'"));
  EXPECT_FALSE(anim->AttachToBone(static_cast<GameObject*>(nullptr), "Hips"));
  EXPECT_FALSE(anim->AttachToBone(hips, "RightHand"));  // would hang a bone below itself
}

TEST_F(BakedAnimationTest, VisibilityAsksTheCameraAboutTheScaledBoundingSphere) {
  FakeCamera cam;
  go->transform()->SetPosition({0, 0, 5});
  go->transform()->SetLocalScale({2, 3, 2});
  anim->boundsCenter = {0, 1, 0};
  anim->boundsRadius = 0.5f;
  EXPECT_TRUE(anim->IsVisible(cam));
  // The centre is scaled per axis, 1 * 3 = 3, and the radius by the largest scale, 0.5 * 3 = 1.5.
  // At z = 20 the near edge is 18.5, beyond the camera's limit of 10.
  EXPECT_NEAR(cam.lastCentre.y, 3.0f, 1e-5f);
  EXPECT_NEAR(cam.lastRadius, 1.5f, 1e-5f);
  go->transform()->SetPosition({0, 0, 20});
  EXPECT_FALSE(anim->IsVisible(cam));
  // Back within the camera's range, so the next result comes from the object being inactive.
  go->transform()->SetPosition({0, 0, 0});
  go->SetActive(false);
  EXPECT_FALSE(anim->IsVisible(cam));
  EXPECT_FALSE(anim->IsVisible(nullptr));
}

TEST_F(BakedAnimationTest, ClipsFieldReadsFromSceneData) {
  const ComponentTypeInfo* info = TypeRegistry::Get().Find("BakedAnimation");
  ASSERT_NE(info, nullptr);
  const FieldInfo* field = info->FindField("clips");
  ASSERT_NE(field, nullptr);
  FieldReadContext ctx;
  auto* c = world.CreateGameObject("x")->AddComponent<BakedAnimation>();
  EXPECT_EQ(field->read(*c, nlohmann::json::parse(R"([{"name": "run", "length": 0.8},
      {"name": "shoot", "length": 0.5, "events": [{"time": 0.1, "function": "Shoot"}]}])"),
                        ctx),
            "");
  ASSERT_EQ(c->clipCount(), 2);
  EXPECT_EQ(c->clips()[1].events[0].function, "Shoot");
  EXPECT_TRUE(c->clips()[0].loop);
  // The old list of two clips must survive a failed read.
  const std::string err = field->read(*c, nlohmann::json::parse(R"([{"length": -1}])"), ctx);
  EXPECT_NE(err.find("clip 0"), std::string::npos) << err;
  EXPECT_EQ(c->clipCount(), 2);  // unchanged by the bad data
}

}  // namespace
}  // namespace tov
