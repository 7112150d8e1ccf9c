/*
 * Reads transform curves from JSON and writes them back, checks them against a clip's length, and
 * samples them to pose transforms. CurvesFromJson checks only the shape and number range of the
 * data; key times and order are left to ValidateCurves, which knows the length. For playback,
 * CurveSampleTime turns running time into clip time, Bind resolves the paths, and Apply samples
 * each list through SpanAt. Bind and Apply match curves to targets by index, so Apply needs the
 * same list in the same order that Bind was given.
 */
#include "engine/anim/transform_curves.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/field_codec.h"
#include "engine/core/math_util.h"

namespace tov {
namespace {

using nlohmann::json;

std::string KeysProblem(const std::vector<CurveKey>& keys, float length, const std::string& where) {
  float last = 0.0f;
  for (size_t i = 0; i < keys.size(); ++i) {
    const CurveKey& k = keys[i];
    const std::string at = where + "[" + std::to_string(i) + "]";
    // The finite test is needed because NaN compares false with both bounds and would pass them.
    if (!std::isfinite(k.time) || k.time < 0 || k.time > length)
      return at + ": time " + std::to_string(k.time) + " is outside the clip (0 to " +
             std::to_string(length) + ")";
    // Equal times pass, since two keys at one time are how a curve jumps.
    if (k.time < last) return at + ": keys must be in time order";
    if (!std::isfinite(k.value.x) || !std::isfinite(k.value.y) || !std::isfinite(k.value.z))
      return at + ": value is not finite";
    last = k.time;
  }
  return {};
}

bool KeysFromJson(const json& curve, const char* name, const std::string& where,
                  std::vector<CurveKey>& out, std::string& err) {
  auto it = curve.find(name);
  // A missing list is valid and leaves out empty; ValidateCurves later rejects a curve where both
  // lists are empty.
  if (it == curve.end()) return true;
  if (!it->is_array()) {
    err = where + ": \"" + name + "\" must be an array of keys";
    return false;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const json& k = (*it)[i];
    const std::string at = where + "." + name + "[" + std::to_string(i) + "]";
    if (!k.is_object()) {
      err = at + ": expected {\"time\": seconds, \"value\": [x, y, z]}";
      return false;
    }
    auto t = k.find("time");
    auto v = k.find("value");
    if (t == k.end() || !t->is_number()) {
      err = at + ": \"time\" must be a number";
      return false;
    }
    if (v == k.end() || !v->is_array() || v->size() != 3 ||
        !std::all_of(v->begin(), v->end(), [](const json& n) { return n.is_number(); })) {
      err = at + ": \"value\" must be three numbers";
      return false;
    }
    // Slot 0 takes the time and slots 1 to 3 take x, y and z, hence the n - 1 into the value
    // array.
    float key[4];
    for (size_t n = 0; n < 4; ++n)
      if (!codec_detail::ReadNumber(key[n], n == 0 ? *t : (*v)[n - 1]).empty()) {
        err = at + ": " + (n == 0 ? "\"time\"" : "\"value\"") + " is out of range";
        return false;
      }
    out.push_back({key[0], {key[1], key[2], key[3]}});
  }
  return true;
}

json KeysToJson(const std::vector<CurveKey>& keys) {
  json a = json::array();
  for (const CurveKey& k : keys)
    a.push_back({{"time", k.time}, {"value", {k.value.x, k.value.y, k.value.z}}});
  return a;
}

// Index of the last key at or before t (0 when t is before every key).
size_t KeyAtOrBefore(const std::vector<CurveKey>& keys, float t) {
  // upper_bound finds the first key later than t, so the one before it is the last of any keys
  // sharing a time. With keys at 0, 1, 1, 2 and t = 1 it stops at index 3 and the result is 2, the
  // later of the pair.
  auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                [](float time, const CurveKey& k) { return time < k.time; });
  return after == keys.begin() ? 0 : static_cast<size_t>(after - keys.begin()) - 1;
}

// The keys around t and how far t lies between them (0 to 1).
struct Span {
  size_t a, b;
  float f;
};
Span SpanAt(const std::vector<CurveKey>& keys, float t) {
  const size_t a = KeyAtOrBefore(keys, t);
  // Before the first key, exactly on a key or past the last one, both ends are the same key and
  // nothing is blended. Between keys at 1 and 3, t = 2.5 gives a = 0, a gap of 2 and f = 0.75. An
  // empty list also yields index 0, which is why the samplers need at least one key.
  if (a + 1 >= keys.size() || t <= keys[a].time) return {a, a, 0.0f};
  const float gap = keys[a + 1].time - keys[a].time;
  return {a, a + 1, gap > 0 ? (t - keys[a].time) / gap : 1.0f};
}

}  // namespace

std::string ValidateCurves(const std::vector<TransformCurve>& curves, float length) {
  for (size_t i = 0; i < curves.size(); ++i) {
    const TransformCurve& c = curves[i];
    const std::string where = "curves[" + std::to_string(i) + "] ('" + c.path + "')";
    if (c.position.empty() && c.rotation.empty()) return where + ": has no keys";
    std::string problem = KeysProblem(c.position, length, where + ".position");
    if (problem.empty()) problem = KeysProblem(c.rotation, length, where + ".rotation");
    if (!problem.empty()) return problem;
  }
  return {};
}

bool CurvesFromJson(const json& j, const std::string& where, std::vector<TransformCurve>& out,
                    std::string* error) {
  std::string err;
  auto fail = [&](std::string msg) {
    if (error) *error = std::move(msg);
    return false;
  };
  if (!j.is_array()) return fail(where + ": \"curves\" must be an array");
  for (size_t i = 0; i < j.size(); ++i) {
    const json& c = j[i];
    const std::string at = where + ".curves[" + std::to_string(i) + "]";
    if (!c.is_object()) return fail(at + ": expected an object");
    TransformCurve curve;
    if (auto p = c.find("path"); p != c.end()) {
      if (!p->is_string()) return fail(at + ": \"path\" must be a string");
      curve.path = p->get<std::string>();
    }
    if (!KeysFromJson(c, "position", at, curve.position, err) ||
        !KeysFromJson(c, "rotation", at, curve.rotation, err))
      return fail(err);
    // Entries are appended, so whatever out held stays, and after a failure it also keeps the
    // curves read before the bad one.
    out.push_back(std::move(curve));
  }
  return true;
}

json CurvesToJson(const std::vector<TransformCurve>& curves) {
  json a = json::array();
  for (const TransformCurve& c : curves) {
    json o = {{"path", c.path}};
    // Empty lists are left out, which KeysFromJson reads back as empty.
    if (!c.position.empty()) o["position"] = KeysToJson(c.position);
    if (!c.rotation.empty()) o["rotation"] = KeysToJson(c.rotation);
    a.push_back(std::move(o));
  }
  return a;
}

float CurveSampleTime(float time, float length, bool loop) {
  // Written as a negation so a NaN length also ends here, and fmod never divides by zero.
  if (!(length > 0)) return 0.0f;
  if (!loop) return std::clamp(time, 0.0f, length);
  // fmod keeps the sign of time: -0.5 in a clip of 2 seconds stays -0.5 and is lifted to 1.5. A
  // time of exactly 2 wraps to 0.
  const float t = std::fmod(time, length);
  return t < 0 ? t + length : t;
}

glm::vec3 SamplePosition(const std::vector<CurveKey>& keys, float t) {
  const Span s = SpanAt(keys, t);
  return glm::mix(keys[s.a].value, keys[s.b].value, s.f);
}

glm::quat SampleRotation(const std::vector<CurveKey>& keys, float t) {
  const Span s = SpanAt(keys, t);
  // The euler angles become quaternions before blending, so the turn follows one arc instead of
  // mixing three angles separately.
  const glm::quat a = QuatFromEulerDegrees(keys[s.a].value);
  if (s.a == s.b) return a;
  return glm::slerp(a, QuatFromEulerDegrees(keys[s.b].value), s.f);
}

std::vector<std::string> CurveTargets::Bind(Transform* root,
                                            const std::vector<TransformCurve>& curves) {
  std::vector<std::string> missing;
  // Resets every earlier binding even when root is null, so a failed rebind cannot leave Apply
  // writing to the previous clip's transforms.
  targets_.assign(curves.size(), TransformRef());
  if (!root) return missing;
  for (size_t i = 0; i < curves.size(); ++i) {
    Transform* t = curves[i].path.empty() ? root : root->Find(curves[i].path);
    if (t)
      targets_[i] = t;
    else
      missing.push_back(curves[i].path);
  }
  return missing;
}

void CurveTargets::Apply(const std::vector<TransformCurve>& curves, float t) const {
  // Before Bind or after Clear there are no targets, so nothing is written.
  const size_t n = std::min(curves.size(), targets_.size());
  for (size_t i = 0; i < n; ++i) {
    Transform* target = targets_[i].get();
    if (!target) continue;
    const TransformCurve& c = curves[i];
    if (!c.position.empty()) target->SetLocalPosition(SamplePosition(c.position, t));
    if (!c.rotation.empty()) target->SetLocalRotation(SampleRotation(c.rotation, t));
  }
}

}  // namespace tov
