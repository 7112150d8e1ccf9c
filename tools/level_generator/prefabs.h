#pragma once
// The shared pieces every level is assembled from, written to
// content/prefabs/<Name>.json.
#include <string>
#include <vector>

#include "tools/level_generator/scene_json.h"

namespace tov::levelgen {

struct PrefabFile {
  std::string name;  // file name without .json
  Json tree;
};

std::vector<PrefabFile> BuildPrefabs();

// Local position of member i of a crowd of n, laid out the way the crowd's
// own grid does it, so the members a level places stand where the crowd
// would put them.
struct GridSlot {
  float x;
  float z;
};
GridSlot CrowdGridSlot(int index, int count);

}  // namespace tov::levelgen
