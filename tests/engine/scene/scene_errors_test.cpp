/*
 * Feeds the scene loader small trees with known faults and checks the messages it returns. Cases
 * holds one tree for each fault with the pieces its message must contain, and SceneErrorTest loads
 * each as case.json, with TablePrefab serving prefabs from a table in memory. A failed load must
 * give one error, no root and an empty world. The last test puts several faults in one tree and
 * expects them all from a single load.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/scene/scene_test_types.h"

namespace tov::scene_test {
namespace {

// Apart from Fine, these prefabs are faulty on purpose, and LoopA and LoopB contain each other.
// The transparent comparison lets TablePrefab search with a string_view without making a string
// first.
const std::map<std::string, std::string, std::less<>> kPrefabs = {
    {"Fine", R"({ "components": [ { "type": "SceneProbe" } ] })"},
    {"Bad", R"({ "children": [ { "name": "Deep", "components": [
                 { "type": "SceneProbe", "fields": { "speed": "fast" } } ] } ] })"},
    {"Leaky",
     R"({ "components": [ { "type": "SceneProbe", "fields": { "target": "../Sibling" } } ] })"},
    {"LoopA", R"({ "children": [ { "prefab": "LoopB" } ] })"},
    {"LoopB", R"({ "children": [ { "name": "Inner", "children": [ { "prefab": "LoopA" } ] } ] })"},
};

JsonDocument TablePrefab(std::string_view name) {
  std::string file = "prefabs/" + std::string(name) + ".json";
  auto it = kPrefabs.find(name);
  if (it == kPrefabs.end()) return JsonDocument::Failure(file, file + ": no such prefab");
  return ParseJsonText(it->second, file);
}

struct ErrorCase {
  const char* name;
  std::string text;                    // loaded as case.json
  std::vector<std::string> fragments;  // all in the one error message
};

// gtest finds this through the parameter's namespace, so it has to stay next to ErrorCase. It
// keeps whole JSON texts out of the test output.
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

// A tree with one fault; the message must name the file, the object and the field.
std::string With(const char* components) {
  // The component sits on R, which has the single child C, so reference paths start from R: C can
  // be found, C/Nope cannot.
  return std::string(R"({ "name": "R", "children": [ { "name": "C" } ], "components": [ )") +
         components + " ] }";
}

// The list is built on the first call, so it is ready whenever gtest asks for the parameters,
// whatever the order of static initialisation.
const std::vector<ErrorCase>& Cases() {
  static const std::vector<ErrorCase> cases = [] {
    std::vector<ErrorCase> c;
    auto add = [&](const char* name, std::string text, std::vector<std::string> fragments) {
      c.push_back({name, std::move(text), std::move(fragments)});
    };
    add("UnknownComponentType",
        R"({ "name": "R", "children": [ { "name": "C", "components": [ { "type": "SceneProbee" } ] } ] })",
        {"case.json: /R/C: components[0] (SceneProbee): unknown component type \"SceneProbee\"",
         "did you mean \"SceneProbe\""});
    add("UnknownField", With(R"({ "type": "SceneProbe", "fields": { "cuont": 1 } })"),
        {"case.json: /R: SceneProbe.cuont: unknown field", "did you mean \"count\"",
         "fields of SceneProbe: count"});
    add("WrongValueType", With(R"({ "type": "SceneProbe", "fields": { "count": "x" } })"),
        {"case.json: /R: SceneProbe.count: expected a number, got \"x\""});
    // The [1] in the message is the position in the list counted from 0, which points at the "a".
    add("WrongElementType", With(R"({ "type": "SceneProbe", "fields": { "numbers": [1, "a"] } })"),
        {"case.json: /R: SceneProbe.numbers: [1]: expected a number, got \"a\""});
    // A bad reference in a list is reported under the field's name without a position, unlike the
    // number above.
    add("WrongReferenceInList",
        With(R"({ "type": "SceneProbe", "fields": { "targets": ["C", 5] } })"),
        {"case.json: /R: SceneProbe.targets: expected a path to an object (or null), got 5"});
    add("UnknownEnumerator", With(R"({ "type": "SceneProbe", "fields": { "kind": "Weird" } })"),
        {"case.json: /R: SceneProbe.kind: unknown enumerator \"Weird\""});
    add("UnresolvedReference",
        With(R"({ "type": "SceneProbe", "fields": { "target": "C/Nope" } })"),
        {"case.json: /R: SceneProbe.target: unresolved reference \"C/Nope\": no object \"Nope\" "
         "under /R/C"});
    // A leading slash starts the search at the top of the file, where R is the one object.
    add("AbsoluteReferenceToAnotherTop",
        With(R"({ "type": "SceneProbe", "fields": { "target": "/Other/C" } })"),
        {"case.json: /R: SceneProbe.target: unresolved reference \"/Other/C\": no object \"Other\" "
         "at the top of the file"});
    // R is itself at the top, so a single step up already leaves the file.
    add("ReferenceAboveTheFile", With(R"({ "type": "SceneProbe", "fields": { "anchor": ".." } })"),
        {"case.json: /R: SceneProbe.anchor: unresolved reference \"..\": \"..\" climbs above the "
         "top of the file"});
    // The path is good, as the resolved /R/C in the message shows; what fails is that C has no
    // component of the type the field needs.
    add("ReferencedObjectLacksComponent",
        With(R"({ "type": "SceneProbe", "fields": { "link": "C" } })"),
        {"case.json: /R: SceneProbe.link: reference \"C\" (/R/C): object 'C' has no component of "
         "the referenced type"});
    add("ReferenceNotAPath", With(R"({ "type": "SceneProbe", "fields": { "target": 5 } })"),
        {"case.json: /R: SceneProbe.target: expected a path to an object (or null), got 5"});
    add("ComponentFieldsNotAnObject", With(R"({ "type": "SceneProbe", "fields": [1] })"),
        {"case.json: /R: components[0] (SceneProbe): fields: expected an object"});
    add("UnknownLayer", R"({ "name": "R", "children": [ { "name": "C", "layer": "Watr" } ] })",
        {"case.json: /R/C: layer: unknown layer \"Watr\"", "did you mean \"Water\"",
         "known layers: Default"});
    add("LayerOutOfRange", R"({ "name": "R", "layer": 40 })",
        {"case.json: /R: layer: expected a layer name or a number 0..31, got 40"});
    add("MisspelledKey", R"({ "name": "R", "compnents": [] })",
        {"case.json: /R: unknown key \"compnents\" (did you mean \"components\"?)"});
    add("BadTransform", R"({ "name": "R", "transform": { "position": [1, 2] } })",
        {"case.json: /R: transform.position: expected a vector, got [1,2]"});
    add("ChildrenNotAList", R"({ "name": "R", "children": { "name": "C" } })",
        {"case.json: /R: children: expected an array"});
    // The slash separates the steps of a reference path, so an object with one in its name could
    // not be addressed.
    add("NameWithSlash", R"({ "name": "R", "children": [ { "name": "A/B" } ] })",
        {"case.json: /R/A/B: name: \"A/B\" cannot contain '/'"});
    add("BadJson", "{\n  \"name\": \"R\",\n  \"tag\": ,\n}", {"case.json:3:10: syntax error"});
    // The prefab could not be loaded and the instance has no name of its own, so the path shows
    // the prefab's name in brackets.
    add("UnknownPrefab", R"({ "name": "R", "children": [ { "prefab": "Missing" } ] })",
        {"case.json: /R/(Missing): prefab \"Missing\": prefabs/Missing.json: no such prefab"});
    // The fault is located in the prefab's own file first, under the prefab's name; the instance's
    // name B1 appears in the part that says where it was used.
    add("ErrorInsidePrefab",
        R"({ "name": "R", "children": [ { "prefab": "Bad", "name": "B1" } ] })",
        {"prefabs/Bad.json: /Bad/Deep: SceneProbe.speed: expected a number, got \"fast\"",
         "; instanced at case.json: /R/B1"});
    // Sibling does exist beside the instance, but a prefab's references must resolve within the
    // prefab, so the step up is refused.
    add("PrefabReferenceLeavesPrefab",
        R"({ "name": "R", "children": [ { "name": "Sibling" }, { "prefab": "Leaky" } ] })",
        {"prefabs/Leaky.json: /Leaky: SceneProbe.target: unresolved reference \"../Sibling\"",
         "climbs above the top of the prefab \"Leaky\"", "; instanced at case.json: /R/Leaky"});
    // The cycle is noticed when LoopA comes up for the second time, inside LoopB. The places of
    // use are then listed from the innermost outwards.
    add("PrefabCycle", R"({ "name": "R", "children": [ { "prefab": "LoopA" } ] })",
        {"prefabs/LoopB.json: /LoopB/Inner/(LoopA): prefab: \"LoopA\" contains itself: LoopA -> "
         "LoopB -> LoopA",
         "; instanced at prefabs/LoopA.json: /LoopA/LoopB; instanced at case.json: /R/LoopA"});
    // Keys under overrides are paths from the instance's root, here Fine, and not from R.
    add("OverrideOfMissingObject",
        R"({ "name": "R", "children": [ { "prefab": "Fine", "overrides": { "Nope": { "tag": "X" } } } ] })",
        {"case.json: /R/Fine: overrides[\"Nope\"]: no object \"Nope\" under \"Fine\""});
    // The prefab is sound and the bad field is written at the instance, so the message names
    // case.json.
    add("OverrideOfMissingField", R"({ "name": "R", "children": [ { "prefab": "Fine",
          "components": [ { "type": "SceneProbe", "fields": { "nope": 1 } } ] } ] })",
        {"case.json: /R/Fine: SceneProbe.nope: unknown field"});
    return c;
  }();
  return cases;
}

class SceneErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SceneErrorTest, NamesFileObjectAndFieldAndLeavesNothing) {
  const ErrorCase& c = GetParam();
  World world;
  SceneLoadOptions options;
  options.prefabs = TablePrefab;
  options.logErrors = false;
  auto r = SceneLoader::LoadTreeText(c.text, "case.json", world, nullptr, options);
  EXPECT_EQ(r.root, nullptr);
  ASSERT_EQ(r.errors.size(), 1u) << ::testing::PrintToString(r.errors);
  for (const std::string& f : c.fragments)
    EXPECT_NE(r.errors[0].find(f), std::string::npos) << r.errors[0] << "\n  lacks: " << f;
  // Counts after a step, so a half-built tree must be gone once the world has run on.
  world.Step(0.02f);
  EXPECT_EQ(world.objectCount(), 0u);
}

// gtest accepts just letters, digits and underscores in these names and needs them to be unique,
// which the name of each new case has to respect.
INSTANTIATE_TEST_SUITE_P(Kinds, SceneErrorTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneErrors, EveryFaultOfAFileIsReportedAtOnce) {
  World world;
  SceneLoadOptions options;
  options.logErrors = false;
  auto r = SceneLoader::LoadTreeText(
      R"({ "name": "R", "layer": "Nope", "children": [ { "name": "C", "components": [ { "type": "Nope" },
           { "type": "SceneProbe", "fields": { "count": 1.5, "target": "X" } } ] } ] })",
      "many.json", world, nullptr, options);
  EXPECT_FALSE(r.ok());
  // The four are the layer on R, the unknown component type on C, the fraction 1.5 given for count
  // and the unresolved target X. A bad component therefore must not stop the one after it from
  // being checked.
  EXPECT_EQ(r.errors.size(), 4u) << ::testing::PrintToString(r.errors);
}

}  // namespace
}  // namespace tov::scene_test
