/*
 * Ties the run's layer names to fixed slots and builds the collision rules on them. Registration
 * happens during static initialization and again on demand when Get misses a name.
 */
#include "game/run/run_layers.h"

#include <string>

#include "engine/core/layers.h"
#include "engine/physics/physics.h"

namespace tov {
namespace {

struct Slot {
  int layer;
  std::string_view name;
};
constexpr Slot kSlots[] = {
    {8, RunLayers::kObjectToHide}, {9, RunLayers::kEnemyHide},  {10, RunLayers::kObjectFog},
    {11, RunLayers::kEnemyDie},    {12, RunLayers::kCharacter}, {13, RunLayers::kEnemy},
    {14, RunLayers::kBullet},
};

// Exists for its initializer, which registers the names before main; kSlots is constexpr and
// therefore ready by then.
[[maybe_unused]] const bool kNamed = [] {
  RunLayers::Register();
  return true;
}();

}  // namespace

void RunLayers::Register() {
  // A name that already has a layer keeps it, which makes repeated calls harmless.
  for (const Slot& s : kSlots)
    if (LayerMask::NameToLayer(s.name) < 0) LayerMask::SetLayerName(s.layer, std::string(s.name));
}

int RunLayers::Get(std::string_view name) {
  int layer = LayerMask::NameToLayer(name);
  if (layer >= 0) return layer;
  Register();
  layer = LayerMask::NameToLayer(name);
  return layer >= 0 ? layer : 0;
}

void RunLayers::ApplyCollisionMatrix() {
  // Resolved through Get, so the rules follow a name that was already on another slot.
  const int bullet = Get(kBullet), character = Get(kCharacter), dead = Get(kEnemyDie);
  Physics::IgnoreLayerCollision(bullet, character, true);
  Physics::IgnoreLayerCollision(bullet, bullet, true);
  Physics::IgnoreLayerCollision(bullet, dead, true);
  Physics::IgnoreLayerCollision(character, dead, true);
}

}  // namespace tov
