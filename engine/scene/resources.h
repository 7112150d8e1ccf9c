#pragma once
// Content loaded by path from the game's content folder.
//
// The content folder is, in order: the folder given to SetContentRoot, the
// environment variable TOVARIN_CONTENT (or TOVARIN_CONTENT_DIR), else the
// content/ folder of the source tree. Paths are relative to it, use '/' and
// may not climb out of it.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/scene/json_document.h"

namespace tov {

class Resources {
 public:
  // Folder that Load and Exists look in: Load("Mode0/Level 12") reads
  // levels/Mode0/Level 12.json.
  static constexpr std::string_view kResourceFolder = "levels";
  static constexpr std::string_view kPrefabFolder = "prefabs";

  static std::filesystem::path ContentRoot();
  // An empty path goes back to the environment / source-tree default. Clears the prefab cache.
  static void SetContentRoot(std::filesystem::path root);

  // Normalises a content path ("a/./b/../c" -> "a/c"). False with a message when
  // the path is empty, absolute, uses '\' or climbs out of the content folder.
  static bool NormalizePath(std::string_view path, std::string& normalized, std::string& error);

  // Any JSON file by its path inside the content folder ("tuning/game_info.json").
  static JsonDocument LoadJson(std::string_view path);
  // content/prefabs/<name>.json, parsed once and kept.
  static JsonDocument LoadPrefab(std::string_view name);
  // A resource by path: "Mode0/Level 12" -> content/levels/Mode0/Level 12.json.
  static JsonDocument Load(std::string_view path);
  static bool Exists(std::string_view path);
  // The file a resource path maps to, relative to the content folder.
  static std::string ResourceFile(std::string_view path);
  static std::string PrefabFile(std::string_view name);

  static void ClearCache();
};

}  // namespace tov
