// The physics benchmark's workload in Bullet's btCollisionWorld, in the
// set-ups its users would pick for it.
//
// Every set-up sizes Bullet's manifold and algorithm pools for the scene's
// pair count (the defaults hold 4,096), keeps sleeping gates out of the AABB
// update (setForceUpdateAllAabbs(false)) and gives the pair rules as
// collision groups and masks, so filtered pairs never reach the narrowphase.
// Bullets are swept the way a collision world without sweeps is usually made
// to catch fast triggers: the bullet's shape is the capsule its sphere traces
// over the step (our scene sweeps dynamic triggers the same way).
#pragma once
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/physics_workload.h"

namespace physics_bench {

enum class BulletBroadphase {
  Dbvt,          // btDbvtBroadphase, Bullet's default: each moved proxy searches its pairs
  DbvtDeferred,  // the same tree with m_deferedcollide: one tree-against-tree search per step
  Sweep16,       // btAxisSweep3: sweep and prune, 16-bit quantized
  Sweep32,       // bt32BitAxisSweep3
};

struct BulletSetup {
  const char* name;
  BulletBroadphase broadphase;
  // Sphere-box pairs through btSphereBoxCollisionAlgorithm (exact) instead of
  // the general convex solver (GJK/EPA) the default configuration leaves them to.
  bool sphereBox;
  // False: bullets are plain spheres at their end position, so a sphere-box
  // test serves them too, but they miss what they touched on the way; not the
  // same work (nor the same pairs), kept as a lower bound of Bullet's cost.
  bool sweptBullets = true;
};

inline constexpr BulletSetup kBulletSetups[] = {
    {"dbvt", BulletBroadphase::Dbvt, false},
    {"dbvt_spherebox", BulletBroadphase::Dbvt, true},
    {"dbvt_deferred_spherebox", BulletBroadphase::DbvtDeferred, true},
    {"sap16", BulletBroadphase::Sweep16, false},
    {"sap16_spherebox", BulletBroadphase::Sweep16, true},
    {"sap32_spherebox", BulletBroadphase::Sweep32, true},
    {"sap16_spherebox_unswept", BulletBroadphase::Sweep16, true, false},
};

inline btDefaultCollisionConstructionInfo PoolsFor(const Workload& w) {
  btDefaultCollisionConstructionInfo info;
  // Every broadphase pair holds an algorithm and a manifold: in the trigger
  // crowd about four per member (neighbours and diagonals), plus the gates'.
  int pairs = std::max(4096, 5 * w.objects());
  info.m_defaultMaxPersistentManifoldPoolSize = pairs;
  info.m_defaultMaxCollisionAlgorithmPoolSize = pairs;
  return info;
}

inline std::unique_ptr<btBroadphaseInterface> MakeBroadphase(const BulletSetup& setup,
                                                             const Workload& w) {
  // Sweep and prune needs the world's bounds: the track loop with room for
  // the steering and the bullets that fly past its end.
  btVector3 lo(-10, -5, -5), hi(10, 10, w.loop + 20);
  // No rays are cast in this workload: the sweep's ray accelerator (a second
  // tree kept up to date on every move) is left out.
  bool noRayAccelerator = true;
  switch (setup.broadphase) {
    case BulletBroadphase::Dbvt:
      return std::make_unique<btDbvtBroadphase>();
    case BulletBroadphase::DbvtDeferred: {
      auto tree = std::make_unique<btDbvtBroadphase>();
      tree->m_deferedcollide = true;
      return tree;
    }
    case BulletBroadphase::Sweep16:
      return std::make_unique<btAxisSweep3>(lo, hi, static_cast<unsigned short>(w.objects() + 1),
                                            nullptr, noRayAccelerator);
    case BulletBroadphase::Sweep32:
      return std::make_unique<bt32BitAxisSweep3>(lo, hi, static_cast<unsigned>(w.objects() + 1),
                                                 nullptr, noRayAccelerator);
  }
  return nullptr;
}

struct BulletWorld {
  Workload w;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btCollisionWorld> world;
  btSphereShape memberShape;
  btCapsuleShapeZ bulletShape;  // the bullet's sphere swept over one step
  btSphereShape unsweptBulletShape{kBulletRadius};
  btBoxShape gateShape;
  bool swept;
  std::vector<btCollisionObject> objects;
  std::vector<btVector3> bulletPos;
  std::vector<uint64_t> previous, current;  // touching pairs, sorted
  size_t events = 0;

  static constexpr int kCrowd = 1, kGate = 2, kBullet = 4;

  BulletWorld(int n, bool triggers, const BulletSetup& setup)
      : w(n, triggers),
        config(PoolsFor(w)),
        broadphase(MakeBroadphase(setup, w)),
        memberShape(w.memberRadius),
        bulletShape(kBulletRadius, w.BulletStep().z),
        gateShape(btVector3(w.gateHalf.x, w.gateHalf.y, w.gateHalf.z)),
        swept(setup.sweptBullets) {
    // Exact boxes: the margin would round the gates' edges by 0.04.
    gateShape.setMargin(0);
    if (setup.sphereBox) {
      boxSphere.m_swapped = true;
      dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                             &sphereBox);
      dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                             &boxSphere);
    }
    world = std::make_unique<btCollisionWorld>(&dispatcher, broadphase.get(), &config);
    objects.resize(w.objects());
    bulletPos.resize(w.bullets);
    world->setForceUpdateAllAabbs(false);
    auto put = [&](int index, btCollisionShape* shape, const glm::vec3& p, int flags, int group,
                   int mask) {
      btCollisionObject& o = objects[index];
      o.setCollisionShape(shape);
      Place(o, btVector3(p.x, p.y, p.z));
      o.setCollisionFlags(flags);
      o.setUserIndex(index);
      world->addCollisionObject(&o, group, mask);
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
      put(w.MemberIndex(i), &memberShape, w.Member(i, 0),
          btCollisionObject::CF_KINEMATIC_OBJECT |
              (triggers ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0),
          kCrowd, crowdMask);
      objects[w.MemberIndex(i)].setActivationState(DISABLE_DEACTIVATION);
    }
    for (int b = 0; b < w.bullets; ++b) {
      glm::vec3 p = w.Muzzle(b, 0);
      bulletPos[b] = btVector3(p.x, p.y, p.z);
      put(w.BulletIndex(b),
          swept ? static_cast<btCollisionShape*>(&bulletShape) : &unsweptBulletShape, p,
          btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE,
          kBullet, kGate);
      objects[w.BulletIndex(b)].setActivationState(DISABLE_DEACTIVATION);
    }
  }
  ~BulletWorld() {
    for (auto& o : objects) world->removeCollisionObject(&o);
  }

  static void Place(btCollisionObject& o, const btVector3& p) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(p);
    o.setWorldTransform(t);
  }

  void Step() {
    int s = ++w.step;
    for (int i = 0; i < w.n; ++i) {
      glm::vec3 p = w.Member(i, s);
      Place(objects[w.MemberIndex(i)], btVector3(p.x, p.y, p.z));
    }
    const btVector3 flight(0, 0, w.BulletStep().z);
    for (int b = 0; b < w.bullets; ++b) {
      // A bullet fired this step starts at the muzzle and flies one step, as
      // in our scene.
      if (w.Fires(b, s)) {
        glm::vec3 p = w.Muzzle(b, s);
        bulletPos[b] = btVector3(p.x, p.y, p.z);
      }
      bulletPos[b] += flight;
      Place(objects[w.BulletIndex(b)], swept ? bulletPos[b] - flight * 0.5f : bulletPos[b]);
    }
    // Manifolds keep their points across steps for a solver's warm start, and
    // a point whose shapes were moved along its normal is never dropped: a
    // collision world that only wants this step's overlaps starts clean.
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
      dispatcher.getManifoldByIndexInternal(m)->clearManifold();
    world->performDiscreteCollisionDetection();
    // Enter/stay/exit bookkeeping from the touching manifolds.
    current.clear();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
      bool touching = false;
      for (int c = 0; c < pm->getNumContacts() && !touching; ++c)
        touching = pm->getContactPoint(c).getDistance() <= 0;
      if (!touching) continue;
      current.push_back(PairOf(pm->getBody0()->getUserIndex(), pm->getBody1()->getUserIndex()));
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

}  // namespace physics_bench
