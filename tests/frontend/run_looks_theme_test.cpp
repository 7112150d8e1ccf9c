// The run's settings: which level of which family looks how, and what a
// setting puts into the picture.
#include "frontend/run_looks_theme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/render/scene_draw.h"
#include "engine/scene/resources.h"
#include "frontend/run_looks_scenery.h"

namespace tov {
namespace {

using render::MeshKind;

// Checks theme lookup and refusal on a RunThemeTable, then StyleRun by the meshes it leaves in a
// SceneDraw. Tests that need the real settings share one table, loaded from the content folder at
// first use and read from then on. The refusal test parses into a table of its own, so the shared
// one stays as loaded. The drawing tests fill a SceneDraw with plain track segments or gate
// frames, style it once, and then count and measure what stands in their place.
const RunThemeTable& Shipped() {
  static const RunThemeTable table = [] {
    RunThemeTable t;
    std::string error;
    // EXPECT rather than ASSERT, because the lambda returns a value and ASSERT macros only work in
    // functions returning void.
    EXPECT_TRUE(t.Load((Resources::ContentRoot() / "looks" / "run_looks.json").string(), error))
        << error;
    return t;
  }();
  return table;
}

TEST(RunThemes, EachFamilyAndLevelRangeHasItsOwnSetting) {
  struct Case {
    const char* family;
    int level;
    const char* look;
  };
  // Several cases sit on both sides of a range's edge, such as levels 25 and 26 of Mode0 or 30 and
  // 31 of Mode3. Level 400 shows that the last range has no upper end.
  const Case cases[] = {
      {"Mode0", 1, "meadow"},   {"Mode0", 25, "meadow"},  {"Mode0", 26, "beach"},
      {"Mode0", 100, "autumn"}, {"Mode0", 126, "city"},   {"Mode0", 201, "night"},
      {"Mode0", 275, "sunset"}, {"Mode0", 400, "sunset"}, {"Mode1", 1, "glacier"},
      {"Mode1", 36, "aurora"},  {"Mode2", 5, "temple"},   {"Mode2", 70, "duskcanyon"},
      {"Mode3", 30, "crystal"}, {"Mode3", 31, "lava"},    {"Mode3", 60, "lava"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family) + "/" + std::to_string(c.level));
    const RunTheme* t = Shipped().For(c.family, c.level);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, c.look);
  }
  EXPECT_EQ(Shipped().For("Mode9", 1), nullptr);

  // No two families share a setting, and the main family changes every 25 levels.
  std::set<std::string> seen;
  // Indexed by family number: the levels walked for Mode0 to Mode3.
  const int counts[] = {275, 70, 70, 60};
  for (int f = 0; f < 4; ++f) {
    const std::string family = "Mode" + std::to_string(f);
    // A set, so a setting that covers many levels of its family counts once. An insert into `seen`
    // then fails only when an earlier family already used the name.
    std::set<std::string> own;
    for (int level = 1; level <= counts[f]; ++level) own.insert(Shipped().For(family, level)->name);
    for (const std::string& name : own) EXPECT_TRUE(seen.insert(name).second) << name;
  }
  // The set needs an order for the colours, so they are compared by red, green and blue. Alpha is
  // left out: two grounds that differ only in alpha count as one.
  std::set<glm::vec4, bool (*)(const glm::vec4&, const glm::vec4&)> tracks(
      [](const glm::vec4& a, const glm::vec4& b) {
        return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b);
      });
  // Visits levels 1, 26, 51 and so on to 251, one in each range of 25, which makes the 11 grounds
  // expected below.
  for (int level = 1; level <= 275; level += 25)
    tracks.insert(Shipped().For("Mode0", level)->ground);
  EXPECT_EQ(tracks.size(), 11u) << "every setting of the main family has its own ground";
}

TEST(RunThemes, EveryTextureASettingNamesIsALayerOfTheRunMaterial) {
  std::ifstream in(Resources::ContentRoot() / "prefabs" / "RunCamera.json");
  const nlohmann::json camera = nlohmann::json::parse(in);
  std::set<std::string> layers;
  for (const auto& child : camera["children"])
    if (child.value("name", "") == "RunMaterials")
      for (const auto& name : child["components"][0]["fields"]["textures"])
        layers.insert(name.get<std::string>());
  // With no layers found, the file check below would pass without having looked at anything.
  ASSERT_FALSE(layers.empty());
  for (const std::string& name : layers)
    EXPECT_TRUE(
        std::filesystem::is_regular_file(Resources::ContentRoot() / "textures" / (name + ".svg")))
        << name;
  for (const char* family : {"Mode0", "Mode1", "Mode2", "Mode3"})
    for (int level = 1; level <= 275; ++level) {
      // Levels up to 275 are asked of every family, also past the 60 or 70 walked above, so this
      // leans on the last range staying open.
      const RunTheme* t = Shipped().For(family, level);
      // An empty name means the setting uses no texture there, so it is skipped.
      for (const std::string* tex :
           {&t->trackTexture, &t->railTexture, &t->groundTexture, &t->sceneryTexture})
        if (!tex->empty()) {
          EXPECT_EQ(layers.count(*tex), 1u) << t->name << ": " << *tex;
        }
    }
}

TEST(RunThemes, ABrokenTableIsRefusedWithEveryProblemNamedAndTheOldOneKept) {
  RunThemeTable table;
  std::string error;
  ASSERT_TRUE(table.Parse(R"({"families": {"Mode0": [{"fromLevel": 1, "look": "a"}]},
                              "looks": {"a": {}}})",
                          error))
      << error;
  // One document with many faults: ranges starting at 3 and then falling to 2, an unknown look, a
  // colour component of 2, an unknown mesh and an unknown key. All must appear in the one error
  // text, so Parse has to gather problems rather than stop at the first.
  const char* bad = R"({"families": {"Mode0": [{"fromLevel": 3, "look": "a"},
                                               {"fromLevel": 2, "look": "nope"}]},
                        "looks": {"a": {"track": [2, 0, 0], "scenery": [{"mesh": "Tree"}],
                                        "colour": [1, 1, 1]}}})";
  EXPECT_FALSE(table.Parse(bad, error));
  for (const char* part :
       {"families.Mode0[0].fromLevel: the first range must start at level 1",
        "families.Mode0[1].look: no setting \"nope\"", "rising order", "looks.a.track: colour",
        "looks.a.scenery[0].mesh: unknown mesh \"Tree\"", "looks.a.colour: unknown key"})
    EXPECT_NE(error.find(part), std::string::npos) << part << "\nin:\n" << error;
  // The exact comparison also shows that the error text is replaced, not added to the previous
  // one.
  EXPECT_FALSE(table.Parse("{", error));
  EXPECT_EQ(error, "not a JSON object");
  ASSERT_NE(table.For("Mode0", 1), nullptr);
  EXPECT_EQ(table.For("Mode0", 1)->name, "a");
}

// The scale is applied before the move, so `sx` widens the mesh without shifting it. At(-3, 25,
// 0.778) keeps the position (-3, 0, 25) in column 3, and column 0 has length 0.778; the tests read
// both back.
glm::mat4 At(float x, float z, float sx = 1.0f) {
  return glm::scale(glm::translate(glm::mat4(1.0f), {x, 0.0f, z}), {sx, 1.0f, 1.0f});
}

int Count(const SceneDraw& d, MeshKind kind) {
  int n = 0;
  for (const auto& m : d.meshes) n += m.mesh == render::ToMeshId(kind);
  return n;
}

TEST(RunThemes, TheSettingPaintsTheTrackAndStandsItsSceneryOnGroundBesideIt) {
  const RunTheme& theme = *Shipped().Find("meadow");
  SceneDraw d;
  for (int i = 0; i < 10; ++i) d.AddMesh(MeshKind::TrackSegment, At(0, 10.0f * i), glm::vec4(1), 0);
  render::TextureArray textures(4, 4, 2, render::TextureFormat::RGBA32);
  render::Texture2D tiles;
  tiles.name = theme.trackTexture;
  // 4 x 4 pixels of four bytes make the 64 bytes filled below.
  tiles.image.width = tiles.image.height = 4;
  tiles.image.pixels.assign(64, 200);
  // The named picture goes into layer 1, not 0, so the layer expected on the floor below cannot
  // come from a plain zero.
  ASSERT_TRUE(textures.CopyLayer(1, tiles));
  render::LightSettings light;
  StyleRun(theme, &textures, 1, d, light);

  EXPECT_EQ(light.skyTopColor, theme.light.skyTopColor);
  EXPECT_EQ(Count(d, MeshKind::TrackSegment), 0);
  EXPECT_EQ(Count(d, MeshKind::TrackFloor), 10);
  EXPECT_EQ(Count(d, MeshKind::TrackRail), 10);
  EXPECT_EQ(Count(d, MeshKind::Ground), 2);
  int scenery = 0;
  for (const render::MeshInstance& m : d.meshes) {
    if (m.mesh == render::ToMeshId(MeshKind::TrackFloor)) {
      EXPECT_EQ(m.color, theme.track);
      EXPECT_EQ(m.textureLayer, 1);
    }
    if (m.mesh == render::ToMeshId(MeshKind::Ground)) {
      // Beside the track, not under it (no two surfaces in one plane), and
      // from behind the start to well past the end.
      const float halfWidth = 100.0f * glm::length(glm::vec3(m.model[0]));
      // The length of column 0 is the x scale, and the mesh is taken to reach 100 units each way
      // at scale 1. The centre's distance less the half width is the ground's inner edge.
      EXPECT_GE(std::abs(m.model[3].x) - halfWidth, 5.29f);
      const float halfLength = 100.0f * glm::length(glm::vec3(m.model[2]));
      EXPECT_LT(m.model[3].z - halfLength, -20.0f);
      EXPECT_GT(m.model[3].z + halfLength, 150.0f);
    }
    // Scenery is told from other meshes by mesh and colour together, since instances carry no mark
    // of their setting.
    for (const RunScenery& s : theme.scenery)
      if (m.mesh == render::ToMeshId(s.mesh) && m.color == s.color) {
        ++scenery;
        EXPECT_FLOAT_EQ(m.model[3].y, 0.0f) << "stands on the ground";
        EXPECT_GE(std::abs(m.model[3].x), 7.0f) << "clear of the track";
      }
  }
  EXPECT_GT(scenery, 20);

  // The same level scatters the same way in every frame.
  SceneDraw again;
  for (int i = 0; i < 10; ++i)
    again.AddMesh(MeshKind::TrackSegment, At(0, 10.0f * i), glm::vec4(1), 0);
  StyleRun(theme, &textures, 1, again, light);
  ASSERT_EQ(again.meshes.size(), d.meshes.size());
  for (size_t i = 0; i < d.meshes.size(); ++i) EXPECT_EQ(again.meshes[i].model, d.meshes[i].model);
}

TEST(RunThemes, APairOfGatePanelsSharesOneMiddlePostWithOneCap) {
  // Level 1's first pair: a narrow left frame and a wide right one whose
  // inner posts stand 0.16 apart.
  SceneDraw d;
  d.AddMesh(MeshKind::TrackSegment, At(0, 0), glm::vec4(1), 0);
  d.AddMesh(MeshKind::GateFrame, At(-3.0f, 25.0f, 0.778f), glm::vec4(1), 0);
  // With posts about 1.9 from the middle of an unscaled frame, the inner ones land near -3 + 0.778
  // * 1.9 = -1.52 and 1.6 - 1.556 * 1.9 = -1.36.
  d.AddMesh(MeshKind::GateFrame, At(1.6f, 25.0f, 1.556f), glm::vec4(1), 0);
  d.AddMesh(MeshKind::GateFrame, At(0.0f, 45.0f), glm::vec4(1), 0);  // another gate
  render::LightSettings light;
  // No texture array is passed: the gates must come out the same without one.
  StyleRun(*Shipped().Find("meadow"), nullptr, 1, d, light);
  EXPECT_EQ(Count(d, MeshKind::GateFrame), 0);
  EXPECT_EQ(Count(d, MeshKind::GateBeam), 3);
  std::vector<glm::vec3> posts;
  for (const auto& m : d.meshes)
    if (m.mesh == render::ToMeshId(MeshKind::GatePost)) {
      posts.emplace_back(m.model[3]);
      // Posts keep their shape however wide the frame is.
      EXPECT_NEAR(glm::length(glm::vec3(m.model[0])), 1.0f, 1e-4f);
    }
  ASSERT_EQ(posts.size(), 5u);  // 3 for the pair, 2 for the single gate
  // Had the pair kept both inner posts, two of them would be only 0.16 apart.
  for (size_t i = 0; i < posts.size(); ++i)
    for (size_t j = i + 1; j < posts.size(); ++j)
      EXPECT_GT(glm::distance(posts[i], posts[j]), 1.0f);
}

}  // namespace
}  // namespace tov
