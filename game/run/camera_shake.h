#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/field_codec.h"
#include "game/run/camera_rig.h"
#include "game/run/virtual_camera.h"

namespace tov {

// The run camera's owner: the follow target that slides along the track's
// centre line with the main member, the state changes of the camera rig
// with their blend times, the orthographic size chosen by the screen
// aspect, a shake of the orthographic cameras in `cams`, and zooms that move
// this object and resize those cameras.
class CameraShake : public Component {
 public:
  static inline Ref<CameraShake> Instance;

  // One row of the screen aspect table.
  struct AspectRow {
    float maxAspect;  // the row applies up to and including this aspect
    const char* label;
    float size;
  };
  static const std::vector<AspectRow>& AspectTable();
  // The first row whose bound holds; the last row ("3:4") otherwise.
  static AspectRow ChooseAspect(float aspect);

  std::vector<TransformRef> cams;    // the orthographic cameras that shake and zoom
  std::vector<Ref<Camera>> cameras;  // their camera components, from the first frame
  glm::vec3 defaultPos{0.0f};        // local rest position of cams[0]
  float defaultSize = 5.0f;          // orthographic size that restore and zoom-out return to
  float shakeTimer = 0.0f;
  float shakePower = 0.0f;
  bool isMoving = false;           // the follow target tracks the crowd
  TransformRef followCenterTrans;  // the follow camera's target
  float delayTime = 0.2f;
  float timer = 0.0f;               // written by Delay()
  Ref<VirtualCamera> followCamera;  // frames the follow target during the run
  Ref<CameraRig> stateRig;          // blends between the state cameras
  Ref<Animator> stateAnimator;      // its states select the rig's camera
  float blendTime = 0.0f;           // the blend last asked of the rig

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void Following();
  void CancelFollow();
  void HighCamera(float t);
  void ZoomCamera(float t, float delay);
  void SlowCamera(float t);
  void Cineview();
  void RotCam(float time);
  void Shake(float shakePower, float shakeTimer);
  bool isShaking() const { return shakeTimer > 0.0f; }
  void ZoomIn(glm::vec3 pos, float size);
  void ZoomOut();
  void Restore();
  void Delay();

  static void Reflect(TypeBuilder<CameraShake>& t) {
    t.Field("cams", &CameraShake::cams)
        .Field("defaultSize", &CameraShake::defaultSize)
        .Field("followCenterTrans", &CameraShake::followCenterTrans)
        .Field("delayTime", &CameraShake::delayTime)
        .Field("followCamera", &CameraShake::followCamera)
        .Field("stateRig", &CameraShake::stateRig)
        .Field("stateAnimator", &CameraShake::stateAnimator)
        .Method("Following", &CameraShake::Following)
        .Method("CancelFollow", &CameraShake::CancelFollow)
        .Method("Cineview", &CameraShake::Cineview)
        .Method("ZoomOut", &CameraShake::ZoomOut)
        .Method("Restore", &CameraShake::Restore)
        .Method("Delay", &CameraShake::Delay);
  }

 private:
  // The blend of the rig's next state change (the rig on the state animator
  // when `stateRig` is not set).
  void SetBlend(float blend);
  // Sets the rig's blend, then asks the state animator for `state`.
  void ChangeState(float blend, const char* state);
  float FirstSize() const;
  void SetSizes(float size);
  Routine ZoomLater(float t, float delay);
  Routine CineviewWait(float seconds);
  Routine ZoomInRoutine(glm::vec3 pos, float size);
  Routine ZoomOutRoutine();

  std::vector<glm::vec3> restPositions_;  // local rest of every cam, cams[0]'s is defaultPos
};

}  // namespace tov
