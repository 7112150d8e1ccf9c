#pragma once
// Small levels built in code: a level play controller with its map, the
// member pool with its templates, the crowd, and builders for gates, enemy
// groups, a boss and hazards. Input is injected as touches and keys.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/feedback/vibration.h"
#include "game/levelflow/game_controller.h"
#include "game/levelflow/level_manager.h"
#include "game/levelflow/level_map.h"
#include "game/run/boss_character.h"
#include "game/run/character_pooling.h"
#include "game/run/enemy_boss_trigger.h"
#include "game/run/enemy_character.h"
#include "game/run/enemy_point.h"
#include "game/run/enemy_trigger.h"
#include "game/run/gate.h"
#include "game/run/gate_option.h"
#include "game/run/player_controller.h"

namespace tov::test {

// Counts haptic taps.
struct RecordingHaptics : IHaptics {
  int taps = 0;
  void LightImpact() override { ++taps; }
};

struct LevelOptions {
  int members = 1;    // placed in the crowd by the level data
  int poolSize = 10;  // CharacterPooling.num
  bool withGameController = true;
};

struct GateDesc {
  GateOperation opl = GateOperation::add;
  int valuel = 1;
  GateOperation opr = GateOperation::add;
  int valuer = 1;
  float z = 3.0f;
  bool isFirst = true;
  float width = 8.0f;  // of each option, centred at x = -width/2 and +width/2
};

struct EnemyDesc {
  glm::vec3 offset{0.0f};  // inside the group
  int hp = 1;
  bool withTrigger = false;  // an EnemyTrigger in front
  bool withWeapon = false;   // an EnemyWeapon trigger
};

class RunFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;  // one physics step per frame

  void SetUp() override;
  void TearDown() override;

  // Builds controller, map, pool and crowd; steps one frame so every Start ran.
  void BuildLevel(const LevelOptions& options = {});
  GameObject* MakeMemberTemplate(Transform* parent);
  GameObject* MakeBulletTemplate(Transform* parent);

  Gate* AddGate(const GateDesc& desc);
  EnemyPoint* AddEnemyGroup(glm::vec3 position, const std::vector<EnemyDesc>& enemies,
                            bool isEnd = false, glm::vec3 triggerSize = {10.0f, 2.0f, 1.0f});
  // A boss group: the boss with hp, a reach volume of `reach` half extents
  // in front of it and a health bar. Returns the boss.
  BossCharacter* AddBoss(glm::vec3 position, int hp, bool isEnd,
                         glm::vec3 reach = {1.5f, 1.0f, 1.5f});
  // A static trigger box with a component of type T.
  template <class T>
  T* AddTriggerBox(const std::string& name, glm::vec3 position, glm::vec3 size) {
    GameObject* go = world.CreateForBuilding(name, nullptr);
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    T* t = go->AddComponent<T>();
    world.FinishBuilding(go);
    return t;
  }

  // ---- driving
  void Step(int frames = 1) { world.StepFrames(frames, kFrame); }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
  // A drag of the first finger: down at x0, one move per frame through the given xs.
  void TouchDown(float x);
  void TouchMove(float x);
  void TouchUp();
  void Start() { crowd->StartGame(); }

  // ---- reading
  int CrowdSize() const { return static_cast<int>(crowd->listCharacters.size()); }
  PlayerCharacter* Member(int i) const {
    return crowd->listCharacters[static_cast<size_t>(i)].get();
  }
  glm::vec3 BodyPosition() const { return crowd->rb->transform()->position(); }
  int ActiveBullets() const;

  World world;
  RecordingHaptics haptics;
  GameController* game = nullptr;
  LevelManager* manager = nullptr;
  TangloLevelMap* map = nullptr;
  CharacterPooling* pool = nullptr;
  PlayerController* crowd = nullptr;
  GameObject* templates = nullptr;  // inactive holder of the templates
  GameObject* memberTemplate = nullptr;
  GameObject* bulletTemplate = nullptr;
  ObjectAutoHide* memberBlood = nullptr;
  ObjectAutoHide* enemyBlood = nullptr;
};

}  // namespace tov::test
