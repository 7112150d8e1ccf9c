#pragma once
// Writes an object tree back as scene data, in the format SceneLoader reads.
// Prefab instances are written out in full (the tree keeps no link to its
// prefabs). References become absolute paths inside the written tree.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tov {

class GameObject;

class SceneWriter {
 public:
  // warnings (optional) receives what could not be written faithfully:
  // references to objects outside the tree, ambiguous paths, unregistered
  // component types.
  static nlohmann::json Write(GameObject* root, std::vector<std::string>* warnings = nullptr);
};

}  // namespace tov
