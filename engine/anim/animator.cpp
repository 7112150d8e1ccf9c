/*
 * Plays a controller's state machine on one object and plugs it into the engine's update.
 * AnimatorSystem picks the time step for each enabled animator and calls Advance, which moves the
 * clip time, raises the events passed, writes the pose and then takes at most one transition. Game
 * code steers this between updates through the parameter setters and Play, which change only
 * stored values that the next Advance reads. A negative state_ means that no state has been
 * entered yet, and Awake, OnEnable and Advance each start the default state when they find it so.
 * The controller is shared and const, so whatever changes at run time lives in the animator.
 */
#include "engine/anim/animator.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/animation_events.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

TOV_ENUM_NAMES(tov::AnimatorUpdateMode, {tov::AnimatorUpdateMode::Normal, "Normal"},
               {tov::AnimatorUpdateMode::UnscaledTime, "UnscaledTime"})

namespace tov {
namespace {

// The constant exists for its initializer, which registers the system's factory during static
// initialization.
[[maybe_unused]] const bool kSystemRegistered = [] {
  RegisterEngineSystem({AnimatorSystem::kOrder, [] { return std::make_unique<AnimatorSystem>(); }});
  return true;
}();

const char* TypeWord(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// currentStateName returns a reference, so the "no state" answer needs a string that outlives the
// call.
const std::string kNoState;

}  // namespace

TOV_REGISTER_COMPONENT(Animator)

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller_)
      .Field("speed", &Animator::speed)
      .Field("updateMode", &Animator::updateMode)
      .Field("keepStateOnDisable", &Animator::keepStateOnDisable);
}

// Copies the settings and the shared controller only. State, parameter values, curve bindings and
// the system slot keep their initial values, since they belong to the original's object and its
// registration.
Animator::Animator(const Animator& other)
    : Component(other),
      speed(other.speed),
      updateMode(other.updateMode),
      keepStateOnDisable(other.keepStateOnDisable),
      controller_(other.controller_) {}

void Animator::SetController(AnimatorControllerPtr controller) {
  if (controller && !controller->valid()) {
    Log::Error(
        "Animator: the controller was not validated; call Validate or MakeAnimatorController",
        gameObject() ? gameObject()->name : std::string());
    controller = nullptr;
  }
  controller_ = std::move(controller);
  // ApplyCurves compares raw addresses, and a new controller could be allocated where a freed one
  // was; null forces a fresh binding.
  boundController_ = nullptr;  // the new controller's curves find their own transforms
  ResetState();
}

// The values are cleared first because FillMissingValues leaves existing entries alone. Without a
// controller the animator stays idle, with state_ at -1 and no values.
void Animator::ResetState() {
  values_.clear();
  state_ = -1;
  time_ = 0;
  entered_ = false;
  transitionCount_ = 0;
  if (!controller_) return;
  FillMissingValues();
  EnterState(controller_->defaultStateIndex(), 0.0f);
}

// Adds defaults only for parameters that have no entry yet, so values already set survive. It is
// const, with values_ mutable, because a getter can be the first to need them.
void Animator::FillMissingValues() const {
  size_t first = values_.size();
  values_.resize(controller_->parameters.size());
  for (size_t i = first; i < values_.size(); ++i) {
    const auto& p = controller_->parameters[i];
    values_[i].f = p.defaultFloat;
    values_[i].i = p.defaultInt;
    // A trigger starts unset whatever its defaultBool says.
    values_[i].b = p.type == AnimatorParameterType::Bool && p.defaultBool;
  }
}

// Takes the start as a fraction of the clip: 0.25 in a 2 s state gives time_ 0.5. No pose is
// written here; that is left to Advance.
void Animator::EnterState(int index, float normalizedTime) {
  state_ = index;
  const float len = controller_->states[static_cast<size_t>(index)].length;
  time_ = normalizedTime * len;
  entered_ = true;
}

void Animator::Awake() {
  if (state_ < 0) ResetState();
}

// The reset happens on enabling, not on disabling, so a disabled animator still reports its last
// state and values.
void Animator::OnEnable() {
  if (!keepStateOnDisable || state_ < 0) ResetState();
  if (auto* sys = gameObject()->world().GetSystem<AnimatorSystem>()) sys->Add(this);
}

void Animator::OnDisable() {
  if (auto* sys = gameObject()->world().GetSystem<AnimatorSystem>()) sys->Remove(this);
}

// Shared lookup for the setters and getters: returns the index into values_, or -1 after a warning
// when the controller, the name or the type does not fit. Setters then do nothing and getters
// return false or 0.
int Animator::Param(std::string_view name, AnimatorParameterType type, const char* op) const {
  const std::string context = gameObject() ? gameObject()->name : std::string();
  if (!controller_) {
    Log::Warning(std::string("Animator.") + op + "('" + std::string(name) + "'): no controller",
                 context);
    return -1;
  }
  const int i = controller_->ParameterIndex(name);
  if (i < 0) {
    Log::Warning(
        std::string("Animator.") + op + ": parameter '" + std::string(name) + "' does not exist",
        context);
    return -1;
  }
  // An animator whose controller came from data or a copy may be driven
  // before it ever woke; its parameter values start from the defaults then.
  if (values_.size() < controller_->parameters.size()) FillMissingValues();
  const auto actual = controller_->parameters[static_cast<size_t>(i)].type;
  if (actual != type) {
    Log::Warning(std::string("Animator.") + op + ": parameter '" + std::string(name) + "' is a " +
                     TypeWord(actual) + ", not a " + TypeWord(type),
                 context);
    return -1;
  }
  return i;
}

// The trigger stays set until a transition that tests it is taken or ResetTrigger clears it.
// Setting it twice before that counts once.
void Animator::SetTrigger(std::string_view name) {
  if (int i = Param(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
    values_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Param(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
    values_[static_cast<size_t>(i)].b = false;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Param(name, AnimatorParameterType::Bool, "SetBool"); i >= 0)
    values_[static_cast<size_t>(i)].b = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Param(name, AnimatorParameterType::Float, "SetFloat"); i >= 0)
    values_[static_cast<size_t>(i)].f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Param(name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
    values_[static_cast<size_t>(i)].i = value;
}
bool Animator::GetBool(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Bool, "GetBool");
  return i >= 0 && values_[static_cast<size_t>(i)].b;
}
float Animator::GetFloat(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Float, "GetFloat");
  return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Int, "GetInteger");
  return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}
bool Animator::GetTrigger(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Trigger, "GetTrigger");
  return i >= 0 && values_[static_cast<size_t>(i)].b;
}

// Leaves parameters, pending triggers and transitionCount_ as they are. Playing the current state
// restarts it.
void Animator::Play(std::string_view state, float normalizedTime) {
  const std::string context = gameObject() ? gameObject()->name : std::string();
  if (!controller_) {
    Log::Warning("Animator.Play('" + std::string(state) + "'): no controller", context);
    return;
  }
  const int i = controller_->StateIndex(state);
  if (i < 0) {
    Log::Warning("Animator.Play: state '" + std::string(state) + "' does not exist", context);
    return;
  }
  // Values above 1 are kept: 2.5 starts a looping state halfway through its third pass.
  if (!std::isfinite(normalizedTime) || normalizedTime < 0) normalizedTime = 0;
  EnterState(i, normalizedTime);
}

const std::string& Animator::currentStateName() const {
  if (!controller_ || state_ < 0) return kNoState;
  return controller_->states[static_cast<size_t>(state_)].name;
}

float Animator::normalizedTime() const {
  if (!controller_ || state_ < 0) return 0.0f;
  const float len = controller_->states[static_cast<size_t>(state_)].length;
  // A state without length counts as finished, as it does in Advance.
  return len > 0 ? time_ / len : 1.0f;
}

AnimatorStateInfo Animator::GetCurrentState() const {
  AnimatorStateInfo info;
  if (!controller_ || state_ < 0) return info;
  const auto& s = controller_->states[static_cast<size_t>(state_)];
  info.name = s.name;
  info.normalizedTime = normalizedTime();
  info.length = s.length;
  info.loop = s.loop;
  return info;
}

bool Animator::IsInState(std::string_view state) const {
  return currentStateName() == state;
}

// All conditions must hold, so an empty list passes and leaves the decision to the exit time. Each
// parameter index must have an entry in values_, which ResetState provides before Advance gets
// here.
bool Animator::ConditionsHold(const AnimatorController::CompiledTransition& t) const {
  for (const auto& c : t.conditions) {
    const Value& v = values_[static_cast<size_t>(c.parameter)];
    const auto type = controller_->parameters[static_cast<size_t>(c.parameter)].type;
    const float x = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        ok = v.b;
        break;
      case ConditionMode::IfNot:
        ok = !v.b;
        break;
      case ConditionMode::Greater:
        ok = x > c.threshold;
        break;
      case ConditionMode::Less:
        ok = x < c.threshold;
        break;
      case ConditionMode::Equals:
        // The threshold is a float, so it is rounded to the nearest integer first; halves go away
        // from zero, so 2.5 compares as 3.
        ok = v.i == static_cast<int>(std::lround(c.threshold));
        break;
      case ConditionMode::NotEqual:
        ok = v.i != static_cast<int>(std::lround(c.threshold));
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Runs only for the transition being taken, so a trigger stays pending when another condition of
// its transition fails. Bool parameters keep their value.
void Animator::ConsumeTriggers(const AnimatorController::CompiledTransition& t) {
  for (const auto& c : t.conditions)
    if (controller_->parameters[static_cast<size_t>(c.parameter)].type ==
        AnimatorParameterType::Trigger)
      values_[static_cast<size_t>(c.parameter)].b = false;
}

bool Animator::ExitTimeOpen(const AnimatorController::CompiledTransition& t, float prevNorm,
                            float norm) const {
  const auto& s = controller_->states[static_cast<size_t>(state_)];
  if (norm < t.exitTime) return false;
  // Here the exit time stays open in later updates, so a condition that becomes true late can
  // still be met. Below, with exit time 0.75, going from 1.6 to 1.8 opens it (floor 1.05 over
  // floor 0.85), but 1.8 to 1.9 does not; a condition that fails in that update waits for the next
  // loop.
  if (!s.loop || t.exitTime >= 1.0f) return true;
  // A looping state offers an exit time below 1 once per loop, when it passes it.
  return std::floor(norm - t.exitTime) > std::floor(prevNorm - t.exitTime);
}

void Animator::Advance(float dt) {
  AnimatorControllerPtr ctl = controller_;  // an event may swap the controller
  if (!ctl || !ctl->valid()) return;
  if (state_ < 0) ResetState();
  if (!std::isfinite(dt) || dt < 0) dt = 0;

  const int state = state_;
  const AnimatorState& s = ctl->states[static_cast<size_t>(state)];
  // A negative animator speed counts as 0, so it pauses the clip instead of running it backwards.
  const float step = dt * std::max(0.0f, speed) * s.speed;
  const float prev = time_;
  const bool fromEntry = entered_;
  time_ += step;
  // Cleared before any event is called: a receiver may call Play, which sets the flag again for
  // the next update, and clearing it later would lose that.
  entered_ = false;

  if (!s.events.empty()) {
    EventHits due;  // indices into the held controller's events
    CollectEvents(s.events, s.length, s.loop, prev, time_, fromEntry, due);
    // Events run before the transitions are tested, so a parameter set by a receiver already
    // counts in this update.
    for (size_t i = 0; i < due.size(); ++i) {
      CallAnimationEvent(gameObject(), s.events[due[i]].function, s.name);
      // The receiver may have switched us off, jumped to another state or swapped the controller.
      if (controller_ != ctl || state_ != state || !isActiveAndEnabled()) return;
    }
  }

  // The pose of this update; a clip that ends now leaves its last pose
  // even when a transition takes over in the same update.
  ApplyCurves();

  const float len = s.length;
  const float norm = len > 0 ? time_ / len : 1.0f;
  // -1 lies before every exit time from 0 up, so the first update after entry can pass one. With
  // exit time 0, starting from 0 would give floor 0 on both sides and miss it.
  const float prevNorm = fromEntry ? -1.0f : (len > 0 ? prev / len : 1.0f);
  auto tryList = [&](const std::vector<AnimatorController::CompiledTransition>& list) {
    for (const auto& t : list) {
      // A negative `from` marks a transition from any state; without this check, one whose
      // condition stays true would restart its own target every update.
      if (t.from < 0 && t.to == state_ && !t.canTransitionToSelf) continue;
      if (t.hasExitTime && !ExitTimeOpen(t, prevNorm, norm)) continue;
      if (!ConditionsHold(t)) continue;
      // The first transition in list order that passes wins, and only its triggers are used up.
      // The new state starts at its offset; time left over from the old clip is not carried
      // across.
      ConsumeTriggers(t);
      EnterState(t.to, t.offset);
      ++transitionCount_;
      return true;
    }
    return false;
  };
  // Transitions from any state go first, and the state's own list is tried only if none of them
  // was taken. The second ApplyCurves shows the new state's first pose in this same update.
  if (tryList(ctl->anyStateTransitions()) || tryList(ctl->TransitionsFrom(state))) ApplyCurves();
}

void Animator::ApplyCurves() {
  const AnimatorState& s = controller_->states[static_cast<size_t>(state_)];
  if (s.curves.empty()) return;
  if (boundController_ != controller_.get()) {
    // One slot per state, all unbound; each state looks up its transforms when it is first
    // sampled.
    curveBindings_.assign(controller_->states.size(), CurveBinding());
    boundController_ = controller_.get();
  }
  CurveBinding& b = curveBindings_[static_cast<size_t>(state_)];
  if (!b.bound) {
    // Set before the lookup result is known, so a missing child is reported once per state and not
    // on each update.
    b.bound = true;
    for (const std::string& path : b.targets.Bind(transform(), s.curves))
      Log::Warning("Animator: state '" + s.name + "' moves '" + path +
                       "', which is not a child of the animator's object",
                   gameObject()->name);
  }
  b.targets.Apply(s.curves, CurveSampleTime(time_, s.length, s.loop));
}

// ---------------------------------------------------------------- system

void AnimatorSystem::AfterUpdate(World& world) {
  const float scaled = world.deltaTime();
  const float real = world.unscaledDeltaTime();
  items_.ForEach([&](Animator* a) {
    // Chosen anew each update, so a changed updateMode takes effect at the next one.
    const float dt = a->updateMode == AnimatorUpdateMode::UnscaledTime ? real : scaled;
    world.SafeCall(a, "Animator", [&] { a->Advance(dt); });
  });
}

// ---------------------------------------------------------------- field codec

std::string FieldCodec<AnimatorControllerPtr>::Read(AnimatorControllerPtr& v,
                                                    const nlohmann::json& j, FieldReadContext&) {
  if (j.is_null()) {
    v = nullptr;
    return {};
  }
  std::string err;
  auto c = AnimatorController::FromJson(j, &err);
  // On a parse error the old controller stays in place and the message goes back to the caller.
  if (!c) return err;
  v = std::make_shared<const AnimatorController>(std::move(*c));
  return {};
}

// A null controller is written as JSON null, which Read turns back into a null pointer.
nlohmann::json FieldCodec<AnimatorControllerPtr>::Write(const AnimatorControllerPtr& v) {
  return v ? v->ToJson() : nlohmann::json();
}

}  // namespace tov
