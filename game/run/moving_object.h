#pragma once
#include <vector>

#include "engine/core/field_codec.h"

namespace tov {

// Shuttles objTrans between waypoints 0 and 1 at `speed` units per second,
// pausing timeDelay seconds at each. Later waypoints are never visited.
class MovingObject : public Component {
 public:
  TransformRef objTrans;
  std::vector<TransformRef> wayPointList;
  int currentWayPoint = 0;
  TransformRef targetWayPoint;
  float speed = 4.0f;
  float timeDelay = 1.0f;
  float timer = 0.0f;

  void Update() override;
  void walk();

  static void Reflect(TypeBuilder<MovingObject>& t) {
    t.Field("objTrans", &MovingObject::objTrans)
        .Field("wayPointList", &MovingObject::wayPointList)
        .Field("currentWayPoint", &MovingObject::currentWayPoint)
        .Range(0, 1)
        .Field("targetWayPoint", &MovingObject::targetWayPoint)
        .Field("speed", &MovingObject::speed)
        .Field("timeDelay", &MovingObject::timeDelay);
  }
};

}  // namespace tov
