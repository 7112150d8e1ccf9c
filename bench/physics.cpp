// One physics step of a run: N crowd members moving forward in a 9-unit band,
// 50 trigger gates, N/5 bullets (bench/physics_workload.h). Our scene against
// Bullet's collision world running the same work in each of the set-ups its
// users would pick (bench/physics_bullet.h), and the ratio against the best.
//
// Crowd "solid": members are kinematic solid spheres (as in the run), so only
// their contacts with triggers count. Crowd "trigger": members are kinematic
// trigger spheres that overlap their neighbours, so every member pair counts
// too (a stress case for the broadphase and the enter/stay/exit bookkeeping).
//
// Before timing, both sides run the same scenes side by side and must report
// the same touching pairs after every step; the program fails otherwise.
#include "engine/physics/physics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bench/physics_workload.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

#ifdef TOVARIN_HAVE_BULLET
#include "bench/physics_bullet.h"
#endif

namespace {

using namespace physics_bench;

// Per-step times of every repetition, for the medians of the summary.
struct Result {
  std::vector<double> ours;
  std::map<std::string, std::vector<double>> bullet;  // by set-up
};
std::map<std::pair<bool, int>, Result>& Results() {
  static std::map<std::pair<bool, int>, Result> r;
  return r;
}

// Prints as usual and keeps the time of each reported run (not the runs
// the library makes to pick an iteration count) for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      // Names: "Ours/<crowd>_crowd/<n>" or "Bullet_<set-up>/<crowd>_crowd/<n>".
      const std::string& name = run.run_name.function_name;
      size_t slash = name.find('/'), slash2 = name.find('/', slash + 1);
      if (slash == std::string::npos || slash2 == std::string::npos) continue;
      std::string side = name.substr(0, slash);
      bool triggers = name.compare(slash + 1, 7, "trigger") == 0;
      int n = std::stoi(name.substr(slash2 + 1));
      double perStep = run.real_accumulated_time / static_cast<double>(run.iterations);
      Result& r = Results()[{triggers, n}];
      if (side == "Ours")
        r.ours.push_back(perStep);
      else if (side.rfind("Bullet_", 0) == 0)
        r.bullet[side.substr(7)].push_back(perStep);
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

// ---------------------------------------------------------------- ours

struct OurWorld {
  Workload w;
  tov::PhysicsScene scene;
  std::vector<tov::BodyId> members, bullets;
  std::vector<uint32_t> indexOfSlot;  // collider slot -> workload object index
  size_t events = 0;

  OurWorld(int n, bool triggers, float cellSize) : w(n, triggers) {
    scene.SetCellSize(cellSize);
    scene.IgnoreLayerCollision(kCrowdLayer, kBulletLayer);
    scene.IgnoreLayerCollision(kBulletLayer, kBulletLayer);
    uint32_t added = 0;
    auto add = [&](const tov::ColliderDesc& d) {
      tov::ColliderId id = scene.AddCollider(d);
      if (indexOfSlot.size() <= id.slot) indexOfSlot.resize(id.slot + 1);
      indexOfSlot[id.slot] = added++;
    };
    for (auto& g : w.gates) {
      tov::ColliderDesc d;
      d.shape = tov::CollisionShape::Box(w.gateHalf);
      d.pose.position = g;
      d.isTrigger = true;
      d.layer = kGateLayer;
      add(d);
    }
    for (int i = 0; i < n; ++i) {
      tov::BodyDesc b;
      b.position = w.Member(i, 0);
      members.push_back(scene.AddBody(b));
      tov::ColliderDesc d;
      d.shape = tov::CollisionShape::Sphere(w.memberRadius);
      d.pose.position = b.position;
      d.isTrigger = triggers;
      d.layer = kCrowdLayer;
      d.body = members.back();
      add(d);
    }
    for (int i = 0; i < w.bullets; ++i) {
      tov::BodyDesc b;
      b.type = tov::BodyType::Dynamic;
      b.useGravity = false;
      b.position = w.Muzzle(i, 0);
      b.velocity = {0, 0, kBulletSpeed};
      bullets.push_back(scene.AddBody(b));
      tov::ColliderDesc d;
      d.shape = tov::CollisionShape::Sphere(kBulletRadius);
      d.pose.position = b.position;
      d.isTrigger = true;
      d.layer = kBulletLayer;
      d.body = bullets.back();
      add(d);
    }
  }

  void Step() {
    int s = ++w.step;
    for (int i = 0; i < w.n; ++i) {
      glm::vec3 p = w.Member(i, s);
      if (w.Laps(p))
        scene.SetBodyPose(members[i], p, glm::quat(1, 0, 0, 0));
      else
        scene.MovePosition(members[i], p);
    }
    for (int b = 0; b < w.bullets; ++b)
      if (w.Fires(b, s)) {
        scene.SetBodyPose(bullets[b], w.Muzzle(b, s), glm::quat(1, 0, 0, 0));
        scene.SetVelocity(bullets[b], {0, 0, kBulletSpeed});
      }
    scene.Step(kDt);
    events += scene.events().size();
  }

  // The touching pairs after the last step, in workload indices, sorted.
  std::vector<uint64_t> Touching() const {
    std::vector<uint64_t> pairs;
    for (const tov::ContactRecord& r : scene.contacts())
      pairs.push_back(PairOf(indexOfSlot[r.a.slot], indexOfSlot[r.b.slot]));
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  }
};

void BM_Ours(benchmark::State& state) {
  bool triggers = state.range(1) != 0;
  float cell = state.range(2) / 100.0f;
  OurWorld world(static_cast<int>(state.range(0)), triggers, cell);
  for (int i = 0; i < 30; ++i) world.Step();
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) world.Step();
  auto t1 = std::chrono::steady_clock::now();
  double perStep = std::chrono::duration<double>(t1 - t0).count() / state.iterations();
  state.counters["contacts"] = static_cast<double>(world.scene.contacts().size());
  state.counters["ns_per_body"] = perStep * 1e9 / world.w.objects();
}

// ---------------------------------------------------------------- components

// The same solid-crowd run through scene objects: members are children of one
// moving crowd object, so every step syncs their transforms, steps, and
// delivers the gate callbacks to a listener component on each gate.
struct GateListener : tov::Component {
  int touches = 0;
  void OnTriggerEnter(tov::Collider*) override { ++touches; }
};

void BM_Components(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  Workload w(n, false);
  tov::World world;
  tov::Physics::IgnoreLayerCollision(kCrowdLayer, kBulletLayer);
  tov::Physics::IgnoreLayerCollision(kBulletLayer, kBulletLayer);
  for (auto& g : w.gates) {
    tov::GameObject* go = world.CreateGameObject("gate");
    go->transform()->SetPosition(g);
    go->AddComponent<tov::BoxCollider>()->size = w.gateHalf * 2.0f;
    go->GetComponent<tov::BoxCollider>()->isTrigger = true;
    go->SetLayer(kGateLayer);
    go->AddComponent<GateListener>();
  }
  tov::GameObject* crowd = world.CreateGameObject("crowd");
  for (int i = 0; i < n; ++i) {
    tov::GameObject* m = world.CreateGameObject("member", crowd->transform());
    m->SetLayer(kCrowdLayer);
    m->transform()->SetLocalPosition(w.base[i]);
    m->AddComponent<tov::SphereCollider>()->radius = w.memberRadius;
    m->AddComponent<tov::Rigidbody>()->isKinematic = true;
  }
  std::vector<tov::Rigidbody*> bullets;
  for (int b = 0; b < w.bullets; ++b) {
    tov::GameObject* go = world.CreateGameObject("bullet");
    go->SetLayer(kBulletLayer);
    go->transform()->SetPosition(w.Muzzle(b, 0));
    auto* c = go->AddComponent<tov::SphereCollider>();
    c->radius = 0.1f;
    c->isTrigger = true;
    auto* rb = go->AddComponent<tov::Rigidbody>();
    rb->useGravity = false;
    bullets.push_back(rb);
  }
  auto step = [&] {
    int s = ++w.step;
    // The crowd object runs a loop: back to the start when it has gone round.
    float z = std::fmod(s * kRunStep, w.loop);
    crowd->transform()->SetPosition({0.3f * std::sin(s * 0.05f), 0, z});
    for (int b = 0; b < w.bullets; ++b)
      if (w.Fires(b, s)) {
        bullets[b]->transform()->SetPosition(w.Muzzle(b, s));
        bullets[b]->SetVelocity({0, 0, kBulletSpeed});
      }
    world.Step(kDt);
  };
  for (int i = 0; i < 30; ++i) step();
  for (auto _ : state) step();
  state.counters["ns_per_body"] = benchmark::Counter(
      static_cast<double>(n + w.bullets + kGates),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// ---------------------------------------------------------------- Bullet

#ifdef TOVARIN_HAVE_BULLET
void BM_Bullet(benchmark::State& state, const BulletSetup* setup) {
  bool triggers = state.range(1) != 0;
  BulletWorld world(static_cast<int>(state.range(0)), triggers, *setup);
  for (int i = 0; i < 30; ++i) world.Step();
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) world.Step();
  auto t1 = std::chrono::steady_clock::now();
  double perStep = std::chrono::duration<double>(t1 - t0).count() / state.iterations();
  state.counters["contacts"] = static_cast<double>(world.previous.size());
  state.counters["ns_per_body"] = perStep * 1e9 / world.w.objects();
}

// Both sides step the same scene and must agree on the touching pairs after
// every step. Returns false (and says where) when they do not.
bool SamePairs(int n, bool triggers, const BulletSetup& setup, int steps) {
  OurWorld ours(n, triggers, 1.0f);
  BulletWorld bullet(n, triggers, setup);
  size_t checked = 0;
  for (int s = 1; s <= steps; ++s) {
    ours.Step();
    bullet.Step();
    std::vector<uint64_t> a = ours.Touching();
    if (a != bullet.previous) {
      std::vector<uint64_t> onlyOurs, onlyBullet;
      std::set_difference(a.begin(), a.end(), bullet.previous.begin(), bullet.previous.end(),
                          std::back_inserter(onlyOurs));
      std::set_difference(bullet.previous.begin(), bullet.previous.end(), a.begin(), a.end(),
                          std::back_inserter(onlyBullet));
      std::printf("pair check FAILED: %s crowd %d, Bullet %s, step %d: %zu pairs ours, %zu Bullet",
                  triggers ? "trigger" : "solid", n, setup.name, s, a.size(),
                  bullet.previous.size());
      for (uint64_t p : onlyOurs) std::printf("; only ours %u-%u", uint32_t(p >> 32), uint32_t(p));
      for (uint64_t p : onlyBullet)
        std::printf("; only Bullet %u-%u", uint32_t(p >> 32), uint32_t(p));
      std::printf("\n");
      return false;
    }
    checked += a.size();
  }
  std::printf("pair check: %-7s crowd %6d, Bullet %-24s %d steps, %zu touching pairs, all equal\n",
              triggers ? "trigger" : "solid", n, setup.name, steps, checked);
  return true;
}
#endif

bool CheckPairs() {
  bool ok = true;
#ifdef TOVARIN_HAVE_BULLET
  // Long enough for every bullet to be fired a few times and for members to
  // lap the shortest track.
  for (int triggers : {0, 1})
    for (int n : {100, 1000, 10000})
      for (const BulletSetup& setup : kBulletSetups)
        if (setup.sweptBullets)
          ok &= SamePairs(n, triggers, setup, n == 100 ? 300 : n == 1000 ? 120 : 30);
#endif
  return ok;
}

void Register() {
  for (int triggers : {0, 1})
    for (int n : {100, 1000, 10000}) {
      std::string tag = std::string(triggers ? "trigger" : "solid") + "_crowd/" + std::to_string(n);
      benchmark::RegisterBenchmark(("Ours/" + tag).c_str(), BM_Ours)
          ->Args({n, triggers, 100})
          ->Unit(benchmark::kMicrosecond);
#ifdef TOVARIN_HAVE_BULLET
      for (const BulletSetup& setup : kBulletSetups)
        benchmark::RegisterBenchmark(("Bullet_" + std::string(setup.name) + "/" + tag).c_str(),
                                     BM_Bullet, &setup)
            ->Args({n, triggers})
            ->Unit(benchmark::kMicrosecond);
#endif
    }
  for (int n : {1000, 10000})
    benchmark::RegisterBenchmark(("Components/solid_crowd/" + std::to_string(n)).c_str(),
                                 BM_Components)
        ->Arg(n)
        ->Unit(benchmark::kMicrosecond);
  // Grid cell size at the largest crowd.
  for (int cell : {50, 200, 400})
    for (int triggers : {0, 1})
      benchmark::RegisterBenchmark(("Ours_cell" + std::to_string(cell) + "/" +
                                    (triggers ? "trigger" : "solid") + "_crowd/10000")
                                       .c_str(),
                                   BM_Ours)
          ->Args({10000, triggers, cell})
          ->Unit(benchmark::kMicrosecond);
}

// Medians over the repetitions (--benchmark_repetitions), per step.
void PrintSummary() {
  std::printf("\nMedians per step over the repetitions\n");
  std::printf("%-8s %6s %10s   %-26s %10s %8s\n", "crowd", "N", "ours us", "Bullet set-up", "us",
              "/ ours");
  for (auto& [key, r] : Results()) {
    double ours = Median(r.ours);
    std::printf("%-8s %6d %10.1f   (%zu runs)\n", key.first ? "trigger" : "solid", key.second,
                ours * 1e6, r.ours.size());
    double best = 0;
    std::string bestName = "-";
#ifdef TOVARIN_HAVE_BULLET
    for (const BulletSetup& setup : kBulletSetups) {
      auto it = r.bullet.find(setup.name);
      if (it == r.bullet.end()) continue;
      double m = Median(it->second);
      std::printf("%-8s %6s %10s   %-26s %10.1f %7.2fx%s\n", "", "", "", setup.name, m * 1e6,
                  ours > 0 ? m / ours : 0.0, setup.sweptBullets ? "" : "  (not the same work)");
      if (setup.sweptBullets && (best == 0 || m < best)) best = m, bestName = setup.name;
    }
#endif
    if (best > 0)
      std::printf("%-8s %6s %10s   best of the same work: %s, %.2fx\n", "", "", "",
                  bestName.c_str(), ours > 0 ? best / ours : 0.0);
  }
  for (bool triggers : {false, true}) {
    auto& a = Results()[{triggers, 1000}];
    auto& b = Results()[{triggers, 10000}];
    if (!a.ours.empty() && !b.ours.empty())
      std::printf("%s crowd: cost per body at 10,000 / at 1,000 = %.2f\n",
                  triggers ? "trigger" : "solid",
                  (Median(b.ours) / Workload(10000, triggers).objects()) /
                      (Median(a.ours) / Workload(1000, triggers).objects()));
  }
}

// Takes a flag of ours out of the arguments; true when it was there.
bool TakeFlag(int& argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == flag) {
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      return true;
    }
  return false;
}

}  // namespace

// --check_pairs_only: run the pair check and stop. --no_pair_check: time
// without it (for profiling).
int main(int argc, char** argv) {
  bool checkOnly = TakeFlag(argc, argv, "--check_pairs_only");
  bool noCheck = TakeFlag(argc, argv, "--no_pair_check");
  if (!noCheck && !CheckPairs()) return 1;
  if (checkOnly) return 0;
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintSummary();
  return 0;
}
