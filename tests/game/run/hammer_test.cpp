// The level's hammers as the content ships them: the prefab's animator clip
// drops the killing head, each hammer on its own timer.
#include "engine/scene/scene_loader.h"
#include "game/run/auto_hammer.h"
#include "game/run/run_layers.h"
#include "tests/game/run/run_fixture.h"

namespace tov::test {

// A stand-in character that notes every death and gets up again, so every
// strike that lands on it counts.
struct StrikeVictim : Character {
  std::vector<double> deaths;
  void Dead() override { deaths.push_back(World::Current().time()); }
  static void Reflect(TypeBuilder<StrikeVictim>& t) { t.Base<Character>(); }
};
TOV_REGISTER_COMPONENT(StrikeVictim)

namespace {

class HammerTest : public RunFixture {
 protected:
  static constexpr float kOnTrack = 0.51f;  // the head's height when it lies on the track

  struct PlacedHammer {
    AutoHammer* hammer;
    Transform* head;
    StrikeVictim* victim;
    std::vector<double> landings;  // when the head came to rest on the track
  };

  PlacedHammer Place(float x, float timeStart, float timeDelay) {
    SceneLoader::Result r = SceneLoader::LoadPrefab("Hammer", world);
    EXPECT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors.front());
    r.root->transform()->SetPosition({x, 0, 10});
    auto* hammer = r.root->GetComponent<AutoHammer>();
    hammer->timeStart = timeStart;
    hammer->timeDelay = timeDelay;
    GameObject* v = world.CreateForBuilding("Victim", nullptr);
    v->tag = "Character";
    v->SetLayer(RunLayers::Get(RunLayers::kCharacter));
    v->transform()->SetPosition({x, 0, 10});
    v->AddComponent<Rigidbody>()->isKinematic = true;
    auto* body = v->AddComponent<CapsuleCollider>();
    body->center = {0, 0.5f, 0};
    body->radius = 0.2f;
    body->height = 1.0f;
    auto* victim = v->AddComponent<StrikeVictim>();
    world.FinishBuilding(v);
    return {hammer, r.root->transform()->Find("Head"), victim, {}};
  }
};

TEST_F(HammerTest, EachHammerStrikesOnItsOwnTimer) {
  BuildLevel();
  const double loaded = world.time();
  PlacedHammer early = Place(-20, 0.3f, 1.6f);
  PlacedHammer late = Place(20, 1.2f, 2.6f);
  for (int frame = 0; frame < 400; ++frame) {  // 8 s
    std::vector<float> before = {early.head->localPosition().y, late.head->localPosition().y};
    Step();
    PlacedHammer* both[] = {&early, &late};
    for (int i = 0; i < 2; ++i) {
      const float y = both[i]->head->localPosition().y;
      if (y <= kOnTrack && before[static_cast<size_t>(i)] > kOnTrack)
        both[i]->landings.push_back(world.time());
    }
  }
  // One landing per strike: 5 for the early hammer, 3 for the late one in 8 s.
  ASSERT_EQ(early.landings.size(), 5u);
  ASSERT_EQ(late.landings.size(), 3u);
  // Strikes come timeDelay apart (plus the frame in which the countdown runs out).
  for (size_t i = 1; i < early.landings.size(); ++i)
    EXPECT_NEAR(early.landings[i] - early.landings[i - 1], 1.62, 0.025);
  for (size_t i = 1; i < late.landings.size(); ++i)
    EXPECT_NEAR(late.landings[i] - late.landings[i - 1], 2.62, 0.025);
  // The first strikes are timeStart apart, both counted from the level's load.
  EXPECT_NEAR(late.landings[0] - early.landings[0], 0.9, 0.025);
  EXPECT_LT(early.landings[0] - loaded, 0.3 + 0.5) << "lands soon after its first strike";

  // The head kills what stands under it at every landing, and only then.
  for (PlacedHammer* h : {&early, &late}) {
    ASSERT_EQ(h->victim->deaths.size(), h->landings.size());
    for (size_t i = 0; i < h->landings.size(); ++i)
      EXPECT_NEAR(h->victim->deaths[i], h->landings[i], 0.1) << "strike " << i;
  }
}

TEST_F(HammerTest, AHammerSwitchedOffAndOnRestsWithItsHeadUp) {
  BuildLevel();
  PlacedHammer h = Place(0, 0.0f, 2.0f);
  const float top = h.head->localPosition().y;
  StepSeconds(0.4f);  // mid-strike
  ASSERT_LT(h.head->localPosition().y, top - 1.0f);
  GameObject* go = h.hammer->gameObject();
  go->SetActive(false);
  go->SetActive(true);
  Step();
  EXPECT_FLOAT_EQ(h.head->localPosition().y, top);
}

}  // namespace
}  // namespace tov::test
