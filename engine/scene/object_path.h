#pragma once
// Paths that name objects inside one file's tree: absolute from the file's
// top objects ("/Root/Gates/Gate 1") or relative to an object ("../Sibling",
// "Label", "."). docs/level-format.md describes them for designers.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tov {

class GameObject;

class ObjectPath {
 public:
  // The file's top objects, under the names the file gives them.
  using Tops = std::vector<std::pair<std::string, GameObject*>>;

  // Null with why set when the path names nothing or climbs above the tops.
  // scopeName ("the file", "the prefab \"Gate\"") is used in why.
  static GameObject* Resolve(const Tops& tops, GameObject* from, std::string_view path,
                             std::string_view scopeName, std::string& why);
  // A path of child names below go ("Label/Text"; "." allowed, ".." not).
  static GameObject* Descendant(GameObject* go, std::string_view relative, std::string& why);
  // go's absolute path within the tops ("/Root/Gates").
  static std::string Of(const Tops& tops, GameObject* go);
  // First child of that name that is not being destroyed.
  static GameObject* ChildNamed(GameObject* go, std::string_view name);
};

}  // namespace tov
