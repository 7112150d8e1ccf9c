#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/scene/json_document.h"
#include "game/foundation/game_mode.h"
#include "game/levelflow/level_map.h"

namespace tov {

// The level catalogue: how many levels each family has, and the one loaded
// map. Asking for another level or family replaces the loaded map with a
// new instance of the level resource "<Mode>/Level <n>"; asking for the same
// one again keeps it. Every set-up builds a fresh play copy of the map.
class LevelManager : public Component {
 public:
  static inline Ref<LevelManager> Instance;

  Ref<LevelMap> selectedLevelMap;
  int currentLevel = 0;
  int currentMode = -1;  // -1 until a map is loaded, so the first request loads
  // Levels per family, by family number.
  static constexpr std::array<int, 5> kTotalLevels{275, 70, 70, 60, 60};
  std::array<int, 5> totalLevels = kTotalLevels;
  bool isInit = false;

  // Why the last SetUp failed ("" after a successful one).
  std::string lastError;

  // Where level data comes from: Resources::Load of the resource path when
  // empty. Tools that play a level file set it (and prefabSource for the
  // prefabs the level names).
  std::function<JsonDocument(const std::string& resourcePath)> levelSource;
  std::function<JsonDocument(std::string_view prefabName)> prefabSource;

  // A map that breaks a level rule (LevelValidation) is refused, its
  // warnings are logged. A map that lacks a whole part of a level (no crowd,
  // no group that ends it, no staircase) is only logged unless this is set:
  // the scene may hold those parts itself. Tools that play a level to its
  // end set it.
  bool refuseIncompleteLevels = false;

  void Start() override;
  void OnDestroy() override;

  void Init() { isInit = true; }
  int GetTotalLevel(int mode) const;
  // Makes that level's map the loaded one and prepares a fresh play copy.
  // A missing or unreadable resource, or one that breaks a level rule,
  // leaves no map loaded, logs the reason and answers false (the reason is
  // in lastError: for broken rules one line per problem, each naming the
  // file, the object and the field).
  bool SetUp(int level, int mode);

  // "Mode0/Level 12" for level 12 of Mode0.
  static std::string ResourcePath(int level, int mode);

  static void Reflect(TypeBuilder<LevelManager>& t) {
    t.Field("selectedLevelMap", &LevelManager::selectedLevelMap)
        .Field("currentLevel", &LevelManager::currentLevel)
        .Field("currentMode", &LevelManager::currentMode);
  }

 private:
  bool Load(int level, int mode);
  void Fail(std::string error);
};

}  // namespace tov
