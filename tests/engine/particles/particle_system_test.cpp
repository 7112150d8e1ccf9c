/*
 * Steps a World by fixed amounts and checks the counts, ages, motion, colours and play state of
 * ParticleSystem components. The fixture supplies the world, one object and a helper that sets up
 * a one-shot burst; a test then adjusts the module fields, calls Play and steps. Particles are
 * born during a step and start to age in the following one, and the frame counts depend on that.
 * The last test fills the modules from JSON through the type registry instead.
 */
#include "engine/particles/particle_system.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tov {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::ClearMemory(); }

  // A one-shot burst effect, like a blood splash or a gate's sparkle.
  ParticleSystem* MakeBurst(GameObject* on, int count = 30, float lifetime = 1.0f) {
    auto* p = on->AddComponent<ParticleSystem>();
    // Left on, the system would start by itself and the tests could not choose the moment of Play.
    p->main.playOnAwake = false;
    p->main.loop = false;
    p->main.duration = 0.5f;
    p->main.startLifetime = lifetime;
    p->emission.rateOverTime = 0;
    // The values are time, count, cycles and interval. With the rate at zero, the burst is the
    // only source of particles, so counts can be compared exactly.
    p->emission.bursts = {{0.0f, count, 1, 0.01f}};
    return p;
  }

  // Must stay above go, whose initializer uses it.
  World world;
  GameObject* go = world.CreateGameObject("effect");
};

// The lifetime of 5 s outlasts the whole run, so the count can only grow.
TEST_F(ParticleSystemTest, BurstsEmitTheirCountsAtTheirTimes) {
  auto* p = MakeBurst(go, 30, 5.0f);
  p->main.duration = 2.0f;
  p->emission.bursts.push_back({0.5f, 10, 1, 0.01f});
  p->emission.bursts.push_back({1.0f, 4, 3, 0.2f});  // three times, 0.2 s apart
  p->Play();
  struct Check {
    int frames;
    size_t expected;
  };
  // Frames add up from row to row: the checks fall after 1, 4, 7, 11, 13, 15 and 25 frames of 0.1
  // s. The last burst fires at 1.0, 1.2 and 1.4 s, hence 44, 48 and 52, and the final row shows
  // that nothing follows.
  const Check checks[] = {{1, 30}, {3, 30}, {3, 40}, {4, 44}, {2, 48}, {2, 52}, {10, 52}};
  for (const Check& c : checks) {
    world.StepFrames(c.frames, 0.1f);
    EXPECT_EQ(p->particleCount(), c.expected) << "at " << world.time();
  }
}

TEST_F(ParticleSystemTest, ParticlesExpireAtTheEndOfTheirLifetime) {
  auto* p = MakeBurst(go, 30, 1.0f);
  p->Play();
  world.StepFrames(9, 0.1f);
  EXPECT_EQ(p->particleCount(), 30u);
  for (float age : p->ages()) EXPECT_NEAR(age, 0.8f, 1e-4f);  // born in the first frame
  // Twelve frames in all would make the particles 1.1 s old, past their lifetime of 1 s.
  world.StepFrames(3, 0.1f);
  EXPECT_EQ(p->particleCount(), 0u);
}

// A one-shot that has finished emitting still counts as playing until its last particle is dead.
// An explicit Stop is different: isPlaying turns false at once, and only IsPlayingOrAlive waits
// for the particles.
TEST_F(ParticleSystemTest, OneShotStopsPlayingWhenItsLastParticleDiesButALoopKeepsGoing) {
  auto* once = MakeBurst(go, 5, 0.5f);
  GameObject* other = world.CreateGameObject("loop");
  auto* loop = MakeBurst(other, 5, 0.5f);
  loop->main.loop = true;
  once->Play();
  loop->Play();
  world.StepFrames(5, 0.1f);  // emission over (duration 0.5), particles dead at 0.6
  EXPECT_TRUE(once->isPlaying());
  EXPECT_FALSE(once->isEmitting());
  world.StepFrames(2, 0.1f);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_FALSE(once->IsPlayingOrAlive());
  world.StepFrames(50, 0.1f);
  EXPECT_TRUE(loop->isPlaying());
  // Cycle and lifetime are both 0.5 s, so one burst is gone when the next appears and the count
  // does not build up.
  EXPECT_EQ(loop->particleCount(), 5u);  // a fresh burst every cycle

  loop->Stop();
  EXPECT_FALSE(loop->isPlaying());
  EXPECT_TRUE(loop->IsPlayingOrAlive());
  world.StepFrames(6, 0.1f);
  EXPECT_FALSE(loop->IsPlayingOrAlive());
  EXPECT_EQ(loop->particleCount(), 0u);
}

TEST_F(ParticleSystemTest, PlayAgainRestartsAnEndedOneShotButNotARunningCycle) {
  auto* p = MakeBurst(go, 10, 5.0f);
  p->Play();
  world.StepFrames(2, 0.1f);
  p->Play();  // still inside its 0.5 s cycle
  world.StepFrames(1, 0.1f);
  EXPECT_EQ(p->particleCount(), 10u);
  // Eight frames have now passed, 0.8 s, which is beyond the 0.5 s duration. The 5 s lifetime
  // keeps the first ten particles alive to be counted with the new ones.
  world.StepFrames(5, 0.1f);
  p->Play();  // emission has ended: a new burst, the old particles stay
  world.StepFrames(1, 0.1f);
  EXPECT_EQ(p->particleCount(), 20u);
}

TEST_F(ParticleSystemTest, ChildrenPlayAndStopWithTheParent) {
  auto* parent = MakeBurst(go, 3);
  GameObject* kid = world.CreateGameObject("sparks", go->transform());
  auto* child = MakeBurst(kid, 7);
  GameObject* off = world.CreateGameObject("off", go->transform());
  auto* inactive = MakeBurst(off, 9);
  off->SetActive(false);

  // Passing false leaves the children out; the plain Play() below includes them but skips the
  // inactive one.
  parent->Play(false);
  EXPECT_TRUE(parent->isPlaying());
  EXPECT_FALSE(child->isPlaying());
  parent->Stop();
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  EXPECT_FALSE(inactive->isPlaying());
  world.Step(0.1f);
  EXPECT_EQ(child->particleCount(), 7u);
  // This form also clears: the child's seven particles are gone without a step, whereas a plain
  // Stop lets them live out their time.
  parent->Stop(true, true);
  EXPECT_FALSE(child->isPlaying());
  EXPECT_EQ(child->particleCount(), 0u);
}

TEST_F(ParticleSystemTest, DeactivatingStopsAndClearsAndPlayOnAwakeRestartsOnActivation) {
  auto* p = MakeBurst(go, 12, 5.0f);
  p->main.playOnAwake = true;
  p->Play();
  world.StepFrames(2, 0.1f);
  ASSERT_EQ(p->particleCount(), 12u);
  // Stopping and clearing happen inside SetActive, as the checks run before any step.
  go->SetActive(false);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->particleCount(), 0u);
  world.StepFrames(3, 0.1f);
  p->Play();  // playing an inactive system does nothing
  EXPECT_FALSE(p->isPlaying());
  go->SetActive(true);
  world.Step(0.1f);
  EXPECT_TRUE(p->isPlaying());
  // Twelve and not 24: the particles from before the deactivation do not come back.
  EXPECT_EQ(p->particleCount(), 12u);
}

// A system plays on awake by default, but not while AddComponent is still running. That leaves the
// rest of the frame to change the setting; starting at once would emit with the defaults.
TEST_F(ParticleSystemTest, AddingAndConfiguringInOneFramePreventsPlayOnAwake) {
  auto* p = go->AddComponent<ParticleSystem>();
  p->main.playOnAwake = false;
  world.StepFrames(5, 0.1f);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->particleCount(), 0u);
}

// There is no Play call here, so this relies on the default of playing on awake. One second at 20
// per second gives 20, with one particle of leeway at the frame boundary. Two more seconds would
// bring 60, but the cap holds the count at 25, and the lifetime of 100 s means none expire.
TEST_F(ParticleSystemTest, RateOverTimeEmitsSteadily) {
  auto* p = go->AddComponent<ParticleSystem>();
  p->main.startLifetime = 100;
  p->emission.rateOverTime = 20;
  world.StepFrames(50, 0.02f);  // 1 s
  EXPECT_NEAR(static_cast<double>(p->particleCount()), 20.0, 1.0);
  p->main.maxParticles = 25;
  world.StepFrames(100, 0.02f);
  EXPECT_EQ(p->particleCount(), 25u);
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticlesAndOtherSeedsDiffer) {
  auto run = [](uint32_t seed) {
    World w;
    GameObject* o = w.CreateGameObject("e");
    auto* p = o->AddComponent<ParticleSystem>();
    // The automatic seed is turned off so that the given one decides the result. The results are
    // compared exactly, so two runs with one seed must match to the last bit.
    p->autoRandomSeed = false;
    p->randomSeed = seed;
    p->main.startSpeed = MinMax(1, 4);
    p->main.startSize = MinMax(0.1f, 0.5f);
    p->shape.shape = EmitterShape::Sphere;
    p->emission.bursts = {{0.0f, 20, 1, 0.01f}};
    w.StepFrames(10, 0.05f);
    return std::make_pair(p->positions(), p->sizes());
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7).first, run(8).first);
}

// The checks share one setup: speed 2, radius 3, angle 30 and a box of 2 x 4 x 6. The box
// therefore reaches 1, 2 and 3 from its centre, and its particles fly along z at the full speed.
TEST_F(ParticleSystemTest, ShapesPlaceAndAimParticles) {
  struct Case {
    EmitterShape shape;
    std::function<void(const glm::vec3& pos, const glm::vec3& vel)> check;
  };
  const Case cases[] = {
      {EmitterShape::Point,
       [](const glm::vec3& p, const glm::vec3& v) {
         EXPECT_EQ(p, glm::vec3(0.0f));
         EXPECT_NEAR(glm::length(v), 2.0f, 1e-4f);
       }},
      {EmitterShape::Sphere,
       [](const glm::vec3& p, const glm::vec3& v) {
         EXPECT_LE(glm::length(p), 3.0f + 1e-4f);
         EXPECT_GT(glm::dot(p, v), -1e-4f);  // outwards
       }},
      {EmitterShape::Cone,
       [](const glm::vec3& p, const glm::vec3& v) {
         // The cone emits from a flat disc at z = 0. v.z divided by the speed is the cosine of the
         // angle to the axis, so within 30 degrees it is at least about 0.866.
         EXPECT_FLOAT_EQ(p.z, 0.0f);
         EXPECT_LE(glm::length(glm::vec2(p)), 3.0f + 1e-4f);
         EXPECT_GE(v.z / glm::length(v), std::cos(glm::radians(30.0f)) - 1e-4f);
       }},
      {EmitterShape::Box,
       [](const glm::vec3& p, const glm::vec3& v) {
         EXPECT_LE(std::abs(p.x), 1.0f + 1e-4f);
         EXPECT_LE(std::abs(p.y), 2.0f + 1e-4f);
         EXPECT_LE(std::abs(p.z), 3.0f + 1e-4f);
         EXPECT_NEAR(v.z, 2.0f, 1e-4f);
       }},
  };
  for (const Case& c : cases) {
    GameObject* o = world.CreateGameObject("shape");
    auto* p = o->AddComponent<ParticleSystem>();
    p->main.playOnAwake = false;
    p->main.startSpeed = 2.0f;
    p->shape.shape = c.shape;
    p->shape.radius = 3.0f;
    p->shape.angle = 30.0f;
    p->shape.boxSize = {2, 4, 6};
    // Emit creates the particles at once, without Play or a step, so they are examined where they
    // were born, before any motion.
    p->Emit(200);
    ASSERT_EQ(p->particleCount(), 200u);
    for (size_t i = 0; i < p->particleCount(); ++i) c.check(p->positions()[i], p->velocities()[i]);
  }
}

TEST_F(ParticleSystemTest, GravityColourAndSizeOverLifetime) {
  auto* p = MakeBurst(go, 1, 2.0f);
  p->shape.enabled = false;  // born on the emitter
  p->main.startSpeed = 0;
  p->main.gravityModifier = 1;
  p->main.startColor = {1, 0.5f, 0.25f, 0.8f};
  p->colorOverLifetime.enabled = true;
  p->colorOverLifetime.start = {1, 1, 1, 1};
  p->colorOverLifetime.end = {1, 1, 1, 0};
  p->sizeOverLifetime.enabled = true;
  p->sizeOverLifetime.end = 0;
  p->Play();
  world.Step(0.01f);             // born
  world.StepFrames(100, 0.01f);  // 1 s old
  ASSERT_EQ(p->particleCount(), 1u);
  // The tolerance leaves room for stepping error: Euler integration with 0.01 s steps is off by
  // about 0.049 after one second.
  EXPECT_NEAR(p->positions()[0].y, -0.5f * 9.81f, 0.06f);
  EXPECT_NEAR(p->colours()[0].a, 0.4f, 0.01f);  // half of its life: half its start alpha
  // Green stays the same because the colour over lifetime is white at both ends and fades only its
  // alpha.
  EXPECT_FLOAT_EQ(p->colours()[0].g, 0.5f);
  EXPECT_NEAR(p->sizes()[0], 0.5f, 0.01f);
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheEmitterWorldOnesStayBehind) {
  auto* local = MakeBurst(go, 1, 10.0f);
  GameObject* other = world.CreateGameObject("world");
  auto* inWorld = MakeBurst(other, 1, 10.0f);
  inWorld->main.simulationSpace = SimulationSpace::World;
  for (auto* p : {local, inWorld}) {
    p->shape.enabled = false;
    p->main.startSpeed = 0;
    p->Play();
  }
  // Both particles must be born at the origin before the emitters move, or there would be no
  // difference to see.
  world.Step(0.1f);
  go->transform()->SetPosition({5, 0, 0});
  other->transform()->SetPosition({5, 0, 0});
  world.Step(0.1f);
  EXPECT_FLOAT_EQ(local->WorldPosition(0).x, 5.0f);
  EXPECT_FLOAT_EQ(inWorld->WorldPosition(0).x, 0.0f);

  std::vector<render::Particle> drawn;
  world.GetSystem<ParticleSystemUpdater>()->Collect(drawn);
  ASSERT_EQ(drawn.size(), 2u);
  // The sum is 5 + 0 in either order, so the test does not depend on the order in which systems
  // are collected.
  EXPECT_FLOAT_EQ(drawn[0].position.x + drawn[1].position.x, 5.0f);
}

TEST_F(ParticleSystemTest, StartColourSetAtRunTimeColoursNewParticlesOnly) {
  auto* p = MakeBurst(go, 2, 10.0f);
  p->Play();
  world.Step(0.1f);
  p->SetStartColor({0, 1, 0, 1});
  // Seven frames carry the system past its 0.5 s duration; earlier than that, Play would not start
  // a second burst.
  world.StepFrames(6, 0.1f);
  p->Play();
  world.Step(0.1f);
  ASSERT_EQ(p->particleCount(), 4u);
  int green = 0;
  for (const auto& c : p->colours()) green += c == glm::vec4(0, 1, 0, 1) ? 1 : 0;
  EXPECT_EQ(green, 2);
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesUnlessUnscaled) {
  auto* p = MakeBurst(go, 5, 0.5f);
  p->Play();
  world.Step(0.1f);
  world.SetTimeScale(0);
  // Two seconds of frames, four times the lifetime, and yet no particle ages. Switching to
  // unscaled time afterwards takes effect on the running system.
  world.StepFrames(20, 0.1f);
  EXPECT_EQ(p->particleCount(), 5u);
  p->main.unscaledTime = true;
  world.StepFrames(5, 0.1f);
  EXPECT_EQ(p->particleCount(), 0u);
}

TEST(ParticleModulesTest, SceneDataReadsModulesAndReportsBadValues) {
  World world;
  auto* p = world.CreateGameObject("fx")->AddComponent<ParticleSystem>();
  const ComponentTypeInfo* info = TypeRegistry::Get().Find("ParticleSystem");
  ASSERT_NE(info, nullptr);
  FieldReadContext ctx;
  // A read returns an empty string on success and the error text otherwise. The result of
  // FindField is used unchecked, so the field name must exist.
  auto read = [&](const char* field, const char* text) {
    return info->FindField(field)->read(*p, nlohmann::json::parse(text), ctx);
  };
  EXPECT_EQ(
      read("main", R"({"duration": 1, "loop": false, "startLifetime": [0.5, 1.5], "startSpeed": 3,
                            "startColor": [1, 0, 0, 1], "simulationSpace": "World", "maxParticles": 50})"),
      "");
  EXPECT_FALSE(p->main.loop);
  EXPECT_FLOAT_EQ(p->main.startLifetime.max, 1.5f);
  EXPECT_EQ(p->main.simulationSpace, SimulationSpace::World);
  EXPECT_EQ(read("emission", R"({"rateOverTime": 0, "bursts": [{"time": 0.2, "count": 15}]})"), "");
  ASSERT_EQ(p->emission.bursts.size(), 1u);
  EXPECT_EQ(p->emission.bursts[0].count, 15);
  EXPECT_EQ(read("shape", R"({"shape": "Sphere", "radius": 0.5})"), "");
  EXPECT_EQ(p->shape.shape, EmitterShape::Sphere);

  struct Bad {
    const char* field;
    const char* json;
    const char* fragment;
  };
  // Only a fragment of each message is compared, so the wording around it may change. Several
  // fragments include the module or key, which lets whoever edits the scene data find the bad
  // value.
  const Bad bad[] = {
      {"main", R"({"duration": -1})", "duration must be 0 or more"},
      {"main", R"({"lifetime": 1})", "unknown key \"lifetime\""},
      {"main", R"({"startSize": "big"})", "main.startSize"},
      {"main", R"({"simulationSpace": "Orbit"})", "unknown enumerator"},
      {"emission", R"({"bursts": [{"count": -3}]})", "count must be 0 or more"},
      {"emission", R"({"bursts": 4})", "expected an array"},
      {"shape", R"({"angle": 120})", "angle must be between 0 and 90"},
      {"colorOverLifetime", R"({"end": [1, 1]})", "colorOverLifetime.end"},
  };
  for (const Bad& b : bad) {
    const std::string err = read(b.field, b.json);
    EXPECT_NE(err.find(b.fragment), std::string::npos) << b.json << " -> " << err;
  }
}

}  // namespace
}  // namespace tov
