/*
 * Reads a JSON catalogue that maps a game mode and level number to a sprite name, and puts that
 * sprite into a level map that has no hint yet. Get keeps one catalogue for the current content
 * root and logs what Load complains about. Load itself logs nothing and collects its problems in a
 * list, so CheckHintPictures can run the same parse and add its own findings about the picture and
 * level files.
 */
#include "game/screens/hint_pictures.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/resources.h"
#include "game/levelflow/level_map.h"

namespace tov {
namespace {

// Compares with GameModeName, so the catalogue accepts the same spelling the game uses in its
// level paths. On an unknown name `mode` keeps its old value.
bool ModeByName(const std::string& name, GameMode& mode) {
  for (const GameMode m : {GameMode::Mode0, GameMode::Mode1, GameMode::Mode2, GameMode::Mode3})
    if (name == GameModeName(m)) {
      mode = m;
      return true;
    }
  return false;
}

}  // namespace

const HintPictures& HintPictures::Get() {
  // Read again when the content folder changes (tests play from their own).
  static std::filesystem::path root;
  static HintPictures catalogue;
  static bool read = false;
  const std::filesystem::path now = Resources::ContentRoot();
  // The flag is needed beside the comparison: `root` starts as an empty path, and a first call
  // with an empty content root would otherwise look unchanged.
  if (!read || now != root) {
    root = now;
    read = true;
    // Emptied first, so a new root without a catalogue does not keep the previous root's pictures.
    catalogue = HintPictures{};
    // A content folder without the catalogue has no picture hints.
    if (std::filesystem::exists(now / kContentPath)) {
      std::vector<std::string> problems;
      catalogue = Load(now / kContentPath, problems);
      for (const std::string& p : problems) Log::Warning(p, "HintPictures");
    }
  }
  return catalogue;
}

HintPictures HintPictures::Load(const std::filesystem::path& file,
                                std::vector<std::string>& problems) {
  HintPictures c;
  const std::string name = kContentPath;
  std::ifstream in(file);
  if (!in) {
    problems.push_back(name + ": cannot be read");
    return c;
  }
  // The last argument turns exceptions off. Malformed text then gives a discarded value, which is
  // no object and ends in the message below.
  const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
  auto list = root.is_object() ? root.find("pictures") : root.end();
  if (!root.is_object() || list == root.end() || !list->is_array()) {
    problems.push_back(name + ": expected a JSON object with a \"pictures\" list");
    return c;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& e = (*list)[i];
    const std::string where = name + ": picture " + std::to_string(i + 1);
    GameMode mode = GameMode::Mode0;
    if (!e.is_object() || !e.contains("mode") || !e["mode"].is_string() ||
        !ModeByName(e["mode"].get<std::string>(), mode)) {
      problems.push_back(where + ": \"mode\" must be Mode0, Mode1, Mode2 or Mode3");
      continue;
    }
    if (!e.contains("level") || !e["level"].is_number_integer() || e["level"].get<int>() < 1) {
      problems.push_back(where + ": \"level\" must be a level number from 1");
      continue;
    }
    if (!e.contains("sprite") || !e["sprite"].is_string() ||
        e["sprite"].get<std::string>().empty()) {
      problems.push_back(where + ": \"sprite\" must name a hint picture");
      continue;
    }
    const auto key = std::make_pair(mode, e["level"].get<int>());
    // The first entry for a mode and level wins; a later duplicate is reported and dropped.
    if (c.entries_.contains(key)) {
      problems.push_back(where + ": the level has a picture already");
      continue;
    }
    c.entries_.emplace(key, e["sprite"].get<std::string>());
  }
  return c;
}

std::string HintPictures::Find(GameMode mode, int level) const {
  auto it = entries_.find({mode, level});
  return it == entries_.end() ? std::string() : it->second;
}

void HintPictures::ApplyTo(TangloLevelMap& map, GameMode mode, int level) const {
  if (map.hintType != HintType::NoHint) return;  // the level file's own hint comes first
  const std::string sprite = Find(mode, level);
  // Load refuses empty sprite names, so an empty result can only mean that the level has no entry.
  if (sprite.empty()) return;
  map.hintType = HintType::Image;
  map.hintSprite = sprite;
}

std::vector<std::string> CheckHintPictures(const std::filesystem::path& file) {
  std::vector<std::string> problems;
  const HintPictures c = HintPictures::Load(file, problems);
  const std::filesystem::path ui = Resources::ContentRoot() / "ui";
  for (const auto& [key, sprite] : c.entries()) {
    const std::string level =
        std::string(GameModeName(key.first)) + "/Level " + std::to_string(key.second);
    if (!std::filesystem::is_regular_file(ui / (sprite + ".svg")))
      problems.push_back(std::string(HintPictures::kContentPath) + ": " + level +
                         ": no picture ui/" + sprite + ".svg");
    const JsonDocument doc = Resources::Load(level);
    if (!doc) {
      problems.push_back(std::string(HintPictures::kContentPath) + ": " + level + " is no level (" +
                         doc.error + ")");
      continue;
    }
    // The level file's own hint would win over the picture.
    const std::string text = doc->dump();
    // A plain text search for the compact spelling, without a space after the colon. A level file
    // that lacks the key is reported as well.
    if (text.find("\"hintType\":\"NoHint\"") == std::string::npos)
      problems.push_back(std::string(HintPictures::kContentPath) + ": " + level +
                         " has a hint of its own");
  }
  return problems;
}

}  // namespace tov
