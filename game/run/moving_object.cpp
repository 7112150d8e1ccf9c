/*
 * Counts the pause down first, then moves the object a step toward the current waypoint each
 * frame. On arrival walk starts the next pause and flips the index between 0 and 1.
 */
#include "game/run/moving_object.h"

#include <string>

#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "game/foundation/my_debug.h"

namespace tov {

void MovingObject::Update() {
  if (timer > 0) {
    timer -= Time::deltaTime();
    return;
  }
  if (wayPointList.empty() || currentWayPoint < 0 ||
      currentWayPoint >= static_cast<int>(wayPointList.size()))
    return;
  // Needed only until a target is set; after that walk replaces it on arrival.
  if (!targetWayPoint) targetWayPoint = wayPointList[static_cast<size_t>(currentWayPoint)];
  walk();
}

void MovingObject::walk() {
  Transform* obj = objTrans.get();
  Transform* target = targetWayPoint.get();
  if (!obj || !target) return;
  const glm::vec3 goal = target->position();
  obj->SetPosition(MoveTowards(obj->position(), goal, speed * Time::deltaTime()));
  if (obj->position() != goal) return;
  timer = timeDelay;
  // With a single waypoint the index becomes 1, past the list, so Update returns at its range
  // check from then on and the object rests there.
  currentWayPoint = (currentWayPoint + 1) % 2;
  if (currentWayPoint < static_cast<int>(wayPointList.size())) {
    targetWayPoint = wayPointList[static_cast<size_t>(currentWayPoint)];
    MyDebug::Log([&] { return std::to_string(currentWayPoint); }, gameObject());
  } else {
    MyDebug::Log("EC", gameObject());
  }
}

TOV_REGISTER_COMPONENT(MovingObject)

}  // namespace tov
