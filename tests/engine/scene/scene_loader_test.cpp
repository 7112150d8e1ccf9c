/*
 * Loads object trees from inline JSON, prefabs and a content resource into a live world, then
 * checks the objects, field values, references and wake order that result. Further tests write a
 * loaded tree back to JSON and load it again, or make a load fail and look for leftovers. The test
 * components append their Awake and OnDestroy calls to a shared trace, which the tests compare as
 * an exact list. Path references are the recurring theme: they have to bind to the right object
 * before anything wakes, also across prefab instances and copies of the same tree.
 */
#include "engine/scene/scene_loader.h"

#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/scene/scene_writer.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tests/engine/scene/scene_test_types.h"

namespace tov::scene_test {
namespace {

using nlohmann::json;

// Every kind of value and reference: absolute, relative, forward, to a
// component on another object, inside a list, to the object itself.
const char* kTree = R"({
  "name": "Root",
  "tag": "Player",
  "layer": "UI",
  "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2 },
  "components": [ { "type": "SceneProbe", "fields": {
    "count": 4, "speed": 2.5, "flag": true, "label": "hi",
    "offset": { "x": 1, "y": 0, "z": -1 }, "turn": [0, 0, 45], "numbers": [3, 1, 2],
    "kind": "Fancy",
    "target": "/Root/Gates/Gate 2", "anchor": "Gates", "link": "Gates/Gate 1",
    "targets": ["Gates/Gate 1", null, "."] } } ],
  "children": [
    { "name": "Gates", "children": [
      { "name": "Gate 1", "components": [
        { "type": "SceneLink", "enabled": false, "fields": { "id": 11, "probe": "../.." } } ] },
      { "name": "Gate 2", "active": false, "layer": 3 } ] } ]
})";

class SceneLoaderTest : public ::testing::Test {
 protected:
  // The trace outlives a single test, so it is emptied first; otherwise the exact comparisons
  // would also see calls from earlier tests.
  void SetUp() override { Trace().clear(); }
  World world;
  ContentRootScope content;
};

TEST_F(SceneLoaderTest, BuildsObjectsValuesAndReferences) {
  auto r = SceneLoader::LoadTree(json::parse(kTree), "tree.json", world);
  // The streamed message is evaluated only when the assertion fails, so errors.front() is not
  // called on the empty list of a successful load.
  ASSERT_TRUE(r.ok()) << r.errors.front();
  GameObject* root = r.root;
  GameObject* gates = root->FindChild("Gates");
  GameObject* gate1 = root->FindChild("Gates/Gate 1");
  GameObject* gate2 = root->FindChild("Gates/Gate 2");
  ASSERT_TRUE(gates && gate1 && gate2);

  EXPECT_EQ(root->tag, "Player");
  // A layer may be given by name, as here, or by number, as for Gate 2 below.
  EXPECT_EQ(root->layer(), LayerMask::NameToLayer("UI"));
  EXPECT_EQ(gate2->layer(), 3);
  EXPECT_FALSE(gate2->activeSelf());
  // Gate 2 is switched off, which must not affect its sibling.
  EXPECT_TRUE(gate1->activeInHierarchy());
  Transform* t = root->transform();
  EXPECT_EQ(t->localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(t->localScale(), glm::vec3(2));
  EXPECT_NEAR(t->localEulerAngles().y, 90.0f, 1e-3f);

  auto* probe = root->GetComponent<SceneProbe>();
  auto* link = gate1->GetComponent<SceneLink>();
  ASSERT_TRUE(probe && link);
  EXPECT_EQ(probe->count, 4);
  EXPECT_FLOAT_EQ(probe->speed, 2.5f);
  EXPECT_TRUE(probe->flag);
  EXPECT_EQ(probe->label, "hi");
  EXPECT_EQ(probe->offset, glm::vec3(1, 0, -1));
  // `turn` is given in degrees but held as a quaternion, so the angle read back is compared with a
  // tolerance.
  EXPECT_NEAR(EulerDegreesFromQuat(probe->turn).z, 45.0f, 1e-3f);
  EXPECT_EQ(probe->numbers, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(probe->kind, ProbeKind::Fancy);
  // The kind of reference follows from the field and not from the path. "/Root/Gates/Gate 2"
  // starts at the top, while "Gates" starts at the object that holds the component. A path names
  // an object, and the field then takes that object, its transform or its SceneLink, as its type
  // requires.
  EXPECT_EQ(probe->target.get(), gate2);
  EXPECT_EQ(probe->anchor.get(), gates->transform());
  EXPECT_EQ(probe->link.get(), link);
  ASSERT_EQ(probe->targets.size(), 3u);
  EXPECT_EQ(probe->targets[0].get(), gate1);
  // A null in a list keeps its slot as an unset reference, so the entries after it do not move up.
  EXPECT_TRUE(probe->targets[1].IsUnset());
  EXPECT_EQ(probe->targets[2].get(), root);
  EXPECT_FALSE(link->enabled());
  EXPECT_EQ(link->id, 11);
  // From Gate 1, ".." is Gates and "../.." is Root, whose SceneProbe is bound. The link component
  // is disabled, yet it can still be found and referred to.
  EXPECT_EQ(link->probe.get(), probe);
}

TEST_F(SceneLoaderTest, AwakeRunsOnceTheWholeTreeExistsWithBoundReferences) {
  // The root wakes first, yet already sees the object and the component that
  // are built after it.
  json tree = json::parse(R"({
    "name": "Root",
    "components": [ { "type": "SceneProbe", "fields": { "target": "Later", "link": "Later" } } ],
    "children": [ { "name": "Later", "components": [ { "type": "SceneLink", "fields": { "id": 5 } } ] } ]
  })");
  auto r = SceneLoader::LoadTree(tree, "tree.json", world);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(Trace(), (std::vector<std::string>{"Awake:Root", "Awake:Later"}));
  auto* probe = r.root->GetComponent<SceneProbe>();
  // These two fields hold what the probe saw during its own Awake. The id 5 shows that Later's
  // field values were already set then, not just that the object existed.
  EXPECT_EQ(probe->awakeTarget, "Later");
  EXPECT_EQ(probe->awakeLinkId, 5);
}

TEST_F(SceneLoaderTest, PrefabInstancesTakeOverridesAndExtraChildren) {
  json track = json::parse(R"({
    "name": "Track",
    "children": [
      { "prefab": "SceneGate", "name": "Gate 1" },
      { "prefab": "SceneGate", "name": "Gate 2",
        "transform": { "position": [2, 0, 9] },
        "components": [
          { "type": "SceneProbe", "fields": { "count": 5, "target": "../Gate 1/Label", "link": "/Track/Gate 1/Label",
            "anchor": null } },
          { "type": "SceneLink", "fields": { "id": 99 } } ],
        "overrides": { "Label": { "tag": "Finish",
          "components": [ { "type": "SceneLink", "fields": { "id": 8 } } ] } },
        "children": [ { "name": "Extra" } ] },
      { "prefab": "SceneRedGate" }
    ]
  })");
  // Gate 1 is a plain instance, Gate 2 changes values at its root and on the inner Label, and the
  // third is a prefab built on another. Comparing the first two shows what an instance may change
  // without touching its neighbour.
  auto r = SceneLoader::LoadTree(track, "track.json", world);
  ASSERT_TRUE(r.ok()) << r.errors.front();
  GameObject* gate1 = r.root->FindChild("Gate 1");
  GameObject* gate2 = r.root->FindChild("Gate 2");
  GameObject* red = r.root->FindChild("SceneRedGate");
  ASSERT_TRUE(gate1 && gate2 && red);

  // Untouched instance: the prefab's values, its references inside itself.
  auto* p1 = gate1->GetComponent<SceneProbe>();
  GameObject* label1 = gate1->FindChild("Label");
  EXPECT_EQ(gate1->tag, "Gate");
  EXPECT_EQ(gate1->transform()->localPosition(), glm::vec3(0, 0, 5));
  EXPECT_EQ(p1->count, 1);
  // The prefab's inner paths bind within this instance, so two gates from one prefab do not share
  // a Label.
  EXPECT_EQ(p1->target.get(), label1);
  EXPECT_EQ(p1->anchor.get(), label1->transform());
  EXPECT_EQ(label1->GetComponent<SceneLink>()->probe.get(), p1);

  // Overridden instance: changed values win, the rest and the inner references stay its own.
  auto* p2 = gate2->GetComponent<SceneProbe>();
  GameObject* label2 = gate2->FindChild("Label");
  EXPECT_EQ(gate2->transform()->localPosition(), glm::vec3(2, 0, 9));
  EXPECT_EQ(p2->count, 5);
  EXPECT_EQ(p2->label, "gate");
  EXPECT_EQ(p2->target.get(), label1);  // the instance's own data reaches into another instance
  EXPECT_EQ(p2->link.get(), label1->GetComponent<SceneLink>());
  EXPECT_EQ(p2->anchor.get(), nullptr);  // cleared, though the prefab bound it first
  // A component entry whose type the prefab already has changes that component instead of adding a
  // second one. SceneLink is not on the gate's own object in the plain instance's data used here,
  // but an entry for it must end up as a component with id 99.
  EXPECT_EQ(gate2->GetComponents<SceneProbe>().size(), 1u);
  ASSERT_NE(gate2->GetComponent<SceneLink>(), nullptr);
  EXPECT_EQ(gate2->GetComponent<SceneLink>()->id, 99);
  EXPECT_EQ(label2->tag, "Finish");
  EXPECT_EQ(label2->GetComponent<SceneLink>()->id, 8);
  // The override of Label sets just the id, so the link's probe reference from the prefab survives
  // and points to this instance's probe.
  EXPECT_EQ(label2->GetComponent<SceneLink>()->probe.get(), p2);
  // Children listed on the instance come after those of the prefab: Label is at 0 and Extra at 1.
  ASSERT_EQ(gate2->transform()->childCount(), 2);
  EXPECT_EQ(gate2->transform()->GetChild(1)->gameObject()->name, "Extra");

  // A prefab made from another prefab, named after itself when the instance gives no name.
  auto* pr = red->GetComponent<SceneProbe>();
  EXPECT_EQ(pr->label, "red");
  EXPECT_EQ(pr->count, 1);
  EXPECT_EQ(pr->target.get(), red->FindChild("Label"));
}

TEST_F(SceneLoaderTest, LoadedInactiveTreeSleepsUntilActivated) {
  SceneLoadOptions options;
  options.inactive = true;
  auto r = SceneLoader::LoadPrefab("SceneGate", world, nullptr, options);
  ASSERT_TRUE(r.ok()) << r.errors.front();
  EXPECT_FALSE(r.root->activeSelf());
  // The frames give a pending Awake the chance to run, so an empty trace means that the tree
  // really sleeps.
  world.StepFrames(2);
  EXPECT_TRUE(Trace().empty());
  r.root->SetActive(true);
  // No step runs between SetActive and this check, so waking happens inside the call, parent
  // before child.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"Awake:Gate", "Awake:Label"}));
}

TEST_F(SceneLoaderTest, FailedLoadLeavesNothingBehind) {
  GameObject* parent = world.CreateGameObject("Parent");
  size_t before = world.objectCount();
  json tree = json::parse(kTree);
  // children[0] is Gates and its children[1] is Gate 2, the last object in the tree. The unknown
  // field name "cuont" is thus the single error in an otherwise valid tree.
  tree["children"][0]["children"][1]["components"] =
      json::parse(R"([{"type": "SceneProbe", "fields": {"cuont": 1}}])");
  auto r = SceneLoader::LoadTree(tree, "tree.json", world, parent->transform());
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.errors.size(), 1u);
  // These checks run before the step on purpose: straight after the failure no part of the tree
  // may be visible, not even to a search that includes inactive objects. The total count is
  // compared after a step, when delayed removal is done.
  EXPECT_EQ(parent->transform()->childCount(), 0);
  EXPECT_TRUE(world.FindObjectsOfType<SceneProbe>(true).empty());
  EXPECT_EQ(world.RootObjects(world.activeScene()), std::vector<GameObject*>{parent});
  world.Step(0.02f);
  EXPECT_EQ(world.objectCount(), before);
  EXPECT_TRUE(Trace().empty());  // nothing woke, so nothing is destroyed either
}

TEST_F(SceneLoaderTest, WrittenTreeLoadsBackToTheSameTree) {
  json tree = json::parse(kTree);
  tree["children"].push_back(json::parse(R"({ "prefab": "SceneGate", "name": "Gate 3",
      "components": [ { "type": "SceneProbe", "fields": { "label": "third", "numbers": [9] } } ] })"));
  auto first = SceneLoader::LoadTree(tree, "tree.json", world);
  ASSERT_TRUE(first.ok());
  std::vector<std::string> warnings;
  json written = SceneWriter::Write(first.root, &warnings);
  EXPECT_TRUE(warnings.empty());
  const json& fields = written["components"][0]["fields"];
  // The writer turns relative paths into absolute ones, and "." becomes "/Root". A reference to a
  // component is written as the path of its object.
  EXPECT_EQ(fields["target"], "/Root/Gates/Gate 2");
  EXPECT_EQ(fields["link"], "/Root/Gates/Gate 1");
  EXPECT_EQ(fields["targets"], json::parse(R"(["/Root/Gates/Gate 1", null, "/Root"])"));

  // The first tree is still in the world and its root is also called Root, so "/Root/Gates/Gate 2"
  // would fit both trees. The checks below make sure that the path is resolved in the tree being
  // loaded.
  auto second = SceneLoader::LoadTree(written, "written.json", world);
  ASSERT_TRUE(second.ok()) << second.errors.front();
  EXPECT_TRUE(JsonNear(SceneWriter::Write(second.root), written));
  // The copy's references point into the copy.
  auto* probe = second.root->GetComponent<SceneProbe>();
  EXPECT_EQ(probe->target.get(), second.root->FindChild("Gates/Gate 2"));
  EXPECT_EQ(probe->link.get(), second.root->FindChild("Gates/Gate 1")->GetComponent<SceneLink>());
  auto* gate3 = second.root->FindChild("Gate 3")->GetComponent<SceneProbe>();
  EXPECT_EQ(gate3->target.get(), second.root->FindChild("Gate 3/Label"));
  EXPECT_EQ(gate3->label, "third");
  EXPECT_EQ(gate3->numbers, std::vector<int>{9});
}

TEST_F(SceneLoaderTest, WriterNullsReferencesThatLeaveTheTreeAndSaysSo) {
  GameObject* outside = world.CreateGameObject("Outside");
  auto r = SceneLoader::LoadTree(
      json::parse(R"({ "name": "A", "components": [ { "type": "SceneProbe" } ] })"), "a.json",
      world);
  ASSERT_TRUE(r.ok());
  // The target is assigned after loading because Outside is not below A. The writer has to put
  // null in its place and name the field in a warning.
  r.root->GetComponent<SceneProbe>()->target = outside;
  std::vector<std::string> warnings;
  json written = SceneWriter::Write(r.root, &warnings);
  EXPECT_TRUE(written["components"][0]["fields"]["target"].is_null());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("SceneProbe.target"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("outside the written tree"), std::string::npos) << warnings[0];
}

TEST_F(SceneLoaderTest, LevelResourceLoadsAsAChildWithItsTemplateAsleep) {
  JsonDocument doc = Resources::Load("Mode0/Level 1");
  ASSERT_TRUE(doc) << doc.error;
  GameObject* catalogue = world.CreateGameObject("Catalogue");
  auto r = SceneLoader::LoadTree(*doc, doc.file, world, catalogue->transform());
  ASSERT_TRUE(r.ok()) << r.errors.front();
  EXPECT_EQ(r.root->transform()->parent(), catalogue->transform());
  GameObject* dynamic = r.root->FindChild("Template/Dynamic");
  // The reference binds even though Dynamic lies under an inactive object.
  EXPECT_EQ(r.root->GetComponent<SceneProbe>()->target.get(), dynamic);
  EXPECT_EQ(Trace(), std::vector<std::string>{"Awake:Level"});
  r.root->FindChild("Template")->SetActive(true);
  // The trace was not cleared, so the count is the one Awake of Level plus two from the activated
  // template.
  EXPECT_EQ(Trace().size(), 3u);  // the gate and its label inside Dynamic
}

}  // namespace
}  // namespace tov::scene_test
