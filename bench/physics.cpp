// One physics step of a run: N crowd members moving forward in a 9-unit band,
// 50 trigger gates, N/5 bullets. Our scene against Bullet's dynamic-tree
// broadphase with its collision world running the same work, and the ratio.
//
// Crowd "solid": members are kinematic solid spheres (as in the run), so only
// their contacts with triggers count. Crowd "trigger": members are kinematic
// trigger spheres that overlap their neighbours, so every member pair counts
// too (a stress case for the broadphase and the enter/stay/exit bookkeeping).
#include "engine/physics/physics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

#ifdef TOVARIN_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace {

constexpr float kDt = 0.02f;
constexpr int kColumns = 15;
constexpr float kSpacing = 0.6f;
constexpr float kRunStep = 0.1f;  // crowd advance per step
constexpr float kBulletSpeed = 30.0f;
constexpr int kBulletLife = 15;  // steps, 0.3 s
constexpr int kGates = 50;
constexpr int kCrowdLayer = 8, kBulletLayer = 9, kGateLayer = 10;

// The workload as plain numbers, shared by both engines.
struct Workload {
  int n = 0;
  bool triggerCrowd = false;
  float memberRadius = 0.25f;
  float loop = 0;               // the track is a loop of this length so the work stays the same
  std::vector<glm::vec3> base;  // member positions relative to the crowd origin
  std::vector<glm::vec3> gates;
  glm::vec3 gateHalf{2.25f, 1.5f, 0.25f};
  int bullets = 0;
  int step = 0;

  Workload(int count, bool triggers) : n(count), triggerCrowd(triggers) {
    memberRadius = triggers ? 0.35f : 0.25f;
    int rows = (n + kColumns - 1) / kColumns;
    float length = rows * kSpacing;
    loop = length * 2 + 20;
    for (int i = 0; i < n; ++i)
      base.push_back(
          {(i % kColumns - (kColumns - 1) * 0.5f) * kSpacing, 0.5f, (i / kColumns) * kSpacing});
    for (int g = 0; g < kGates; ++g)
      gates.push_back({g % 2 ? 2.25f : -2.25f, 1.5f, (g / 2 + 0.5f) * loop / (kGates / 2)});
    bullets = n / 5;
  }

  glm::vec3 Member(int i, int atStep) const {
    float steer = 0.3f * std::sin(atStep * 0.05f);
    glm::vec3 p = base[i] + glm::vec3(steer, 0, atStep * kRunStep);
    p.z = std::fmod(p.z, loop);
    return p;
  }
  // Bullet b is fired again every kBulletLife steps, each time from a member.
  bool Fires(int b, int atStep) const { return (atStep + b) % kBulletLife == 0; }
  glm::vec3 Muzzle(int b, int atStep) const {
    return Member((b * 5 + atStep) % n, atStep) + glm::vec3(0, 0.3f, 0.3f);
  }
};

struct Result {
  double ours = 0, bullet = 0;
  size_t oursContacts = 0, bulletContacts = 0;
};
std::map<std::pair<bool, int>, Result>& Results() {
  static std::map<std::pair<bool, int>, Result> r;
  return r;
}

// ---------------------------------------------------------------- ours

struct OurWorld {
  Workload w;
  tov::PhysicsScene scene;
  std::vector<tov::BodyId> members, bullets;
  size_t events = 0;

  OurWorld(int n, bool triggers, float cellSize) : w(n, triggers) {
    scene.SetCellSize(cellSize);
    scene.IgnoreLayerCollision(kCrowdLayer, kBulletLayer);
    scene.IgnoreLayerCollision(kBulletLayer, kBulletLayer);
    for (auto& g : w.gates) {
      tov::ColliderDesc d;
      d.shape = tov::CollisionShape::Box(w.gateHalf);
      d.pose.position = g;
      d.isTrigger = true;
      d.layer = kGateLayer;
      scene.AddCollider(d);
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
      scene.AddCollider(d);
    }
    for (int i = 0; i < w.bullets; ++i) {
      tov::BodyDesc b;
      b.type = tov::BodyType::Dynamic;
      b.useGravity = false;
      b.position = w.Muzzle(i, 0);
      bullets.push_back(scene.AddBody(b));
      tov::ColliderDesc d;
      d.shape = tov::CollisionShape::Sphere(0.1f);
      d.pose.position = b.position;
      d.isTrigger = true;
      d.layer = kBulletLayer;
      d.body = bullets.back();
      scene.AddCollider(d);
    }
  }

  void Step() {
    int s = ++w.step;
    for (int i = 0; i < w.n; ++i) {
      glm::vec3 p = w.Member(i, s);
      // A member that laps the loop is placed, not moved, like a respawn.
      if (p.z < kRunStep * 1.5f)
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
  state.counters["ns_per_body"] = perStep * 1e9 / (world.w.n + world.w.bullets + kGates);
  if (state.range(2) == 100) {
    Result& r = Results()[{triggers, world.w.n}];
    r.ours = perStep;
    r.oursContacts = world.scene.contacts().size();
  }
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
struct BulletWorld {
  Workload w;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  btSphereShape memberShape;
  btSphereShape bulletShape{0.1f};
  btBoxShape gateShape;
  std::vector<btCollisionObject> objects;
  std::vector<btVector3> bulletPos;
  std::vector<uint64_t> previous, current;
  size_t events = 0;

  static constexpr int kCrowd = 1, kGate = 2, kBullet = 4;

  BulletWorld(int n, bool triggers)
      : w(n, triggers),
        memberShape(w.memberRadius),
        gateShape(btVector3(w.gateHalf.x, w.gateHalf.y, w.gateHalf.z)) {
    objects.resize(kGates + n + w.bullets);
    bulletPos.resize(w.bullets);
    world.setForceUpdateAllAabbs(false);
    auto put = [&](int index, btCollisionShape* shape, const glm::vec3& p, int flags, int group,
                   int mask) {
      btCollisionObject& o = objects[index];
      o.setCollisionShape(shape);
      btTransform t;
      t.setIdentity();
      t.setOrigin(btVector3(p.x, p.y, p.z));
      o.setWorldTransform(t);
      o.setCollisionFlags(flags);
      o.setUserIndex(index);
      world.addCollisionObject(&o, group, mask);
    };
    // The same pair rules as the run's layer matrix: bullets ignore the crowd
    // and each other; solid crowd members ignore each other.
    int crowdMask = kGate | (triggers ? kCrowd : 0);
    for (int g = 0; g < kGates; ++g) {
      put(g, &gateShape, w.gates[g],
          btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE, kGate,
          kCrowd | kBullet);
      objects[g].setActivationState(ISLAND_SLEEPING);
    }
    for (int i = 0; i < n; ++i) {
      put(kGates + i, &memberShape, w.Member(i, 0),
          btCollisionObject::CF_KINEMATIC_OBJECT |
              (triggers ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0),
          kCrowd, crowdMask);
      objects[kGates + i].setActivationState(DISABLE_DEACTIVATION);
    }
    for (int b = 0; b < w.bullets; ++b) {
      glm::vec3 p = w.Muzzle(b, 0);
      bulletPos[b] = btVector3(p.x, p.y, p.z);
      put(kGates + n + b, &bulletShape, p,
          btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE,
          kBullet, kGate);
      objects[kGates + n + b].setActivationState(DISABLE_DEACTIVATION);
    }
  }
  ~BulletWorld() {
    for (auto& o : objects) world.removeCollisionObject(&o);
  }

  void Place(btCollisionObject& o, const btVector3& p) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(p);
    o.setWorldTransform(t);
  }

  void Step() {
    int s = ++w.step;
    for (int i = 0; i < w.n; ++i) {
      glm::vec3 p = w.Member(i, s);
      Place(objects[kGates + i], btVector3(p.x, p.y, p.z));
    }
    for (int b = 0; b < w.bullets; ++b) {
      if (w.Fires(b, s)) {
        glm::vec3 p = w.Muzzle(b, s);
        bulletPos[b] = btVector3(p.x, p.y, p.z);
      } else {
        bulletPos[b] += btVector3(0, 0, kBulletSpeed * kDt);
      }
      Place(objects[kGates + w.n + b], bulletPos[b]);
    }
    world.performDiscreteCollisionDetection();
    // Enter/stay/exit bookkeeping from the touching manifolds.
    current.clear();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
      bool touching = false;
      for (int c = 0; c < pm->getNumContacts() && !touching; ++c)
        touching = pm->getContactPoint(c).getDistance() <= 0;
      if (!touching) continue;
      uint32_t a = pm->getBody0()->getUserIndex(), b = pm->getBody1()->getUserIndex();
      current.push_back(a < b ? (uint64_t(a) << 32 | b) : (uint64_t(b) << 32 | a));
    }
    std::sort(current.begin(), current.end());
    size_t i = 0, j = 0;
    while (i < previous.size() || j < current.size()) {
      if (j == current.size() || (i < previous.size() && previous[i] < current[j]))
        ++i;
      else if (i == previous.size() || current[j] < previous[i])
        ++j;
      else
        ++i, ++j;
      ++events;
    }
    previous.swap(current);
  }
};

void BM_Bullet(benchmark::State& state) {
  bool triggers = state.range(1) != 0;
  BulletWorld world(static_cast<int>(state.range(0)), triggers);
  for (int i = 0; i < 30; ++i) world.Step();
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) world.Step();
  auto t1 = std::chrono::steady_clock::now();
  double perStep = std::chrono::duration<double>(t1 - t0).count() / state.iterations();
  state.counters["contacts"] = static_cast<double>(world.previous.size());
  state.counters["ns_per_body"] = perStep * 1e9 / (world.w.n + world.w.bullets + kGates);
  Result& r = Results()[{triggers, world.w.n}];
  r.bullet = perStep;
  r.bulletContacts = world.previous.size();
}
#endif

void Register() {
  for (int triggers : {0, 1})
    for (int n : {100, 1000, 10000}) {
      std::string tag = std::string(triggers ? "trigger" : "solid") + "_crowd/" + std::to_string(n);
      benchmark::RegisterBenchmark(("Ours/" + tag).c_str(), BM_Ours)
          ->Args({n, triggers, 100})
          ->Unit(benchmark::kMicrosecond);
#ifdef TOVARIN_HAVE_BULLET
      benchmark::RegisterBenchmark(("Bullet/" + tag).c_str(), BM_Bullet)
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

void PrintSummary() {
  std::printf("\n%-14s %7s %12s %12s %8s %14s %14s %10s\n", "crowd", "N", "ours us", "bullet us",
              "ratio", "ours ns/body", "contacts ours", "bullet");
  for (auto& [key, r] : Results()) {
    int n = key.second;
    double bodies = n + n / 5 + kGates;
    std::printf("%-14s %7d %12.1f %12.1f %7.2fx %14.1f %14zu %10zu\n",
                key.first ? "trigger" : "solid", n, r.ours * 1e6, r.bullet * 1e6,
                r.ours > 0 ? r.bullet / r.ours : 0.0, r.ours * 1e9 / bodies, r.oursContacts,
                r.bulletContacts);
  }
  for (bool triggers : {false, true}) {
    auto& a = Results()[{triggers, 1000}];
    auto& b = Results()[{triggers, 10000}];
    if (a.ours > 0 && b.ours > 0)
      std::printf("%s crowd: cost per body at 10,000 / at 1,000 = %.2f\n",
                  triggers ? "trigger" : "solid",
                  (b.ours / (10000 + 2000 + kGates)) / (a.ours / (1000 + 200 + kGates)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  return 0;
}
