#pragma once
// Transform keys of a clip: the clip moves named transforms below the
// animated object (a hammer's head, a boss's weapon) by sampling position
// and rotation keys at the clip's time. See docs/engine-animation.md.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/transform_ref.h"

namespace tov {

struct CurveKey {
  float time = 0.0f;  // seconds into the clip
  glm::vec3 value{0.0f};
};

// The keys of one transform. Either list may be empty; a transform is only
// written along the lists that have keys.
struct TransformCurve {
  // Child path below the animated object ("Head", "Rig/Arm"); empty for the
  // object itself.
  std::string path;
  std::vector<CurveKey> position;  // local position
  std::vector<CurveKey> rotation;  // local rotation as euler degrees (z, x, y order)
};

// Empty when the curves fit a clip of `length` seconds, else a message
// naming the curve and key: key times finite, from 0 to the length, in
// order; at least one key per curve.
std::string ValidateCurves(const std::vector<TransformCurve>& curves, float length);

// Reads the "curves" array of a clip:
// [ {"path": "Head",
//    "position": [ {"time": 0, "value": [0, 3.2, 0]}, ... ],
//    "rotation": [ {"time": 0, "value": [0, 0, 90]}, ... ]} ]
// False with *error naming the entry (prefixed by `where`) on malformed data.
bool CurvesFromJson(const nlohmann::json& j, const std::string& where,
                    std::vector<TransformCurve>& out, std::string* error);
nlohmann::json CurvesToJson(const std::vector<TransformCurve>& curves);

// The seconds of a clip the pose is taken at: wrapped into [0, length) for a
// looping clip, clamped to [0, length] for a one-shot one.
float CurveSampleTime(float time, float length, bool loop);

// Linear between the keys around t; the first key's value before it, the
// last key's after it. Keys at the same time jump: the later key holds from
// that time on. Needs at least one key.
glm::vec3 SamplePosition(const std::vector<CurveKey>& keys, float t);
// Spherical interpolation between the orientations of the keys around t
// (the short way round, so keys must be less than 180 degrees apart).
glm::quat SampleRotation(const std::vector<CurveKey>& keys, float t);

// The transforms one clip's curves drive below one animated object, found
// once when the clip starts and held weakly. Each animated component keeps
// one and rebinds it when its clip changes.
class CurveTargets {
 public:
  // Finds every curve's transform below `root`; returns the paths that name
  // no transform (the caller logs them).
  std::vector<std::string> Bind(Transform* root, const std::vector<TransformCurve>& curves);
  // Writes the pose at clip time t (already wrapped or clamped) to every
  // bound transform that is still alive.
  void Apply(const std::vector<TransformCurve>& curves, float t) const;
  void Clear() { targets_.clear(); }

 private:
  std::vector<TransformRef> targets_;  // one per curve, null when not found
};

}  // namespace tov
