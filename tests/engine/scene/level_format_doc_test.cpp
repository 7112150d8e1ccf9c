// Loads the example of docs/level-format.md, so the page cannot drift from
// what the loader accepts.
#include <source_dir.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/field_codec.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace tov::scene_test {

enum class ExampleGateKind { Add, Multiply };

}  // namespace tov::scene_test

// Stands at global scope, which is why the names are fully qualified. The strings are what the
// page's JSON writes for the kind field.
TOV_ENUM_NAMES(tov::scene_test::ExampleGateKind, {tov::scene_test::ExampleGateKind::Add, "Add"},
               {tov::scene_test::ExampleGateKind::Multiply, "Multiply"})

namespace tov::scene_test {

// Stands in for a game's gate component. The defaults of 0 and Add differ from the values expected
// of gate 2, so a field that the loader skipped would show up.
struct ExampleGate : Component {
  int amount = 0;
  ExampleGateKind kind = ExampleGateKind::Add;
  TransformRef label;
  // The strings here are the keys the example uses under fields; renaming one here or on the page
  // breaks the match.
  static void Reflect(TypeBuilder<ExampleGate>& t) {
    t.Field("amount", &ExampleGate::amount)
        .Field("kind", &ExampleGate::kind)
        .Field("label", &ExampleGate::label);
  }
};

struct ExampleLevelMap : Component {
  std::string finishStr;
  Ref<GameObject> firstGate;
  static void Reflect(TypeBuilder<ExampleLevelMap>& t) {
    t.Field("finishStr", &ExampleLevelMap::finishStr)
        .Field("firstGate", &ExampleLevelMap::firstGate);
  }
};

// The example names its components by type, so both have to be registered before a load can create
// them.
TOV_REGISTER_COMPONENT(ExampleGate)
TOV_REGISTER_COMPONENT(ExampleLevelMap)

namespace {

// The ```json blocks after the heading, in order.
std::vector<std::string> JsonBlocksAfter(const std::string& text, const std::string& heading) {
  std::vector<std::string> blocks;
  // The line breaks on both sides make the heading match as a whole line. If it is not found, the
  // loop is skipped and the list is empty.
  size_t at = text.find("\n" + heading + "\n");
  // Stops at the next heading of the same level. In the last section this is npos, which no
  // position exceeds, so the search runs to the end of the text.
  size_t end = text.find("\n## ", at + 1);
  while (at != std::string::npos) {
    size_t open = text.find("```json\n", at);
    if (open == std::string::npos || open > end) break;
    // The opening fence with its line break is 8 characters long, so the content starts at open +
    // 8.
    size_t close = text.find("```", open + 8);
    blocks.push_back(text.substr(open + 8, close - open - 8));
    at = close + 3;
  }
  return blocks;
}

TEST(LevelFormatDoc, ExampleLoads) {
  std::ifstream in(std::string(TOVARIN_SOURCE_DIR) + "/docs/level-format.md");
  std::stringstream text;
  text << in.rdbuf();
  auto blocks = JsonBlocksAfter(text.str(), "## Example");
  // The order on the page matters: the first block is used as the Gate prefab and the second as
  // the level.
  ASSERT_EQ(blocks.size(), 2u);

  World world;
  SceneLoadOptions options;
  options.prefabs = [&](std::string_view name) {
    return name == "Gate" ? ParseJsonText(blocks[0], "prefabs/Gate.json")
                          : JsonDocument::Failure("prefabs/" + std::string(name) + ".json",
                                                  "not in the example");
  };
  auto r =
      SceneLoader::LoadTreeText(blocks[1], "levels/Mode0/Level 1.json", world, nullptr, options);
  ASSERT_TRUE(r.ok()) << r.errors.front();

  GameObject* gate1 = r.root->FindChild("Template/Dynamic/Gate 1");
  GameObject* gate2 = r.root->FindChild("Template/Dynamic/Gate 2");
  ASSERT_TRUE(gate1 && gate2);
  // Compares addresses, so the reference must lead to this very object and not to an equal copy.
  EXPECT_EQ(r.root->GetComponent<ExampleLevelMap>()->firstGate.get(), gate1);
  EXPECT_EQ(gate1->GetComponent<ExampleGate>()->amount, 2);
  EXPECT_EQ(gate2->GetComponent<ExampleGate>()->amount, 3);
  EXPECT_EQ(gate2->GetComponent<ExampleGate>()->kind, ExampleGateKind::Multiply);
  EXPECT_EQ(gate2->GetComponent<ExampleGate>()->label.get(),
            gate2->FindChild("Label")->transform());
  EXPECT_EQ(gate2->FindChild("Label")->transform()->localScale(), glm::vec3(1.2f));
  // The gates above were found below Template although it is switched off.
  EXPECT_FALSE(r.root->FindChild("Template")->activeSelf());
}

}  // namespace
}  // namespace tov::scene_test
