/*
 * Turns the choice of a virtual camera into one pose per frame for the real camera. LateUpdate
 * compares the chosen camera with live_, starts or advances a blend, and sends the result through
 * Write, which also keeps it in output_ as the starting pose for an interrupted blend.
 */
#include "game/run/camera_rig.h"

#include <cmath>

#include "engine/core/world.h"

namespace tov {
namespace {

// Frame times summed in float fall a hair short of round durations.
constexpr float kBlendSlack = 1e-4f;

bool Usable(const VirtualCamera* c) {
  return c && c->isActiveAndEnabled();
}

}  // namespace

VirtualCamera* CameraRig::ChooseCamera() const {
  if (const Animator* a = animatedTarget.get()) {
    const std::string& state = a->currentStateName();
    // The first matching line with a usable camera wins; a line whose camera is disabled is passed
    // over, and the search can end at the child cameras.
    for (const CameraRigState& line : instructions)
      if (line.state == state && Usable(line.camera.get())) return line.camera.get();
  }
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : gameObject()->GetComponentsInChildren<VirtualCamera>())
    if (Usable(c) && (!best || c->priority > best->priority)) best = c;
  return best;
}

Camera* CameraRig::Output() const {
  if (Camera* c = outputCamera.get()) return c;
  return Camera::main();
}

void CameraRig::Write(const CameraPose& pose) {
  output_ = pose;
  hasOutput_ = true;
  Camera* cam = Output();
  if (!cam) return;
  cam->transform()->SetPosition(pose.position);
  cam->transform()->SetRotation(pose.rotation);
  cam->fieldOfView = pose.fieldOfView;
  cam->orthographicSize = pose.orthographicSize;
}

void CameraRig::Cut() {
  blending_ = false;
  from_.Reset();
  VirtualCamera* want = ChooseCamera();
  // With no usable camera live_ becomes null, so the next camera found counts as a change.
  live_.Reset(want);
  if (want) Write(want->State());
}

void CameraRig::LateUpdate() {
  VirtualCamera* want = ChooseCamera();
  if (!want) return;  // nothing to show: the camera keeps its last pose
  VirtualCamera* previous = live_.get();
  if (want != previous) {
    // Before the first output there is no pose to leave from, so the rig cuts; a NaN or infinite
    // duration cuts as well.
    const bool canBlend = hasOutput_ && std::isfinite(defaultBlend) && defaultBlend > 0.0f;
    if (!canBlend) {
      blending_ = false;
      from_.Reset();
    } else {
      // An interrupted blend goes on from what is on screen now; otherwise
      // the previous camera keeps framing its target while we leave it.
      if (blending_ || !previous) {
        from_.Reset();
        fromPose_ = output_;
      } else {
        from_.Reset(previous);
        fromPose_ = previous->State();
      }
      blending_ = true;
      duration_ = defaultBlend;
      elapsed_ = 0.0f;
    }
    live_.Reset(want);
  } else if (blending_) {
    // Time is not added on the frame of the change, so a blend begins at exactly 0.
    elapsed_ += gameObject()->world().deltaTime();
  }

  const CameraPose target = want->State();
  if (!blending_) {
    Write(target);
    return;
  }
  // While from_ lives its pose is refreshed; once it is gone, the last fromPose_ is held.
  if (const VirtualCamera* f = from_.get()) fromPose_ = f->State();
  if (elapsed_ >= duration_ - kBlendSlack) {
    blending_ = false;
    from_.Reset();
    Write(target);
    return;
  }
  Write(CameraPose::Lerp(fromPose_, target, EvaluateEase(blendEase, elapsed_ / duration_)));
}

TOV_REGISTER_COMPONENT(CameraRig)

}  // namespace tov
