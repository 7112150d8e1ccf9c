#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/slot_list.h"
#include "engine/core/component.h"
#include "engine/core/engine_system.h"
#include "engine/core/field_codec.h"

namespace tov {

struct AnimatorStateInfo {
  std::string name;  // empty when the animator has no valid controller
  float normalizedTime =
      0;  // seconds / length; keeps growing past 1 (loops and clamped clips alike)
  float length = 0;
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Runs a state machine from an AnimatorController: parameters, the current
// state and its clip time, transitions, animation events and the transform
// curves of the current state (written at the end of each update). Updated by
// AnimatorSystem in AfterUpdate (see docs/engine-animation.md for the order
// within one update). Disabling the component or deactivating its object
// resets it: on the next enable it starts again in the default state with
// default parameters.
class Animator : public Component {
 public:
  Animator() = default;
  Animator(const Animator& other);

  // Shared controller; an invalid or null one leaves the animator idle.
  void SetController(AnimatorControllerPtr controller);
  const AnimatorControllerPtr& controller() const { return controller_; }

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool GetTrigger(std::string_view name) const;  // set and not yet consumed

  // Jumps to a state now (no transition conditions); its events from
  // normalizedTime on fire in the next update.
  void Play(std::string_view state, float normalizedTime = 0.0f);

  AnimatorStateInfo GetCurrentState() const;
  bool IsInState(std::string_view state) const;
  const std::string& currentStateName() const;
  float normalizedTime() const;
  // Number of transitions taken since the last reset (a cheap change signal for the renderer).
  int transitionCount() const { return transitionCount_; }

  // Multiplies every state's speed.
  float speed = 1.0f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  // Keep state and parameters across disable/enable instead of starting over.
  bool keepStateOnDisable = false;

  // Advances by dt seconds (already scaled by time scale when Normal).
  // Called by AnimatorSystem; tests may call it directly.
  void Advance(float dt);

  static void Reflect(TypeBuilder<Animator>& t);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  void ResetState();
  void EnterState(int index, float normalizedTime);
  void FillMissingValues() const;
  int Param(std::string_view name, AnimatorParameterType type, const char* op) const;
  bool ConditionsHold(const AnimatorController::CompiledTransition& t) const;
  void ConsumeTriggers(const AnimatorController::CompiledTransition& t);
  bool ExitTimeOpen(const AnimatorController::CompiledTransition& t, float prevNorm,
                    float norm) const;
  void ApplyCurves();

  AnimatorControllerPtr controller_;
  mutable std::vector<Value> values_;  // filled lazily when driven before Awake
  int state_ = -1;
  float time_ = 0;        // seconds into the current state, unwrapped
  bool entered_ = false;  // the next advance fires events from time_ inclusive
  int transitionCount_ = 0;
  // The transforms each state's curves move, found the first time the state
  // is sampled (per controller; copies find their own).
  struct CurveBinding {
    bool bound = false;
    CurveTargets targets;
  };
  std::vector<CurveBinding> curveBindings_;
  const AnimatorController* boundController_ = nullptr;

  template <class T>
  friend class SlotList;
  int systemSlot_ = -1;
};

// Advances every enabled Animator of the World in AfterUpdate, in the order
// they were enabled.
class AnimatorSystem : public EngineSystem {
 public:
  static constexpr int kOrder = 300;
  void AfterUpdate(World& world) override;
  void Add(Animator* a) { items_.Add(a); }
  void Remove(Animator* a) { items_.Remove(a); }
  size_t count() const { return items_.size(); }

 private:
  SlotList<Animator> items_;
};

// Field codec: an animator controller written inline as its JSON form.
template <>
struct FieldCodec<AnimatorControllerPtr> {
  static std::string Read(AnimatorControllerPtr& v, const nlohmann::json& j, FieldReadContext&);
  static nlohmann::json Write(const AnimatorControllerPtr& v);
};

}  // namespace tov
