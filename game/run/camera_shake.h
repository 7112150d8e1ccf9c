#pragma once
#include "engine/anim/animator.h"
#include "engine/core/field_codec.h"

namespace tov {

// The run camera's owner. So far: the follow target that slides along the
// track's centre line with the main member, and the rig-state triggers the
// run asks for. Aspect sizes, shake and zooms come with the camera feature.
class CameraShake : public Component {
 public:
  static inline Ref<CameraShake> Instance;

  bool isMoving = false;          // the follow target tracks the crowd
  TransformRef followCenterTrans; // the follow camera's target
  Ref<Animator> stateAnimator;    // its states select the rig's camera
  float blendTime = 0.0f;         // the rig's blend for the next state change

  void Awake() override;
  void FixedUpdate() override;

  void Following();
  void CancelFollow();
  void HighCamera(float t);
  void ZoomCamera(float t, float delay);

  static void Reflect(TypeBuilder<CameraShake>& t) {
    t.Field("followCenterTrans", &CameraShake::followCenterTrans)
        .Field("stateAnimator", &CameraShake::stateAnimator)
        .Method("Following", &CameraShake::Following)
        .Method("CancelFollow", &CameraShake::CancelFollow);
  }

 private:
  Routine ZoomLater(float t, float delay);
};

}  // namespace tov
