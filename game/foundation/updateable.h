#pragma once

namespace tov {

// Something that is not a component but wants a call every frame from GameLogic.
class IUpdateable {
 public:
  virtual ~IUpdateable() = default;
  virtual void OnUpdate(float dt) = 0;
};

}  // namespace tov
