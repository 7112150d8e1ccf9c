/*
 * Builds the state machine in code: a default state that no trigger leads to, then for each of
 * four names a trigger, a state and an any-state transition. One string serves as parameter, state
 * and condition, so the three cannot drift apart.
 */
#include "game/run/camera_state_controller.h"

#include "engine/core/log.h"

namespace tov {

AnimatorControllerPtr MakeCameraStateController() {
  AnimatorController c;
  c.defaultState = "Start";
  c.states.push_back({"Start", 1.0f, true, 1.0f, {}, {}});
  for (const char* name : {"Play", "End", "End2", "End3"}) {
    c.parameters.push_back({name, AnimatorParameterType::Trigger});
    c.states.push_back({name, 1.0f, true, 1.0f, {}, {}});
    AnimatorTransition t;
    t.from = std::string(AnimatorController::kAnyState);
    t.to = name;
    t.conditions.push_back({name, ConditionMode::If, 0.0f});
    t.canTransitionToSelf = true;
    c.transitions.push_back(t);
  }
  std::string error;
  // The definition is moved out here, so c must not be read afterwards. A failed build is logged
  // and reaches the caller as null.
  AnimatorControllerPtr ptr = MakeAnimatorController(std::move(c), &error);
  if (!ptr) Log::Error("camera state machine: " + error);
  return ptr;
}

}  // namespace tov
