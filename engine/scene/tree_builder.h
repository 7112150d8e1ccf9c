#pragma once
// Builds object trees from scene data. One builder serves one file: add its
// root objects (one or several), then Finish resolves the references and
// wakes the trees, or discards everything when any error was found.
#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/scene/scene_load_options.h"

namespace tov {

// Objects of one file may nest this many generations deep, the file's top
// object being the first and the objects of its prefab instances counted
// where they land. Deeper objects are refused with an error.
inline constexpr size_t kMaxObjectDepth = 256;

class GameObject;
class Transform;
class World;

class TreeBuilder {
 public:
  TreeBuilder(World& world, std::string file, Transform* parent, SceneLoadOptions options = {});
  ~TreeBuilder();  // discards the trees when Finish was never reached
  TreeBuilder(const TreeBuilder&) = delete;
  TreeBuilder& operator=(const TreeBuilder&) = delete;

  // Builds one root object (no lifecycle calls yet). Null when nothing could be built.
  GameObject* AddRoot(const nlohmann::json& object);
  void AddError(std::string message);
  // Binds every reference; with no errors wakes the trees (unless deferred)
  // and returns true, otherwise destroys what was built and returns false.
  bool Finish();

  const std::vector<std::string>& errors() const;
  std::vector<GameObject*> roots() const;
  const std::string& file() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tov
