// tovarin_levelgen: writes content/prefabs/*.json and
// content/levels/<Mode>/Level <n>.json from the difficulty curve. Every
// level is then played with the game's own code: the greedy bot must win it
// (otherwise the next, weaker attempt of the same design is taken), and the
// idle bot's result is recorded.
#include <source_dir.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/sim/level_range.h"
#include "tools/level_generator/level_builder.h"
#include "tools/level_generator/level_plan.h"
#include "tools/level_generator/level_verifier.h"
#include "tools/level_generator/prefabs.h"

namespace fs = std::filesystem;
using namespace tov::levelgen;

namespace {

void Usage() {
  std::printf(
      "Usage: tovarin_levelgen [--content DIR] [--levels SPEC] [--no-prefabs] [--prefabs-only]\n"
      "                        [--no-verify] [--attempts N] [--quiet]\n\n"
      "Writes the shared prefabs and the level files of every family.\n\n"
      "  --content DIR    content folder to write into (default: the source tree's content/)\n"
      "  --levels SPEC    levels to write, e.g. Mode0:1-20,Mode2 (default: all families)\n"
      "  --no-prefabs     leave content/prefabs/ as it is\n"
      "  --prefabs-only   write the prefabs and no level\n"
      "  --no-verify      write the first design of every level without playing it\n"
      "  --attempts N     weaker designs tried before giving up on a level (default 6)\n"
      "  --quiet          no line per level\n");
}

bool WriteJson(const fs::path& path, const Json& j) {
  fs::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary);
  f << tov::levelgen::ToText(j);
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path content = fs::path(TOVARIN_SOURCE_DIR) / "content";
  std::vector<tov::sim::LevelRange> ranges;
  bool prefabs = true, levels = true, verify = true, quiet = false;
  int attempts = 6;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* flag) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "tovarin_levelgen: %s needs a value\n", flag);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else if (a == "--content") {
      content = value("--content");
    } else if (a == "--levels") {
      std::string error;
      std::vector<tov::sim::LevelRange> more;
      if (!tov::sim::ParseLevelRanges(value("--levels"), more, error)) {
        std::fprintf(stderr, "tovarin_levelgen: %s\n", error.c_str());
        return 2;
      }
      ranges.insert(ranges.end(), more.begin(), more.end());
    } else if (a == "--no-prefabs") {
      prefabs = false;
    } else if (a == "--prefabs-only") {
      levels = false;
    } else if (a == "--no-verify") {
      verify = false;
    } else if (a == "--attempts") {
      attempts = std::atoi(value("--attempts").c_str());
      if (attempts < 1) {
        std::fprintf(stderr, "tovarin_levelgen: --attempts must be at least 1\n");
        return 2;
      }
    } else if (a == "--quiet") {
      quiet = true;
    } else {
      std::fprintf(stderr, "tovarin_levelgen: unknown argument '%s' (see --help)\n", a.c_str());
      return 2;
    }
  }
  if (ranges.empty())
    for (tov::GameMode f :
         {tov::GameMode::Mode0, tov::GameMode::Mode1, tov::GameMode::Mode2, tov::GameMode::Mode3})
      ranges.push_back({f, 1, tov::sim::FamilyLevelCount(f)});

  if (prefabs) {
    for (const PrefabFile& p : BuildPrefabs())
      if (!WriteJson(content / "prefabs" / (p.name + ".json"), p.tree)) {
        std::fprintf(stderr, "tovarin_levelgen: cannot write prefab %s\n", p.name.c_str());
        return 1;
      }
  }
  if (!levels) return 0;

  LevelVerifier verifier(content);
  int failed = 0;
  for (const tov::sim::LevelRange& r : ranges) {
    for (int n = r.first; n <= r.last; ++n) {
      const fs::path file =
          content / "levels" / GameModeName(r.mode) / ("Level " + std::to_string(n) + ".json");
      VerifyResult result;
      LevelPlan plan;
      int attempt = 0;
      for (; attempt < attempts; ++attempt) {
        plan = PlanLevel(r.mode, n, attempt);
        if (!WriteJson(file, BuildLevel(plan))) {
          std::fprintf(stderr, "tovarin_levelgen: cannot write %s\n", file.string().c_str());
          return 1;
        }
        if (!verify) break;
        result = verifier.Verify(file, plan);
        if (result.greedyWon) break;
      }
      const bool ok = !verify || result.greedyWon;
      if (!ok) ++failed;
      if (!quiet || !ok) {
        if (verify)
          std::printf("%s %3d  attempt %d  greedy %s (%d at win)  idle %s  %s\n",
                      GameModeName(r.mode), n, plan.attempt, result.greedyWon ? "won " : "LOST",
                      result.greedyMembers, result.idleWon ? "won " : "lost", result.note.c_str());
        else
          std::printf("%s %3d  written\n", GameModeName(r.mode), n);
        std::fflush(stdout);
      }
    }
  }
  if (failed > 0) {
    std::fprintf(stderr, "tovarin_levelgen: %d level(s) not won by the greedy bot in %d attempts\n",
                 failed, attempts);
    return 1;
  }
  return 0;
}
