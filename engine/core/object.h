#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ref.h"

namespace tov {

// Common base of GameObject and Component: identity and the life token that
// weak references watch.
class Object {
 public:
  Object();
  Object(const Object&);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  uint64_t InstanceId() const { return id_; }
  const std::shared_ptr<LifeToken>& LifeHandle() const { return life_; }
  bool IsAlive() const { return life_->alive; }

 protected:
  friend class World;
  void MarkDead() { life_->alive = false; }

 private:
  uint64_t id_;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace tov
