// Level and prefab text as `tovarin levels check` and `sim` load it: the
// input is checked as a level file, then placed as a prefab inside a small
// level, built and copied with Instantiate.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_loader.h"
#include "game/sim/level_checker.h"

namespace {

std::filesystem::path LevelFile() {
  static const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                            ("tovarin-fuzz-" + std::to_string(getpid())) / "Mode0" /
                                            "Level 1.json";
  return path;
}

void CheckAsLevel(std::string_view text) {
  {
    std::ofstream out(LevelFile(), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  tov::sim::LevelCheckReport report;
  tov::sim::LevelChecker::CheckFile(LevelFile(), "levels/Mode0/Level 1.json", report);
}

void PlaceAsPrefab(std::string_view text) {
  tov::World world;
  tov::SceneLoadOptions options;
  options.logErrors = false;
  options.inactive = true;  // as the checker loads it: nothing wakes
  const std::string own(text);
  options.prefabs = [&own](std::string_view name) {
    if (name == "Fuzz") return tov::ParseJsonText(own, "prefabs/Fuzz.json");
    return tov::Resources::LoadPrefab(name);  // the shipped prefabs
  };
  const nlohmann::json level = {
      {"name", "Level"}, {"children", {{{"prefab", "Fuzz"}, {"transform", {{"scale", 2}}}}}}};
  tov::SceneLoader::Result r =
      tov::SceneLoader::LoadTree(level, "levels/Fuzz.json", world, nullptr, options);
  if (r.root) world.Instantiate(r.root);
  world.Step(0.02f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::filesystem::create_directories(LevelFile().parent_path());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckAsLevel(text);
  PlaceAsPrefab(text);
  return 0;
}
