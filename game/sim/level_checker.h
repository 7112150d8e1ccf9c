#pragma once
// Checks level files: the scene data loads (known components and fields,
// references bound), then the level rules the game and the simulator apply
// too (LevelValidation). Every problem is one line naming the file, the
// object and the field.
#include <filesystem>
#include <string>
#include <vector>

namespace tov::sim {

struct LevelCheckReport {
  int files = 0;
  std::vector<std::string> errors;    // the game refuses such a file
  std::vector<std::string> warnings;  // the game plays it and logs these
  bool ok() const { return errors.empty(); }
};

class LevelChecker {
 public:
  // Every "<Family>/Level <n>.json" below dir (dir may also be one family's
  // folder or a single file). With `complete`, every family folder found
  // must hold all the levels the catalogue counts.
  static LevelCheckReport CheckPath(const std::filesystem::path& dir, bool complete = false);
  // One file; `name` is how messages call it ("levels/Mode0/Level 3.json").
  static void CheckFile(const std::filesystem::path& file, const std::string& name,
                        LevelCheckReport& report);
};

}  // namespace tov::sim
