#pragma once
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/render/mesh_kind.h"
#include "engine/render/render_frame.h"

namespace tov {

// One kind of scenery a setting scatters beside the track.
struct RunScenery {
  render::MeshKind mesh = render::MeshKind::Rock;
  glm::vec4 color{1.0f};
  float weight = 1.0f;  // share among the setting's kinds
  float minScale = 1.0f, maxScale = 1.0f;
};

// How a stretch of levels looks: the setting of the run (docs/level-format.md,
// "Run settings").
struct RunTheme {
  std::string name;
  glm::vec4 track{0.88f, 0.86f, 0.98f, 1.0f};
  glm::vec4 rail{0.97f, 0.97f, 1.0f, 1.0f};
  glm::vec4 trim{1.0f, 0.78f, 0.3f, 1.0f};
  glm::vec4 ground{0.55f, 0.8f, 0.45f, 1.0f};
  glm::vec4 gateFrame{0.95f, 0.95f, 1.0f, 1.0f};
  std::string trackTexture, railTexture, groundTexture, sceneryTexture;
  render::LightSettings light;
  std::vector<RunScenery> scenery;  // near, on the ground beside the track
  float sceneryPerTen = 2.0f;       // pieces per 10 units of track, each side
  std::vector<RunScenery> far;      // the horizon: hills, towers
};

// Which setting each level of each family has. Read from
// content/looks/run_looks.json.
class RunThemeTable {
 public:
  // False with every problem in `error` (one per line); the table is then
  // left as it was.
  bool Parse(const std::string& jsonText, std::string& error);
  bool Load(const std::string& file, std::string& error);

  // The setting of `level` of `family` ("Mode0"): the last range whose first
  // level is at most `level`. Null when the family has none.
  const RunTheme* For(const std::string& family, int level) const;
  const RunTheme* Find(const std::string& name) const;
  size_t size() const { return themes_.size(); }

 private:
  struct Range {
    int fromLevel;
    std::string theme;
  };
  std::map<std::string, RunTheme> themes_;
  std::map<std::string, std::vector<Range>> families_;
};

}  // namespace tov
