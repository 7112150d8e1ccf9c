#pragma once
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/field_codec.h"
#include "engine/tween/ease.h"
#include "game/run/virtual_camera.h"

namespace tov {

// One line of the rig's table: while the state animator is in `state`, the
// rig shows `camera`.
struct CameraRigState {
  std::string state;
  Ref<VirtualCamera> camera;
};

// Field codec: {"state": "Play", "camera": "<path of a VirtualCamera>"}.
template <>
struct FieldCodec<CameraRigState> {
  static constexpr bool kIsRef = true;
  static std::string Read(CameraRigState& v, const nlohmann::json& j, FieldReadContext& ctx) {
    if (!j.is_object())
      return codec_detail::TypeError("an object with \"state\" and \"camera\"", j);
    auto s = j.find("state");
    if (s == j.end() || !s->is_string()) return "expected a state name (\"state\") in " + j.dump();
    v.state = s->get<std::string>();
    auto c = j.find("camera");
    if (c == j.end()) return "expected a camera (\"camera\") in " + j.dump();
    return FieldCodec<Ref<VirtualCamera>>::Read(v.camera, *c, ctx);
  }
  static nlohmann::json Write(const CameraRigState& v) {
    return {{"state", v.state}, {"camera", FieldCodec<Ref<VirtualCamera>>::Write(v.camera)}};
  }
  static void Remap(CameraRigState& v, const RefRemapper& r) {
    FieldCodec<Ref<VirtualCamera>>::Remap(v.camera, r);
  }
};

// The table as a whole. Spelled out (rather than the generic vector codec)
// because g++ 12 raises a false -Wrestrict on that codec's message building.
template <>
struct FieldCodec<std::vector<CameraRigState>> {
  static constexpr bool kIsRef = true;
  static std::string Read(std::vector<CameraRigState>& v, const nlohmann::json& j,
                          FieldReadContext& ctx) {
    if (!j.is_array()) return codec_detail::TypeError("an array of state lines", j);
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      std::string err = FieldCodec<CameraRigState>::Read(v[i], j[i], ctx);
      if (!err.empty()) {
        std::string msg = "line ";
        msg += std::to_string(i);
        msg += ": ";
        msg += err;
        return msg;
      }
    }
    return {};
  }
  static nlohmann::json Write(const std::vector<CameraRigState>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const CameraRigState& e : v) a.push_back(FieldCodec<CameraRigState>::Write(e));
    return a;
  }
  static void Remap(std::vector<CameraRigState>& v, const RefRemapper& r) {
    for (CameraRigState& e : v) FieldCodec<CameraRigState>::Remap(e, r);
  }
};

// Drives the real camera from virtual cameras. The state animator's current
// state picks the live camera through `instructions`; a state without a line
// (or without an animator) falls back to the active child VirtualCamera with
// the highest priority. A change of live camera blends pose and lens from the
// previous camera to the new one over `defaultBlend` seconds of game time,
// read at the moment of the change, so callers set it just before they
// trigger the state. Works in LateUpdate, after follow targets have moved
// and the animator has taken its transitions.
class CameraRig : public Component {
 public:
  Ref<Camera> outputCamera;      // the main camera when unset
  Ref<Animator> animatedTarget;  // the state animator
  std::vector<CameraRigState> instructions;
  float defaultBlend = 2.0f;  // seconds; 0 or less cuts
  Ease blendEase = Ease::InOutSine;

  VirtualCamera* liveCamera() const { return live_.get(); }
  bool isBlending() const { return blending_; }
  float blendDuration() const { return blending_ ? duration_ : 0.0f; }
  float blendElapsed() const { return blending_ ? elapsed_ : 0.0f; }
  // What the rig wrote to the camera last.
  const CameraPose& outputPose() const { return output_; }

  // The camera the animator's state names, else the fallback child.
  VirtualCamera* ChooseCamera() const;
  // Shows the chosen camera at once, ending a blend under way.
  void Cut();

  void LateUpdate() override;

  static void Reflect(TypeBuilder<CameraRig>& t) {
    t.Field("outputCamera", &CameraRig::outputCamera)
        .Field("animatedTarget", &CameraRig::animatedTarget)
        .Field("instructions", &CameraRig::instructions)
        .Field("defaultBlend", &CameraRig::defaultBlend)
        .Field("blendEase", &CameraRig::blendEase);
  }

 private:
  Camera* Output() const;
  void Write(const CameraPose& pose);

  Ref<VirtualCamera> live_;
  Ref<VirtualCamera> from_;  // the camera blended away from, while it lives
  CameraPose fromPose_;
  CameraPose output_;
  bool hasOutput_ = false;
  bool blending_ = false;
  float duration_ = 0.0f;
  float elapsed_ = 0.0f;
};

}  // namespace tov
