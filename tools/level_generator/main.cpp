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

#include "engine/cli/arg_parser.h"
#include "game/sim/level_range.h"
#include "tools/level_generator/level_builder.h"
#include "tools/level_generator/level_plan.h"
#include "tools/level_generator/level_verifier.h"
#include "tools/level_generator/prefabs.h"

namespace fs = std::filesystem;
using namespace tov::levelgen;

namespace {

constexpr const char* kProgram = "tovarin_levelgen";

// Returns 2 so that a wrong command line can be told apart from the 1 that main returns for a
// failed write or an unwon level.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "%s: %s (see %s --help)\n", kProgram, message.c_str(), kProgram);
  return 2;
}

// Creates the missing parent folders first, since an ofstream does not make them. Binary mode
// keeps line endings the same on every platform. Writing to a stream that failed to open does
// nothing, so the one test at the end also covers a failed open.
bool WriteJson(const fs::path& path, const Json& j) {
  fs::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary);
  f << tov::levelgen::ToText(j);
  return static_cast<bool>(f);
}

}  // namespace

// All option checks come before the first write, so a usage error leaves the content folder
// untouched. A failed write ends the run at once, while a level the greedy bot cannot win is only
// counted and the run goes on.
int main(int argc, char** argv) {
  tov::ArgParser p;
  p.Option("content", "DIR", "content folder to write into (default: the source tree's content/)")
      .List("levels", "SPEC", "levels to write, e.g. Mode0:1-20,Mode2 (default: all families)")
      .Switch("no-prefabs", "leave content/prefabs/ as it is")
      .Switch("prefabs-only", "write the prefabs and no level")
      .Switch("no-verify", "write the first design of every level without playing it")
      .Option("attempts", "N", "weaker designs tried before giving up on a level", "6")
      .Switch("quiet", "no line per level")
      .Switch("help", "show this help");
  if (!p.Parse(std::vector<std::string>(argv + 1, argv + argc))) return UsageError(p.error());
  if (p.Has("help")) {
    std::printf(
        "Usage: tovarin_levelgen [options]\n\n"
        "Writes the shared prefabs and the level files of every family.\n\n%s",
        p.Help().c_str());
    return 0;
  }
  if (!p.positional().empty()) return UsageError("unexpected argument '" + p.positional()[0] + "'");
  if (p.Has("no-prefabs") && p.Has("prefabs-only"))
    return UsageError("--no-prefabs and --prefabs-only leave nothing to write");
  const fs::path content =
      p.Has("content") ? fs::path(p.Get("content")) : fs::path(TOVARIN_SOURCE_DIR) / "content";
  std::vector<tov::sim::LevelRange> ranges;
  std::string error;
  // Without --levels the parser is not called and ranges stays empty, which selects the default
  // below.
  if (p.Has("levels") && !tov::sim::ParseLevelRanges(p.Get("levels"), ranges, error))
    return UsageError(error);
  const auto attemptCount = p.GetInt("attempts");
  if (!attemptCount) return UsageError(p.error());
  if (*attemptCount < 1 || *attemptCount > 100) return UsageError("--attempts must be 1 to 100");
  const int attempts = static_cast<int>(*attemptCount);
  const bool prefabs = !p.Has("no-prefabs"), levels = !p.Has("prefabs-only"),
             verify = !p.Has("no-verify"), quiet = p.Has("quiet");
  // Both ends of a range are inclusive and levels count from 1.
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

  // The constructor points the game's resources at this folder and turns off the log's stderr
  // output; the messages here use fprintf directly.
  LevelVerifier verifier(content);
  int failed = 0;
  for (const tov::sim::LevelRange& r : ranges) {
    for (int n = r.first; n <= r.last; ++n) {
      const fs::path file =
          content / "levels" / GameModeName(r.mode) / ("Level " + std::to_string(n) + ".json");
      VerifyResult result;
      LevelPlan plan;
      int attempt = 0;
      // Each attempt overwrites the same file, so when none wins the last one stays on disk.
      // Opposition scales with 0.82 to the power of the attempt: with the default 6, attempts run
      // from 0 to 5 and the last has about 0.37 of full strength.
      for (; attempt < attempts; ++attempt) {
        plan = PlanLevel(r.mode, n, attempt);
        if (!WriteJson(file, BuildLevel(plan))) {
          std::fprintf(stderr, "tovarin_levelgen: cannot write %s\n", file.string().c_str());
          return 1;
        }
        if (!verify) break;
        // Has to follow the write, because the verifier plays the level from the file.
        result = verifier.Verify(file, plan);
        if (result.greedyWon) break;
      }
      const bool ok = !verify || result.greedyWon;
      if (!ok) ++failed;
      // --quiet still lets lost levels through.
      if (!quiet || !ok) {
        // Prints plan.attempt because the loop counter is one past the last attempt when all have
        // lost. After a greedy loss the idle bot is not run, so its column then reads "lost" by
        // default.
        if (verify)
          std::printf("%s %3d  attempt %d  greedy %s (%d at win)  idle %s  %s\n",
                      GameModeName(r.mode), n, plan.attempt, result.greedyWon ? "won " : "LOST",
                      result.greedyMembers, result.idleWon ? "won " : "lost", result.note.c_str());
        else
          std::printf("%s %3d  written\n", GameModeName(r.mode), n);
        // Shows progress level by level even when stdout is a pipe or a file.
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
