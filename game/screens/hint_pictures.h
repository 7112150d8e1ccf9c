#pragma once
// The catalogue of picture hints (content/hints/pictures.json): levels that
// have no hint of their own in their level file get a hint picture, shown
// by the hint panel when the player asks for the level's hint.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/foundation/game_mode.h"

namespace tov {

class TangloLevelMap;

class HintPictures {
 public:
  static constexpr const char* kContentPath = "hints/pictures.json";

  // The game's catalogue, read once; a missing or broken file is logged and
  // gives no picture hints.
  static const HintPictures& Get();
  // Reads the catalogue file; every fault goes to `problems` (naming the
  // entry) and that entry is skipped.
  static HintPictures Load(const std::filesystem::path& file, std::vector<std::string>& problems);

  // The hint picture of a level; empty when it has none.
  std::string Find(GameMode mode, int level) const;
  // Gives a map whose level file names no hint the catalogue's picture.
  void ApplyTo(TangloLevelMap& map, GameMode mode, int level) const;
  const std::map<std::pair<GameMode, int>, std::string>& entries() const { return entries_; }

 private:
  std::map<std::pair<GameMode, int>, std::string> entries_;
};

// Problems of the shipped catalogue: a broken entry, a picture that is not
// an SVG under content/ui/, a level that does not exist or already has a
// hint of its own. Empty when it is sound (`tovarin content check`).
std::vector<std::string> CheckHintPictures(const std::filesystem::path& file);

}  // namespace tov
