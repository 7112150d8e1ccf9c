#pragma once
#include "engine/anim/animator_controller.h"

namespace tov {

// The run camera's state machine: "Start" until the run begins, then
// "Play" (run), "End" (tower), "End2" (tower done) and "End3" (slow finish
// view), each reached from any state by the trigger of the same name. A
// trigger for the state already shown re-enters it, so it never lingers and
// fires later by surprise.
AnimatorControllerPtr MakeCameraStateController();

}  // namespace tov
