// The level rules (LevelValidation) on a level file, and the agreement the
// game relies on: `tovarin levels check` and the game's level catalogue (as
// the simulator sets it up) refuse the same files with the same lines.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/json_document.h"
#include "engine/scene/scene_loader.h"
#include "game/levelflow/level_manager.h"
#include "game/levelflow/level_validation.h"
#include "game/sim/level_checker.h"

namespace {

constexpr const char* kName = "levels/Mode0/Level 1.json";

std::filesystem::path LevelFile() {
  static const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                            ("tovarin-fuzz-rules-" + std::to_string(getpid())) /
                                            "Mode0" / "Level 1.json";
  return path;
}

// An issue names an object of the tree: its path resolves, name by name
// from the top object.
bool Resolves(tov::GameObject* root, const std::string& path) {
  const std::string top = "/" + root->name;
  if (path == top) return true;
  if (path.rfind(top + "/", 0) != 0) return false;
  return root->FindChild(std::string_view(path).substr(top.size() + 1)) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::filesystem::create_directories(LevelFile().parent_path());
  tov::Log::EnableStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(LevelFile(), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  tov::Log::ClearMemory();
  tov::sim::LevelCheckReport report;
  tov::sim::LevelChecker::CheckFile(LevelFile(), kName, report);

  tov::JsonDocument doc = tov::ParseJsonText(text, kName);
  if (!doc) return 0;
  {
    tov::World world;
    tov::SceneLoadOptions options;
    options.inactive = true;
    options.logErrors = false;
    tov::SceneLoader::Result r = tov::SceneLoader::LoadTree(*doc, kName, world, nullptr, options);
    if (r.ok())
      for (const tov::LevelIssue& issue : tov::LevelValidation::Check(*r.root))
        if (issue.what.empty() || !Resolves(r.root, issue.object)) __builtin_trap();
  }

  // The catalogue's verdict is the checker's: refused exactly when the
  // checker found an error, and then with each of its lines.
  tov::World world;
  tov::GameObject* holder = world.CreateGameObject("LevelManager");
  auto* manager = holder->AddComponent<tov::LevelManager>();
  manager->refuseIncompleteLevels = true;
  manager->levelSource = [&doc](const std::string&) { return doc; };
  const bool loaded = manager->SetUp(1, 0);
  if (loaded != report.ok()) __builtin_trap();
  for (const std::string& e : report.errors)
    if (manager->lastError.find(e) == std::string::npos) __builtin_trap();
  return 0;
}
