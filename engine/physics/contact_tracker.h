#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/physics/physics_types.h"

namespace tov {

// One pair of colliders in contact during a step.
struct ContactRecord {
  uint64_t key = 0;  // lower slot << 32 | higher slot
  ColliderId a, b;   // a has the lower slot
  uint64_t userA = 0, userB = 0;
  bool collision = false;  // false: a trigger contact
  glm::vec3 point{0.0f}, normal{0.0f}, relativeVelocity{0.0f};
};

inline uint64_t PairKey(uint32_t slotA, uint32_t slotB) {
  return slotA < slotB ? (uint64_t(slotA) << 32) | slotB : (uint64_t(slotB) << 32) | slotA;
}

// Turns the contacts of consecutive steps into enter, stay and exit events.
// Events come out grouped by type in the order of PhysicsEventType
// (trigger exit, enter, stay, then collision exit, enter, stay), each group
// ordered by pair key.
class ContactTracker {
 public:
  // `current` is sorted by key here. isAlive tells whether a collider of an
  // earlier contact still exists (exits of removed colliders are flagged).
  void Update(std::vector<ContactRecord>& current, const std::function<bool(ColliderId)>& isAlive,
              std::vector<PhysicsEvent>& events);
  const std::vector<ContactRecord>& contacts() const { return previous_; }
  void Clear() { previous_.clear(); }

 private:
  struct Change {
    PhysicsEventType type;
    bool fromPrevious;
    uint32_t index;
  };
  void SortByKey(std::vector<ContactRecord>& v);

  std::vector<ContactRecord> previous_, sorted_;
  std::vector<std::pair<uint64_t, uint32_t>> keys_, scratch_;
  std::vector<Change> changes_;
};

}  // namespace tov
