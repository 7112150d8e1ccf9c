#include "game/sim/soft_lock_sweep.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/resources.h"
#include "game/sim/level_range.h"

namespace tov::sim {
namespace {

using nlohmann::json;

constexpr double kScriptSeconds = 150.0;  // longer than any level takes to play
constexpr float kBoostGateGap = 3.0f;     // between the level's last gate and the boost pair
constexpr float kBoostGateZ = 6.0f;       // for a level without gates: before its first piece

// splitmix64: one well-mixed number from a seed, so every run gets its own
// script whatever order the runs are played in.
uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

uint64_t RunSeed(uint64_t seed, GameMode mode, int level, int script, int crowd) {
  uint64_t h = Mix(seed);
  for (uint64_t part : {static_cast<uint64_t>(mode), static_cast<uint64_t>(level),
                        static_cast<uint64_t>(script), static_cast<uint64_t>(crowd)})
    h = Mix(h ^ part);
  return h;
}

// Numbers drawn by hand from the generator, so a script is the same with
// every standard library.
class Draw {
 public:
  explicit Draw(uint64_t seed) : state_(seed) {}
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
  double Between(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  float Sign() { return Unit() < 0.5 ? -1.0f : 1.0f; }

 private:
  uint64_t Next() { return Mix(state_++); }
  uint64_t state_;
};

json* FindChild(json& parent, const std::string& name) {
  if (!parent.contains("children")) return nullptr;
  for (json& c : parent["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

// Just beyond the level's last gate pair, so the level's own gates do not
// multiply the crowd any further and the size stays about what was asked.
float BoostGateZ(const json& dynamic) {
  float z = kBoostGateZ;
  for (const json& o : dynamic["children"]) {
    const std::string prefab = o.value("prefab", "");
    if ((prefab == "GatePair" || prefab == "ActionGate") && o.contains("transform"))
      z = std::max(z, o["transform"]["position"][2].get<float>() + kBoostGateGap);
  }
  return z;
}

json BoostPanel(float x, const char* op, int value) {
  return {{"transform", {{"position", {x, 0, 0}}}},
          {"components",
           {{{"type", "BoxCollider"}, {"fields", {{"size", {4.4, 3, 0.3}}}}},
            {{"type", "GateOption"}, {"fields", {{"op", op}, {"value", value}}}}}}};
}

json BoostPair(const std::string& name, float z, const char* op, int value) {
  return {{"prefab", "GatePair"},
          {"name", name},
          {"transform", {{"position", {0, 0, z}}}},
          {"components", {{{"type", "Gate"}, {"fields", {{"isFirst", true}}}}}},
          {"overrides",
           {{"Left", BoostPanel(-2.1f, op, value)}, {"Right", BoostPanel(2.1f, op, value)}}}};
}

// The level as shipped plus two gate pairs across the whole track after its
// last gate, the same on both sides so steering does not matter: "+N/2",
// then "x2". The crowd leaves them with `crowd` members plus twice what it
// brought.
bool WriteBoostedLevel(GameMode mode, int level, int crowd, const std::string& path,
                       std::string& error) {
  const std::filesystem::path source = Resources::ContentRoot() / Resources::kResourceFolder /
                                       GameModeName(mode) /
                                       ("Level " + std::to_string(level) + ".json");
  std::ifstream in(source);
  json doc = json::parse(in, nullptr, false);
  json* dynamic = nullptr;
  if (!doc.is_discarded())
    if (json* tmpl = FindChild(doc, "Template")) dynamic = FindChild(*tmpl, "Dynamic");
  if (!dynamic) {
    error = "cannot read the level " + source.string();
    return false;
  }
  const float z = BoostGateZ(*dynamic);
  json& pieces = (*dynamic)["children"];
  pieces.push_back(BoostPair("Sweep add", z, "add", std::max(1, crowd / 2)));
  pieces.push_back(BoostPair("Sweep multiply", z + kBoostGateGap, "multi", 2));
  std::ofstream out(path);
  out << doc.dump();
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

class TempFile {
 public:
  explicit TempFile(const std::string& tag)
      : path_((std::filesystem::temp_directory_path() /
               ("tovarin-sweep-" + std::to_string(::getpid()) + "-" + tag + ".json"))
                  .string()) {}
  ~TempFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void Count(SweepReport& report, const SweepRun& run) {
  ++report.runs;
  report.peakMembers = std::max(report.peakMembers, run.result.peakMembers);
  const std::string& r = run.result.result;
  if (r == "won") {
    ++report.won;
  } else if (r == "lost") {
    ++report.lost;
  } else {
    (r == "timeout" ? report.timeouts : report.errors) += 1;
    report.failures.push_back(run);
  }
}

}  // namespace

std::vector<int> SampleLevels(int total, int count) {
  std::vector<int> levels;
  if (total <= 0 || count <= 0) return levels;
  if (count == 1 || total == 1) return {1};
  count = std::min(count, total);
  for (int i = 0; i < count; ++i)
    levels.push_back(
        1 + static_cast<int>(std::lround(static_cast<double>(i) * (total - 1) / (count - 1))));
  return levels;
}

std::vector<ScriptedDrag> RandomSteerScript(uint64_t seed, double seconds) {
  Draw draw(seed);
  std::vector<ScriptedDrag> drags;
  double t = draw.Between(0.0, 1.0);
  while (t < seconds) {
    const double kind = draw.Unit();
    if (kind < 0.55) {  // a small correction
      drags.push_back({t, static_cast<float>(draw.Between(-300.0, 300.0))});
    } else if (kind < 0.8) {  // a swipe across the track
      drags.push_back({t, draw.Sign() * static_cast<float>(draw.Between(300.0, 1200.0))});
    } else {  // holding to one side for a while
      const float sign = draw.Sign();
      const int pushes = 3 + static_cast<int>(draw.Unit() * 6);
      for (int i = 0; i < pushes && t < seconds; ++i) {
        drags.push_back({t, sign * static_cast<float>(draw.Between(50.0, 250.0))});
        t += draw.Between(0.05, 0.3);
      }
    }
    t += draw.Between(0.05, 2.5);
  }
  return drags;
}

SweepReport RunSweep(const SweepOptions& options,
                     const std::function<void(const SweepRun&)>& onRun) {
  SweepReport report;
  SimOptions o;
  o.seed = options.seed;
  o.timeout = options.timeout;
  auto play = [&](SweepRun run) {
    o.mode = run.mode;
    o.level = run.level;
    o.bot = run.script == kGreedyRun ? "greedy" : "idle";
    o.steer.clear();
    if (run.script != kGreedyRun)
      o.steer = RandomSteerScript(RunSeed(options.seed, run.mode, run.level, run.script, run.crowd),
                                  kScriptSeconds);
    run.result = RunLevel(o);
    Count(report, run);
    if (onRun) onRun(run);
  };
  for (GameMode mode : options.families) {
    for (int level : SampleLevels(FamilyLevelCount(mode), options.levelsPerFamily)) {
      o.levelFile.clear();
      for (int s = 0; s < options.scripts; ++s) play({mode, level, s, 0, {}});
      for (int crowd : options.crowds) {
        TempFile file(std::string(GameModeName(mode)) + "-" + std::to_string(level) + "-" +
                      std::to_string(crowd));
        SweepRun run{mode, level, 0, crowd, {}};
        std::string error;
        if (!WriteBoostedLevel(mode, level, crowd, file.path(), error)) {
          run.result.mode = GameModeName(mode);
          run.result.level = level;
          run.result.result = "error";
          run.result.error = error;
          Count(report, run);
          if (onRun) onRun(run);
          continue;
        }
        o.levelFile = file.path();
        run.script = kGreedyRun;
        play(run);
        for (int s = 0; s < options.scriptsPerCrowd; ++s) {
          run.script = s;
          play(run);
        }
        o.levelFile.clear();
      }
    }
  }
  return report;
}

}  // namespace tov::sim
