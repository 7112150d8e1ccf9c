#pragma once
// Builds object trees from scene data (docs/level-format.md). Awake and
// OnEnable run only once the whole tree exists with its references bound;
// on any error nothing is left behind and every problem is reported with
// file, object path and field.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_load_options.h"

namespace tov {

class GameObject;
class Transform;
class World;

class SceneLoader {
 public:
  struct Result {
    GameObject* root = nullptr;  // null on any error
    std::vector<std::string> errors;
    bool ok() const { return root != nullptr; }
  };
  struct ForestResult {
    std::vector<GameObject*> roots;  // empty on any error
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
  };

  // One object tree. fileName names the data in messages.
  static Result LoadTree(const nlohmann::json& tree, const std::string& fileName, World& world,
                         Transform* parent = nullptr, const SceneLoadOptions& options = {});
  // The same from JSON text; syntax errors give line and column.
  static Result LoadTreeText(std::string_view text, const std::string& fileName, World& world,
                             Transform* parent = nullptr, const SceneLoadOptions& options = {});
  // A new instance of content/prefabs/<name>.json.
  static Result LoadPrefab(std::string_view name, World& world, Transform* parent = nullptr,
                           const SceneLoadOptions& options = {});
  // Several top objects of one file (a scene); references may cross between them.
  static ForestResult LoadObjects(const nlohmann::json& objects, const std::string& fileName,
                                  World& world, Transform* parent = nullptr,
                                  const SceneLoadOptions& options = {});
};

}  // namespace tov
