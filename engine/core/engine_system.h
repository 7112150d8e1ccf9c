#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace tov {

class World;
class GameObject;

// A part of the engine that runs at fixed points of the frame (physics,
// tweens, animators, particles, audio). Systems are created for every World
// from the factories registered with RegisterEngineSystem, sorted by order.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // After the components' FixedUpdate of each physics step.
  virtual void FixedStep(World&, float dt) { (void)dt; }
  // Before the components' Update, after the physics steps of the frame.
  virtual void BeforeUpdate(World&) {}
  // After Update and the routines, before LateUpdate.
  virtual void AfterUpdate(World&) {}
  // After LateUpdate, before destroyed objects are removed.
  virtual void EndOfFrame(World&) {}

  // The world this system belongs to (set when the world takes it), for
  // queries that come from outside the frame callbacks.
  World* world() const { return world_; }

 private:
  friend class World;
  World* world_ = nullptr;
};

struct EngineSystemFactory {
  int order;  // lower runs first
  std::function<std::unique_ptr<EngineSystem>()> create;
};

void RegisterEngineSystem(EngineSystemFactory factory);
const std::vector<EngineSystemFactory>& EngineSystemFactories();

}  // namespace tov
