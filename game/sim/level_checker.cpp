/*
 * Checks level files in two stages, the scene load and then the level rules, and gathers the
 * findings in one report. CheckPath works out whether it was given a file, one family folder or a
 * folder of families, checks names and numbering there, and passes level files on to CheckFile. A
 * bad name or a gap adds a line and the walk goes on, so one run can list problems from many
 * files.
 */
#include "game/sim/level_checker.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/world.h"
#include "engine/scene/json_document.h"
#include "engine/scene/scene_loader.h"
#include "game/levelflow/level_validation.h"
#include "game/sim/level_range.h"

namespace fs = std::filesystem;

namespace tov::sim {
namespace {

// "Level 12.json" -> 12, or 0.
int LevelNumberOf(const std::string& fileName) {
  const std::string prefix = "Level ", suffix = ".json";
  // The size test comes first: it leaves at least one character for the number and keeps the
  // substr length below from wrapping. "Level 12.json" has 13 characters, 11 of them fixed, so 2
  // remain.
  if (fileName.size() <= prefix.size() + suffix.size() || fileName.rfind(prefix, 0) != 0 ||
      fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
    return 0;
  const std::string digits =
      fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
  int n = 0;
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The middle part must be one number to its last character, with no leading zero, so "Level
  // 07.json" and "Level 3b.json" give 0. A minus sign does parse: "Level -2.json" gives -2, which
  // callers refuse with n < 1.
  if (ec != std::errc() || p != digits.data() + digits.size() || digits[0] == '0') return 0;
  return n;
}

}  // namespace

void LevelChecker::CheckFile(const fs::path& file, const std::string& name,
                             LevelCheckReport& report) {
  ++report.files;
  std::ifstream f(file, std::ios::binary);
  if (!f) {
    report.errors.push_back(name + ": cannot read the file");
    return;
  }
  std::stringstream text;
  text << f.rdbuf();
  // A fresh world for each file, so the objects of one level are not there when the next one
  // loads.
  World world;
  SceneLoadOptions options;
  options.inactive = true;
  options.logErrors = false;
  SceneLoader::Result r = SceneLoader::LoadTreeText(text.str(), name, world, nullptr, options);
  if (!r.ok()) {
    for (auto& e : r.errors) report.errors.push_back(e);
    // A load that failed without a message must still leave an error, because ok() looks only at
    // that list.
    if (r.errors.empty()) report.errors.push_back(name + ": the level does not load");
    return;
  }
  for (const LevelIssue& issue : LevelValidation::Check(*r.root))
    (issue.error() ? report.errors : report.warnings).push_back(issue.Line(name));
}

LevelCheckReport LevelChecker::CheckPath(const fs::path& dir, bool complete) {
  LevelCheckReport report;
  std::error_code ec;
  // With the error_code a missing path does not throw; it counts as no regular file and the folder
  // test below reports it.
  if (fs::is_regular_file(dir, ec)) {
    GameMode mode;
    const std::string family = dir.parent_path().filename().string();
    const std::string name = "levels/" + family + "/" + dir.filename().string();
    const int n = LevelNumberOf(dir.filename().string());
    if (!ParseGameMode(family, mode))
      report.errors.push_back(name + ": not in a family folder (Mode0 .. Mode3)");
    else if (n < 1 || n > FamilyLevelCount(mode))
      report.errors.push_back(name + ": not a level of " + family +
                              " (\"Level N.json\", N from 1 to " +
                              std::to_string(FamilyLevelCount(mode)) + ")");
    // The contents are checked even when the name or folder was refused, so one call shows both
    // kinds of problem.
    CheckFile(dir, name, report);
    return report;
  }
  if (!fs::is_directory(dir, ec)) {
    report.errors.push_back(dir.string() + ": no such folder or file");
    return report;
  }
  // The folders to look in: dir itself when it is a family folder, else its family folders.
  std::vector<fs::path> families;
  GameMode mode;
  if (ParseGameMode(dir.filename().string(), mode)) {
    families.push_back(dir);
  } else {
    for (auto& e : fs::directory_iterator(dir, ec)) {
      if (e.is_directory()) {
        if (ParseGameMode(e.path().filename().string(), mode))
          families.push_back(e.path());
        else
          report.errors.push_back(e.path().string() +
                                  ": not a level family folder (Mode0 .. Mode3)");
      } else if (e.path().extension() == ".json") {
        report.errors.push_back(e.path().string() +
                                ": level files belong in a family folder (Mode0 .. Mode3)");
      }
    }
    // Directory iteration has no set order; sorting makes the families come in the same order on
    // every run.
    std::sort(families.begin(), families.end());
  }
  for (const fs::path& folder : families) {
    // Cannot fail here, since only folders whose names parsed were put in the list; the call is
    // made for its mode.
    ParseGameMode(folder.filename().string(), mode);
    const int total = FamilyLevelCount(mode);
    // Keyed by number, so level 2 is checked before level 10, and the last key is the highest
    // level found.
    std::map<int, fs::path> levels;
    for (auto& e : fs::directory_iterator(folder, ec)) {
      const std::string fileName = e.path().filename().string();
      const std::string name = "levels/" + folder.filename().string() + "/" + fileName;
      if (e.is_directory()) {
        report.errors.push_back(name + ": unexpected folder in a family folder");
        continue;
      }
      if (e.path().extension() != ".json") continue;
      const int n = LevelNumberOf(fileName);
      if (n < 1 || n > total) {
        report.errors.push_back(name + ": not a level of " + folder.filename().string() +
                                " (\"Level N.json\", N from 1 to " + std::to_string(total) + ")");
        // Left out of the map, so its contents are not checked and its number cannot raise the
        // expected end.
        continue;
      }
      levels[n] = e.path();
    }
    // Without `complete` the highest level found sets the end: files 1, 2 and 5 give 5, so 3 and 4
    // are reported missing. With it the catalogue's total does, and an empty folder reports all
    // its levels.
    int expectUpTo = complete ? total : (levels.empty() ? 0 : levels.rbegin()->first);
    for (int n = 1; n <= expectUpTo; ++n)
      if (!levels.count(n))
        report.errors.push_back("levels/" + folder.filename().string() + "/Level " +
                                std::to_string(n) +
                                ".json: missing (the family's levels run from 1 to " +
                                std::to_string(complete ? total : expectUpTo) + " without gaps)");
    for (auto& [n, path] : levels)
      CheckFile(path, "levels/" + folder.filename().string() + "/" + path.filename().string(),
                report);
  }
  return report;
}

}  // namespace tov::sim
