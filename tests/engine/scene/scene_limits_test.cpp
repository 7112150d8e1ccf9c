// Files a player, a designer or a broken download hands the game: nesting
// and numbers beyond what the format allows are refused with a message,
// never a crash, a wrapped value or a pose that is not finite.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/world.h"
#include "engine/scene/json_document.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/tree_builder.h"
#include "tests/engine/scene/scene_test_types.h"

namespace tov::scene_test {
namespace {

// {"name": "N", "children": [ ... depth generations of "N" ... ]}, with
// `innermost` as the children of the last one.
std::string Chain(size_t depth, const std::string& innermost = "") {
  // Each generation adds one object and one array, so the JSON nests twice as deep as the objects
  // do: Chain(2) is four levels of brackets. With depth 0 the result is `innermost` alone.
  std::string text;
  for (size_t i = 0; i < depth; ++i) text += R"({"name":"N","children":[)";
  text += innermost;
  for (size_t i = 0; i < depth; ++i) text += "]}";
  return text;
}

// "/N/N/.../N" with `depth` names.
std::string ChainPath(size_t depth) {
  std::string path;
  for (size_t i = 0; i < depth; ++i) path += "/N";
  return path;
}

// Loads `text` into a world of its own and checks that a refusal leaves it empty. That world ends
// with this function, so callers may compare r.root with null but must not dereference it.
SceneLoader::Result Load(const std::string& text,
                         const std::map<std::string, std::string, std::less<>>& prefabs = {}) {
  World world;
  SceneLoadOptions options;
  options.logErrors = false;
  // The lookup replaces prefab files with the map, whose std::less<> comparator lets find() take
  // the string_view directly. The map is captured by reference, which holds because the load
  // finishes within this call. An unlisted name returns a failed document, so the loader gets a
  // message to report instead of an empty prefab.
  options.prefabs = [&prefabs](std::string_view name) {
    std::string file = "prefabs/" + std::string(name) + ".json";
    auto it = prefabs.find(name);
    if (it == prefabs.end()) return JsonDocument::Failure(file, file + ": no such prefab");
    return ParseJsonText(it->second, file);
  };
  auto r = SceneLoader::LoadTreeText(text, "deep.json", world, nullptr, options);
  // The step comes before the count so that objects whose removal waits for the end of a frame are
  // gone by then. The world started empty, so after a refusal one remaining object is enough to
  // fail the check.
  world.Step(0.02f);
  EXPECT_TRUE(r.root || world.objectCount() == 0) << "a refused file left objects behind";
  return r;
}

// Matches a fragment anywhere in any message and returns false for an empty list, so a load that
// fails silently does not pass.
bool AnyContains(const std::vector<std::string>& errors, const std::string& fragment) {
  for (const std::string& e : errors)
    if (e.find(fragment) != std::string::npos) return true;
  return false;
}

TEST(SceneLimits, ObjectsNestUpToTheLimitAndNoFurther) {
  struct Case {
    const char* what;
    std::string text;
    std::map<std::string, std::string, std::less<>> prefabs;
    bool loads;
    std::string fragment;  // of the error when it does not load
  };
  const std::string refused = "children: objects nested deeper than 256 levels";
  const Case cases[] = {
      {"at the limit", Chain(kMaxObjectDepth), {}, true, ""},
      {"one past the limit",
       Chain(kMaxObjectDepth + 1),
       {},
       false,
       "deep.json: " + ChainPath(kMaxObjectDepth) + ": " + refused},
      // A prefab of 200 generations placed 100 deep: each file is shallow,
      // the tree they build is not.
      {"past the limit through a prefab",
       Chain(99, R"({"prefab":"Tall"})"),
       {{"Tall", Chain(200)}},
       false,
       refused},
      {"thousands deep (overflowed the stack before)",
       Chain(13000),
       {},
       false,
       "arrays and objects nested deeper than 1000 levels"},
      {"deep arrays in a field value",
       R"({"name":"R","components":[{"type":"SceneProbe","fields":{"target":)" +
           std::string(20000, '[') + std::string(20000, ']') + "}}]}",
       {},
       false,
       "deep.json:1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = Load(c.text, c.prefabs);
    if (c.loads) {
      EXPECT_NE(r.root, nullptr);
      EXPECT_TRUE(r.errors.empty()) << ::testing::PrintToString(r.errors);
    } else {
      EXPECT_EQ(r.root, nullptr);
      EXPECT_TRUE(AnyContains(r.errors, c.fragment))
          << ::testing::PrintToString(r.errors) << "\n  lacks: " << c.fragment;
    }
  }
}

// Each value is of the right kind but cannot be held by its field: it is
// refused with the file, object and field named, instead of being wrapped,
// truncated or turned into infinity.
TEST(SceneLimits, NumbersOutsideTheirFieldAreRefused) {
  // `fields` is pasted between the braces of the component's "fields" object, so it has to be a
  // valid list of JSON members.
  struct Case {
    const char* fields;  // SceneProbe's, on object /R
    const char* fragment;
  };
  // The values are picked so that a careless conversion would look plausible: cut to 32 bits,
  // 4294967301 becomes 5, 1099511627776 becomes 0, and 4294967296 becomes 0, a valid kind (Plain).
  // 9223372036854775808 is one more than a signed 64-bit integer holds, and 1e39 exceeds the
  // largest float, about 3.4e38. Kinds 99 and -7 do fit an integer, so they get the "unknown
  // value" message rather than the range one. Inside a value the message adds the place, [1] for
  // an array element or z for a named part.
  const Case cases[] = {
      {R"("count": 4294967301)", "SceneProbe.count: the number 4294967301 is out of range"},
      {R"("count": 9223372036854775808)", "SceneProbe.count: the number 9223372036854775808"},
      {R"("count": -2147483649)", "SceneProbe.count: the number -2147483649 is out of range"},
      {R"("numbers": [1, 1099511627776])", "SceneProbe.numbers: [1]: the number 1099511627776"},
      {R"("speed": 1e39)", "SceneProbe.speed: the number 1e+39 is out of range"},
      {R"("offset": [0, 1e308, 0])", "SceneProbe.offset: [1]: the number 1e+308"},
      {R"("offset": {"x": 0, "y": 0, "z": -1e300})", "SceneProbe.offset: z: the number -1e+300"},
      {R"("turn": [1e300, 0, 0])", "SceneProbe.turn: [0]: the number 1e+300"},
      {R"("kind": 99)", "SceneProbe.kind: unknown value 99; known: Plain (0), Fancy (1), Odd (2)"},
      {R"("kind": -7)", "SceneProbe.kind: unknown value -7"},
      {R"("kind": 4294967296)", "SceneProbe.kind: the number 4294967296 is out of range"},
      {R"("flag": 2)", "SceneProbe.flag: expected a boolean, got 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    std::string text = std::string(R"({"name":"R","components":[{"type":"SceneProbe","fields":{)") +
                       c.fields + "}}]}";
    auto r = Load(text);
    EXPECT_EQ(r.root, nullptr);
    // One bad value must give exactly one message. The assertion also guards the errors[0] below,
    // and because it returns from the test on failure, the cases after a wrong count do not run.
    ASSERT_EQ(r.errors.size(), 1u) << ::testing::PrintToString(r.errors);
    EXPECT_NE(r.errors[0].find(std::string("deep.json: /R: ") + c.fragment), std::string::npos)
        << r.errors[0];
  }
}

TEST(SceneLimits, TransformsThatAreNotFiniteAreRefused) {
  struct Case {
    const char* what;
    const char* text;
    const char* fragment;
  };
  // The first three cases fail on a number that no float can hold. In the last two each number
  // fits but the combination down the tree does not: 1e30 * 1e30 is 1e60, and a position of 1e20
  // under a scale of 1e20 is 1e40. The error belongs to /R/C, where the overflow first appears,
  // and its child D must not add a second message.
  const Case cases[] = {
      {"position beyond float", R"({"name":"R","transform":{"position":[1e308,0,0]}})",
       "deep.json: /R: transform.position: [0]: the number 1e+308 is out of range"},
      {"uniform scale beyond float", R"({"name":"R","transform":{"scale":1e39}})",
       "deep.json: /R: transform.scale: the number 1e+39 is out of range"},
      {"rotation beyond float", R"({"name":"R","transform":{"rotation":[0,-1e39,0]}})",
       "deep.json: /R: transform.rotation: [1]: the number -1e+39"},
      {"scales that overflow together",
       R"({"name":"R","transform":{"scale":1e30},"children":[
            {"name":"C","transform":{"scale":1e30},"children":[{"name":"D"}]}]})",
       "deep.json: /R/C: transform: the position, rotation and scale down to this object "
       "overflow"},
      {"a position scaled past float",
       R"({"name":"R","transform":{"scale":1e20},"children":[
            {"name":"C","transform":{"position":[0,1e20,0]}}]})",
       "deep.json: /R/C: transform:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = Load(c.text);
    EXPECT_EQ(r.root, nullptr);
    ASSERT_EQ(r.errors.size(), 1u) << ::testing::PrintToString(r.errors);
    EXPECT_NE(r.errors[0].find(c.fragment), std::string::npos) << r.errors[0];
  }
}

// Engine components that read their own nested values hold them to the
// same rules.
TEST(SceneLimits, NestedValuesOfEngineComponentsAreChecked) {
  struct Case {
    const char* component;  // {"type": ..., "fields": ...} on object /R
    const char* fragment;
  };
  // Here the bad number sits inside a component's own structure: padding sides, clips, events,
  // controller parameters, states and curve keys. The fragments therefore quote different
  // wordings, some with the field name and some with just the inner complaint.
  const Case cases[] = {
      {R"({"type":"HorizontalLayoutGroup","fields":{"padding":[4294967301,0,0,0]}})",
       "HorizontalLayoutGroup.padding: the number 4294967301 is out of range"},
      {R"({"type":"HorizontalLayoutGroup","fields":{"padding":{"left":-2147483649}}})",
       "HorizontalLayoutGroup.padding: left: the number -2147483649"},
      {R"({"type":"BakedAnimation","fields":{"clips":[{"name":"Run","length":1e300}]}})",
       "\"length\" must be a non-negative number, got 1e+300"},
      {R"({"type":"BakedAnimation","fields":{"clips":[{"name":"Run","length":1,
          "events":[{"function":"Hit","time":1e39}]}]}})",
       "event 'Hit' has an invalid time 1e+39"},
      {R"({"type":"Animator","fields":{"controller":{"parameters":[
          {"name":"speed","type":"float","default":1e39}],"states":[{"name":"Idle"}]}}})",
       "default 1e+39 does not fit the type float"},
      {R"({"type":"Animator","fields":{"controller":{"parameters":[
          {"name":"n","type":"int","default":4294967296}],"states":[{"name":"Idle"}]}}})",
       "default 4294967296 does not fit the type int"},
      {R"({"type":"Animator","fields":{"controller":{"states":[{"name":"Idle","length":1e300}]}}})",
       "\"length\" must be a number, got 1e+300"},
      {R"({"type":"Animator","fields":{"controller":{"states":[{"name":"Idle","curves":[
          {"path":".","position":[{"time":0,"value":[0,1e39,0]}]}]}]}}})",
       "\"value\" is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    auto r = Load(std::string(R"({"name":"R","components":[)") + c.component + "]}");
    EXPECT_EQ(r.root, nullptr);
    ASSERT_EQ(r.errors.size(), 1u) << ::testing::PrintToString(r.errors);
    // The object prefix and the fragment are searched for separately, because some fragments start
    // in the middle of the message and do not follow the prefix directly.
    EXPECT_NE(r.errors[0].find("deep.json: /R: "), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[0].find(c.fragment), std::string::npos) << r.errors[0];
  }
}

// Fields with a declared range (Range / Min in their registration).
struct RangedProbe : Component {
  // Both defaults lie inside the ranges declared below, so a case that sets one field leaves the
  // other at a legal value.
  int hp = 2;
  float share = 0.5f;
  static void Reflect(TypeBuilder<RangedProbe>& t) {
    // Min and Range apply to the field added just before them, so their place in the chain
    // matters. The bounds are inclusive: 2 is accepted for hp, and both 0 and 1 for share.
    t.Field("hp", &RangedProbe::hp).Min(2).Field("share", &RangedProbe::share).Range(0, 1);
  }
};
TOV_REGISTER_COMPONENT(RangedProbe)

TEST(SceneLimits, DeclaredRangesAreEnforced) {
  struct Case {
    const char* fields;
    const char* error;  // empty: loads
  };
  // The type's own limits are tested before the declared range. 2147483647 is the largest int and
  // loads, since hp has no upper bound. -2147483648 still fits an int and so reaches the minimum
  // check, while 2147483648 does not fit and is reported as out of range although it is more than
  // 2.
  const Case cases[] = {
      {R"("hp": 2, "share": 0)", ""},
      {R"("hp": 2147483647, "share": 1)", ""},
      {R"("hp": 1)", "deep.json: /R: RangedProbe.hp: must be 2 or more, got 1"},
      {R"("hp": -2147483648)", "RangedProbe.hp: must be 2 or more, got -2147483648"},
      {R"("hp": 2147483648)", "RangedProbe.hp: the number 2147483648 is out of range"},
      {R"("share": 1.5)", "deep.json: /R: RangedProbe.share: must be from 0 to 1, got 1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    std::string text =
        std::string(R"({"name":"R","components":[{"type":"RangedProbe","fields":{)") + c.fields +
        "}}]}";
    auto r = Load(text);
    // An empty string marks a case that has to load, and it skips the checks on the error list.
    if (*c.error == 0) {
      EXPECT_NE(r.root, nullptr) << ::testing::PrintToString(r.errors);
      continue;
    }
    ASSERT_EQ(r.errors.size(), 1u) << ::testing::PrintToString(r.errors);
    EXPECT_NE(r.errors[0].find(c.error), std::string::npos) << r.errors[0];
  }
}

}  // namespace
}  // namespace tov::scene_test
