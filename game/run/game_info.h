#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/field_codec.h"

namespace tov {

// The run's tuning record, a data asset (content/tuning/game_info.json).
// Run code reads a field at the moment it needs it, through the level play
// controller's gameInfo, so a changed value takes effect on the next read.
struct GameInfo {
  static constexpr const char* kAssetPath = "tuning/game_info.json";

  float movementPerSwipe = 0.013f;  // scene units per screen pixel
  float minOffset = 0.01f;          // steering dead zone
  float maxRangeX = 4.0f;           // half-width of the track
  float runSpeed = 0.1f;            // per physics step
  float runShootSpeed = 0.05f;      // per physics step, during a fight
  float delayChecking = 0.2f;       // seconds between target searches
  float minRangeToAttack = 15.0f;   // squared scene units
  float timeDelayCharacterAttack = 0.6f;
  float bulletSpeed = 30.0f;  // scene units per second
  float enemySpeed = 0.05f;   // per physics step
  float moveSpeed = 0.5f;
  float timeMoveCenter = 1.5f;
  float rangeEnemy = 30.0f;
  float timeDelayEnemyAttack = 0.5f;
  float rad = 0.3f;
  std::string skin, outline, enemyDieMat;  // material names, carried only

  // Where the values came from ("" for the built-in defaults).
  std::string source;

  // Reads the record's values from JSON; fields that are absent keep their
  // value. Returns "" or a message naming the first bad entry (nothing is
  // changed then).
  std::string ReadJson(const nlohmann::json& j);
  nlohmann::json ToJson() const;

  // Loads an asset by its path in the content folder ("tuning/game_info.json").
  // On any failure the defaults stay and error names what was wrong.
  static GameInfo Load(const std::string& path, std::string* error = nullptr);
};

// Scene data gives the record either as a content path or inline values.
template <>
struct FieldCodec<GameInfo> {
  static std::string Read(GameInfo& v, const nlohmann::json& j, FieldReadContext&) {
    if (j.is_string()) {
      std::string error;
      GameInfo loaded = GameInfo::Load(j.get<std::string>(), &error);
      if (!error.empty()) return error;
      v = loaded;
      return {};
    }
    if (!j.is_object())
      return "expected a tuning asset path or an object of values, got " + j.dump();
    std::string error = v.ReadJson(j);
    if (error.empty()) v.source = "scene data";
    return error;
  }
  static nlohmann::json Write(const GameInfo& v) { return v.ToJson(); }
};

}  // namespace tov
