#pragma once
// Small level files for the simulation and checker tests, built from the
// content's shared prefabs and written into a scratch folder laid out like
// content/levels (<dir>/Mode0/Level <n>.json).
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tov::test {

struct MiniGate {
  float z = 12;
  std::string leftOp = "add";
  int leftValue = 5;
  std::string rightOp = "add";
  int rightValue = 5;
  float divider = 0;  // x of the gap between the panels
};

struct MiniLevel {
  int members = 4;
  std::vector<MiniGate> gates;
  // Spike walls across part of the track: {x, z, width}.
  struct Wall {
    float x, z, width;
  };
  std::vector<Wall> walls;
  int enemies = 3;  // in the last group
  int enemyHp = 1;
  float groupZ = 40;
  bool boss = false;
  int bossHp = 10;

  nlohmann::json ToJson() const;
};

// The "Dynamic" part of a level written by MiniLevel::ToJson, and one of its
// pieces by name (throws when there is none).
nlohmann::json& DynamicOf(nlohmann::json& level);
nlohmann::json& PieceOf(nlohmann::json& level, const std::string& name);

// A fresh folder under the system's temporary folder, removed on destruction.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes <dir>/<family>/Level <n>.json and returns its path.
  std::filesystem::path Write(const nlohmann::json& level, const std::string& family = "Mode0",
                              int n = 1) const;

 private:
  std::filesystem::path path_;
};

}  // namespace tov::test
