/*
 * Pins down when a component's hooks run and what survives a destroy or a copy. Most tests build a
 * small tree in the fixture's World, step it with chosen frame lengths and compare the recorded
 * hook calls with an exact list. The Tracer components write to the fixture's list through one
 * global pointer, so that list has to be cleared between the phases of a test. Other tests cover
 * fixed steps, cloning with its references, and poses under a parent.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/field_codec.h"
#include "engine/core/world.h"

namespace tov {
namespace {

// Points at the running test's list and does not own it; null outside a test, which turns
// recording off.
std::vector<std::string>* gTrace = nullptr;

struct Tracer : Component {
  std::string id = "t";
  void Note(const std::string& e) {
    if (gTrace) gTrace->push_back(id + ":" + e);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gTrace = &trace; }
  // Runs before the fixture's members are destroyed, so the hooks fired by the world's own
  // teardown write nothing.
  void TearDown() override { gTrace = nullptr; }
  std::vector<std::string> trace;
  World world;
};

TEST_F(LifecycleTest, FirstFrameOrderAndDeferredDestroy) {
  GameObject* go = world.CreateGameObject("a");
  go->AddComponent<Tracer>();
  // Awake and OnEnable run inside AddComponent, before any frame; Start waits for the first Step.
  EXPECT_EQ(trace, (std::vector<std::string>{"t:Awake", "t:OnEnable"}));
  trace.clear();
  world.Step(0.02f);
  EXPECT_EQ(trace,
            (std::vector<std::string>{"t:Start", "t:FixedUpdate", "t:Update", "t:LateUpdate"}));
  trace.clear();
  Ref<GameObject> ref(go);
  world.Destroy(go);
  EXPECT_TRUE(ref);   // still there until the end of the frame
  world.Step(0.01f);  // no physics step in this frame
  // The 0.01 s frame is shorter than a 0.02 s physics step, so FixedUpdate is absent. The object
  // still gets its full last frame before the teardown hooks.
  EXPECT_EQ(trace,
            (std::vector<std::string>{"t:Update", "t:LateUpdate", "t:OnDisable", "t:OnDestroy"}));
  EXPECT_FALSE(ref);
  // Using a Ref whose object is gone throws; it does not hand out a dangling pointer.
  EXPECT_THROW(ref->SetActive(true), std::runtime_error);
}

TEST_F(LifecycleTest, InactiveObjectAwakensOnFirstActivationAndTogglesEnable) {
  GameObject* parent = world.CreateGameObject("p");
  parent->SetActive(false);
  GameObject* child = world.CreateGameObject("c", parent->transform());
  auto* t = child->AddComponent<Tracer>();
  // Under an inactive parent not even Awake runs; it is put off until the first activation.
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"t:Awake", "t:OnEnable"}));
  trace.clear();
  parent->SetActive(false);
  parent->SetActive(true);
  t->SetEnabled(false);
  // Disabling twice is deliberate: the second call changes nothing and must not send another
  // OnDisable.
  t->SetEnabled(false);
  // Awake does not appear again, as it runs once in a component's life while OnEnable follows each
  // activation.
  EXPECT_EQ(trace, (std::vector<std::string>{"t:OnDisable", "t:OnEnable", "t:OnDisable"}));
  trace.clear();
  world.Step(0.02f);
  EXPECT_TRUE(trace.empty()) << "a disabled component gets neither Start nor Update";
  t->SetEnabled(true);
  world.Step(0.02f);
  // Start was held back during the disabled frame and now comes in the first frame the component
  // is enabled.
  EXPECT_EQ(trace, (std::vector<std::string>{"t:OnEnable", "t:Start", "t:FixedUpdate", "t:Update",
                                             "t:LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulatorAndTimeScale) {
  struct Counter : Component {
    int fixed = 0, frames = 0;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++frames; }
  };
  auto* c = world.CreateGameObject()->AddComponent<Counter>();
  struct Case {
    float dt;
    int frames;
    int expectedSteps;
  };
  // 0.02 s frames give exactly one step each; 1/60 s frames give 5 steps in 6 frames.
  for (Case k : {Case{0.02f, 50, 50}, Case{1.0f / 60.0f, 60, 50}, Case{0.05f, 4, 10}}) {
    c->fixed = 0;
    world.StepFrames(k.frames, k.dt);
    // The expected count is total time over 0.02 s: four frames of 0.05 s make 0.2 s, or 10 steps.
    // The tolerance of one allows for float rounding and for time carried over from the case
    // before, which used the same world.
    EXPECT_NEAR(c->fixed, k.expectedSteps, 1) << "dt " << k.dt;
  }
  c->fixed = 0;
  c->frames = 0;
  double t0 = world.time();
  // At scale zero frames go on and Update is still called, but game time and physics stand still;
  // only the unscaled delta shows the real frame length.
  world.SetTimeScale(0);
  world.StepFrames(30, 0.02f);
  EXPECT_EQ(c->fixed, 0);
  EXPECT_EQ(c->frames, 30);
  EXPECT_DOUBLE_EQ(world.time(), t0);
  EXPECT_FLOAT_EQ(world.deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(world.unscaledDeltaTime(), 0.02f);
  // A very long frame is clamped, so physics does not spiral.
  world.SetTimeScale(1);
  c->fixed = 0;
  world.Step(5.0f);
  // Unclamped, 5 s would need 250 steps of 0.02 s; 17 steps cover at most 0.34 s.
  EXPECT_LE(c->fixed, 17);
}

TEST_F(LifecycleTest, DestroyedBeforeItsFirstFrameNeverStarts) {
  struct Case {
    const char* what;
    std::function<void(World&, GameObject* parent, Tracer* t)> destroy;
  };
  const std::vector<Case> cases = {
      {"Destroy(component)", [](World& w, GameObject*, Tracer* t) { w.Destroy(t); }},
      {"Destroy(its object)", [](World& w, GameObject*, Tracer* t) { w.Destroy(t->gameObject()); }},
      {"Destroy(its parent)", [](World& w, GameObject* parent, Tracer*) { w.Destroy(parent); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GameObject* parent = world.CreateGameObject("parent");
    Ref<GameObject> parentRef(parent);
    auto* t = world.CreateGameObject("child", parent->transform())->AddComponent<Tracer>();
    // Drops the Awake and OnEnable recorded when the component was added, leaving just what the
    // destroy causes.
    trace.clear();
    k.destroy(world, parent, t);
    world.Step(0.02f);
    // The Step runs a whole frame, yet Start and Update are missing: a component marked for
    // destruction before its first frame skips straight to teardown.
    EXPECT_EQ(trace, (std::vector<std::string>{"t:OnDisable", "t:OnDestroy"}));
    // In the first two cases the parent is still alive and would stay in the world for the next
    // case; in the third it is already gone.
    world.Destroy(parentRef.get());  // what is left of the case
    world.Step(0.02f);
  }
}

// Holds a reference of each sort that cloning must tell apart: to an object in the copied tree, to
// one outside it, and to a component in the tree.
struct Holder : Component {
  Ref<GameObject> inside;
  Ref<GameObject> outside;
  Ref<Holder> peer;
  int value = 0;
  static void Reflect(TypeBuilder<Holder>& t) {
    t.Field("inside", &Holder::inside)
        .Field("outside", &Holder::outside)
        .Field("peer", &Holder::peer)
        .Field("value", &Holder::value);
  }
};
TOV_REGISTER_COMPONENT(Holder)

TEST_F(LifecycleTest, InstantiateCopiesTreeAndRemapsInnerReferences) {
  GameObject* elsewhere = world.CreateGameObject("elsewhere");
  GameObject* proto = world.CreateGameObject("proto");
  GameObject* child = world.CreateGameObject("child", proto->transform());
  child->transform()->SetLocalPosition({1, 2, 3});
  auto* h = proto->AddComponent<Holder>();
  auto* h2 = child->AddComponent<Holder>();
  h->inside = child;
  h->outside = elsewhere;
  h->peer = h2;
  h->value = 7;

  // References that point into the copied tree must move to the matching copies, so inside leads
  // to the new child. The one to elsewhere, which is not copied, stays as it was.
  GameObject* copy = world.Instantiate(proto);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "proto(Clone)");
  auto* ch = copy->GetComponent<Holder>();
  GameObject* copyChild = copy->FindChild("child");
  ASSERT_NE(copyChild, nullptr);
  EXPECT_EQ(ch->value, 7);
  EXPECT_EQ(ch->inside.get(), copyChild);
  EXPECT_EQ(ch->outside.get(), elsewhere);
  EXPECT_EQ(ch->peer.get(), copyChild->GetComponent<Holder>());
  EXPECT_EQ(copyChild->transform()->localPosition(), glm::vec3(1, 2, 3));

  // Taken before the destroy, because ch itself dies with the copy and could not be read
  // afterwards.
  Ref<Holder> peerRef = ch->peer;
  world.Destroy(copy);
  world.Step(0.02f);
  EXPECT_FALSE(peerRef) << "a destroyed component reads as null";
  EXPECT_TRUE(h->peer) << "the original is untouched";
}

TEST_F(LifecycleTest, ParentedWorldPoseAndFind) {
  GameObject* root = world.CreateGameObject("root");
  GameObject* a = world.CreateGameObject("a", root->transform());
  GameObject* b = world.CreateGameObject("b", a->transform());
  root->transform()->SetLocalPosition({0, 0, 10});
  root->transform()->SetLocalEulerAngles({0, 90, 0});
  a->transform()->SetLocalPosition({0, 0, 1});
  // Turning root by 90 degrees about y swings its z axis onto world x. So a, one unit along root's
  // z, lies at (1, 0, 10), and b has no offset of its own.
  glm::vec3 p = b->transform()->position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.z, 10, 1e-5);
  // Find follows a path of names from the root, while FindDeep reaches b by its bare name two
  // levels down.
  EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
  EXPECT_EQ(root->transform()->FindDeep("b"), b->transform());
  // Re-parenting keeps the world pose.
  b->transform()->SetParent(nullptr);
  EXPECT_NEAR(b->transform()->position().x, 1, 1e-5);
  EXPECT_EQ(root->transform()->FindDeep("b"), nullptr);
}

}  // namespace
}  // namespace tov
