#pragma once
#include <string_view>

namespace tov {

// The run's named layers. Far objects start on "ObjectToHide" or
// "EnemyHide" (the main camera draws neither), revealed scenery moves to
// "ObjectFog", dead enemies to "EnemyDie". Character, Enemy and Bullet give
// the physics matrix something to filter on. The names are given to fixed
// free slots when the game starts; code looks them up by name.
struct RunLayers {
  static constexpr std::string_view kObjectToHide = "ObjectToHide";
  static constexpr std::string_view kEnemyHide = "EnemyHide";
  static constexpr std::string_view kObjectFog = "ObjectFog";
  static constexpr std::string_view kEnemyDie = "EnemyDie";
  static constexpr std::string_view kCharacter = "Character";
  static constexpr std::string_view kEnemy = "Enemy";
  static constexpr std::string_view kBullet = "Bullet";

  // Names the slots (idempotent; runs at program start too).
  static void Register();
  // The layer of a run name; registers the names first if needed. 0 for an
  // unknown name, so an object is never put on an invalid layer.
  static int Get(std::string_view name);

  // The run's collision rules for the current world's physics: bullets meet
  // neither members, other bullets nor the dead; members pass the dead.
  static void ApplyCollisionMatrix();
};

}  // namespace tov
