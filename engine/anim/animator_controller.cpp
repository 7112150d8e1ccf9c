/*
 * Converts an animator controller between JSON and plain lists of parameters, states and
 * transitions, and compiles those lists into lookups that use indices instead of names. FromJson
 * fills a fresh controller section by section, stops at the first error and ends with Validate,
 * which checks the references between the lists and builds the lookups. The lookups hold positions
 * and copied values, so Validate has to run again after an edit. ToJson reads just the public
 * lists, so it works before Validate too. MakeAnimatorController validates a controller and then
 * shares it as const.
 */
#include "engine/anim/animator_controller.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/field_codec.h"

namespace tov {
namespace {

using nlohmann::json;

struct ModeName {
  ConditionMode mode;
  const char* name;
};
// Read in both directions: ModeText goes from enum to text, FromJson from text to enum. A new mode
// also needs a place in ModeFitsType, or Validate refuses it for every parameter type.
constexpr ModeName kModes[] = {
    {ConditionMode::If, "if"},           {ConditionMode::IfNot, "ifNot"},
    {ConditionMode::Greater, "greater"}, {ConditionMode::Less, "less"},
    {ConditionMode::Equals, "equals"},   {ConditionMode::NotEqual, "notEqual"},
};
struct TypeName {
  AnimatorParameterType type;
  const char* name;
};
// FromJson matches "type" against these names, but its "unknown type" message lists them by hand
// and has to be kept in step.
constexpr TypeName kTypes[] = {
    {AnimatorParameterType::Float, "float"},
    {AnimatorParameterType::Int, "int"},
    {AnimatorParameterType::Bool, "bool"},
    {AnimatorParameterType::Trigger, "trigger"},
};

const char* ModeText(ConditionMode m) {
  for (auto& e : kModes)
    if (e.mode == m) return e.name;
  return "?";
}
const char* TypeText(AnimatorParameterType t) {
  for (auto& e : kTypes)
    if (e.type == t) return e.name;
  return "?";
}

// Decides which tests a parameter type allows; Validate turns a mismatch into an error. For
// example "equals" passes for an int but fails for a float, and "ifNot" passes for a bool but
// fails for a trigger.
bool ModeFitsType(ConditionMode m, AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Trigger:
      return m == ConditionMode::If;
    case AnimatorParameterType::Bool:
      return m == ConditionMode::If || m == ConditionMode::IfNot;
    case AnimatorParameterType::Float:
      return m == ConditionMode::Greater || m == ConditionMode::Less;
    case AnimatorParameterType::Int:
      return m == ConditionMode::Greater || m == ConditionMode::Less ||
             m == ConditionMode::Equals || m == ConditionMode::NotEqual;
  }
  return false;
}

// Small readers that name the offending key in their message.
bool ReadString(const json& o, const char* key, std::string& out, bool required, std::string& err,
                const std::string& where) {
  auto it = o.find(key);
  // An absent optional key leaves out untouched, so the caller's preset stays in force; err is set
  // only when the key is required.
  if (it == o.end()) {
    if (required) err = where + ": missing \"" + key + "\"";
    return !required;
  }
  if (!it->is_string()) {
    err = where + ": \"" + key + "\" must be a string, got " + it->dump();
    return false;
  }
  out = it->get<std::string>();
  return true;
}
bool ReadNumber(const json& o, const char* key, float& out, std::string& err,
                const std::string& where) {
  auto it = o.find(key);
  if (it == o.end()) return true;
  // The codec returns an empty string on success. Its own message is dropped for one that names
  // the place and the key.
  if (!it->is_number() || !codec_detail::ReadNumber(out, *it).empty()) {
    err = where + ": \"" + key + "\" must be a number, got " + it->dump();
    return false;
  }
  return true;
}
bool ReadBool(const json& o, const char* key, bool& out, std::string& err,
              const std::string& where) {
  auto it = o.find(key);
  if (it == o.end()) return true;
  if (!it->is_boolean()) {
    err = where + ": \"" + key + "\" must be true or false, got " + it->dump();
    return false;
  }
  out = it->get<bool>();
  return true;
}
// Hands back a pointer into o, not a copy, so o must outlive its use. An absent key sets out to
// null, which matters because FromJson reuses one pointer for three sections: a stale one would
// make it read the previous section again.
bool ReadArray(const json& o, const char* key, const json*& out, std::string& err,
               const std::string& where) {
  auto it = o.find(key);
  if (it == o.end()) {
    out = nullptr;
    return true;
  }
  if (!it->is_array()) {
    err = where + ": \"" + key + "\" must be an array";
    return false;
  }
  out = &*it;
  return true;
}

}  // namespace

std::string AnimatorController::Validate() {
  // Results of an earlier run go first. Without the clearing, a second Validate would find its own
  // old names in the maps and report them as defined twice.
  valid_ = false;
  parameterIndex_.clear();
  stateIndex_.clear();
  anyTransitions_.clear();
  stateTransitions_.clear();
  defaultIndex_ = -1;

  for (size_t i = 0; i < parameters.size(); ++i) {
    const auto& p = parameters[i];
    if (p.name.empty()) return "parameter " + std::to_string(i) + " has no name";
    // emplace keeps the existing entry and returns false for a repeated name, so one call both
    // stores the index and finds duplicates.
    if (!parameterIndex_.emplace(p.name, static_cast<int>(i)).second)
      return "parameter '" + p.name + "' is defined twice";
  }
  if (states.empty()) return "the controller has no states";
  for (size_t i = 0; i < states.size(); ++i) {
    const auto& s = states[i];
    if (s.name.empty()) return "state " + std::to_string(i) + " has no name";
    if (s.name == kAnyState) return "'*' is reserved for any-state transitions";
    if (!stateIndex_.emplace(s.name, static_cast<int>(i)).second)
      return "state '" + s.name + "' is defined twice";
    // NaN < 0 is false, so only the isfinite test catches NaN. A length of 0 is accepted.
    if (!std::isfinite(s.length) || s.length < 0)
      return "state '" + s.name + "' has an invalid length " + std::to_string(s.length);
    if (!std::isfinite(s.speed) || s.speed < 0)
      return "state '" + s.name + "' has an invalid speed " + std::to_string(s.speed);
    for (const auto& e : s.events) {
      if (e.function.empty()) return "an event of state '" + s.name + "' has no function";
      if (!std::isfinite(e.time) || e.time < 0)
        return "event '" + e.function + "' of state '" + s.name + "' has an invalid time";
    }
    // Runs after the length check, so the curves are compared with a finite, non-negative length.
    // An empty string means the curves are fine.
    if (std::string bad = ValidateCurves(s.curves, s.length); !bad.empty())
      return "state '" + s.name + "': " + bad;
  }
  // Index 0 exists here because an empty state list was refused above. The lookup by name needs
  // the map that the state loop has just filled.
  if (defaultState.empty()) {
    defaultIndex_ = 0;
  } else {
    defaultIndex_ = StateIndex(defaultState);
    if (defaultIndex_ < 0) return "the default state '" + defaultState + "' does not exist";
  }
  // Every state gets a list, even one with no outgoing transitions, so TransitionsFrom can be
  // indexed with any state index.
  stateTransitions_.resize(states.size());
  for (size_t i = 0; i < transitions.size(); ++i) {
    const auto& t = transitions[i];
    const std::string label =
        "transition " + std::to_string(i) + " (" + t.from + " -> " + t.to + ")";
    CompiledTransition c;
    // At this point -1 can mean either any state or an unknown name. The next line refuses the
    // unknown name, so from there on -1 means any state only.
    c.from = t.from == kAnyState ? -1 : StateIndex(t.from);
    if (t.from != kAnyState && c.from < 0) return label + ": no state '" + t.from + "'";
    c.to = StateIndex(t.to);
    if (c.to < 0) return label + ": no state '" + t.to + "'";
    if (!std::isfinite(t.exitTime) || t.exitTime < 0) return label + ": invalid exit time";
    if (!std::isfinite(t.offset) || t.offset < 0) return label + ": invalid offset";
    if (t.conditions.empty() && !t.hasExitTime)
      return label + ": needs a condition or an exit time";
    for (const auto& cond : t.conditions) {
      const int p = ParameterIndex(cond.parameter);
      if (p < 0) return label + ": no parameter '" + cond.parameter + "'";
      const auto type = parameters[static_cast<size_t>(p)].type;
      if (!ModeFitsType(cond.mode, type))
        return label + ": condition '" + ModeText(cond.mode) + "' does not fit the " +
               TypeText(type) + " parameter '" + cond.parameter + "'";
      c.conditions.push_back({p, cond.mode, cond.threshold});
    }
    c.hasExitTime = t.hasExitTime;
    c.exitTime = t.exitTime;
    c.canTransitionToSelf = t.canTransitionToSelf;
    c.offset = t.offset;
    // Listed order is kept within each group. With A -> B, * -> C, A -> C, the any-state list
    // holds * -> C and the list of A holds A -> B, then A -> C.
    if (c.from < 0)
      anyTransitions_.push_back(std::move(c));
    else
      stateTransitions_[static_cast<size_t>(c.from)].push_back(std::move(c));
  }
  // Set only after every check has passed, so an early return leaves valid() false.
  valid_ = true;
  return {};
}

// The map is keyed by std::string, so each call builds a temporary string; code that asks often
// does better to keep the index. Gives -1 for an unknown name, and for any name before the first
// Validate.
int AnimatorController::ParameterIndex(std::string_view name) const {
  auto it = parameterIndex_.find(std::string(name));
  return it == parameterIndex_.end() ? -1 : it->second;
}

// Validate itself relies on this once its state loop is done. "*" gives -1 after a successful
// Validate, since no state may have that name.
int AnimatorController::StateIndex(std::string_view name) const {
  auto it = stateIndex_.find(std::string(name));
  return it == stateIndex_.end() ? -1 : it->second;
}

// Absent optional keys keep the defaults of the structs, and keys not asked for here are ignored.
// Any error discards the whole controller, so the caller gets a validated one or nothing. error
// may be null.
std::optional<AnimatorController> AnimatorController::FromJson(const json& j, std::string* error) {
  std::string err;
  auto fail = [&](std::string msg) -> std::optional<AnimatorController> {
    if (error) *error = "animator controller: " + msg;
    return std::nullopt;
  };
  if (!j.is_object()) return fail("expected an object, got " + j.dump());
  AnimatorController c;
  const json* arr = nullptr;

  if (!ReadArray(j, "parameters", arr, err, "controller")) return fail(err);
  if (arr)
    for (size_t i = 0; i < arr->size(); ++i) {
      const json& p = (*arr)[i];
      const std::string where = "parameters[" + std::to_string(i) + "]";
      if (!p.is_object()) return fail(where + ": expected an object");
      AnimatorParameter out;
      std::string type = "float";
      // The || chain stops at the first reader that fails, so err holds the message for that key.
      if (!ReadString(p, "name", out.name, true, err, where) ||
          !ReadString(p, "type", type, false, err, where))
        return fail(err);
      bool known = false;
      for (auto& e : kTypes)
        if (type == e.name) {
          out.type = e.type;
          known = true;
        }
      if (!known)
        return fail(where + ": unknown type '" + type + "' (float, int, bool or trigger)");
      // The numeric tests also store the value when they succeed. A default must suit the declared
      // type: {"type": "bool", "default": 1} is refused because 1 is not a boolean, and a trigger
      // is refused with any default because no branch accepts it.
      if (auto d = p.find("default"); d != p.end()) {
        if (out.type == AnimatorParameterType::Bool && d->is_boolean())
          out.defaultBool = d->get<bool>();
        else if (!(out.type == AnimatorParameterType::Float &&
                   codec_detail::ReadNumber(out.defaultFloat, *d).empty()) &&
                 !(out.type == AnimatorParameterType::Int &&
                   codec_detail::ReadNumber(out.defaultInt, *d).empty()))
          return fail(where + ": default " + d->dump() + " does not fit the type " + type);
      }
      c.parameters.push_back(std::move(out));
    }

  if (!ReadString(j, "defaultState", c.defaultState, false, err, "controller")) return fail(err);

  if (!ReadArray(j, "states", arr, err, "controller")) return fail(err);
  // A missing "states" array passes here and is refused later by Validate, which wants at least
  // one state.
  if (arr)
    for (size_t i = 0; i < arr->size(); ++i) {
      const json& s = (*arr)[i];
      const std::string where = "states[" + std::to_string(i) + "]";
      if (!s.is_object()) return fail(where + ": expected an object");
      AnimatorState out;
      if (!ReadString(s, "name", out.name, true, err, where) ||
          !ReadNumber(s, "length", out.length, err, where) ||
          !ReadBool(s, "loop", out.loop, err, where) ||
          !ReadNumber(s, "speed", out.speed, err, where))
        return fail(err);
      const json* events = nullptr;
      if (!ReadArray(s, "events", events, err, where)) return fail(err);
      if (events)
        for (size_t k = 0; k < events->size(); ++k) {
          const json& e = (*events)[k];
          const std::string ew = where + ".events[" + std::to_string(k) + "]";
          if (!e.is_object()) return fail(ew + ": expected an object");
          AnimationEvent ev;
          if (!ReadString(e, "function", ev.function, true, err, ew) ||
              !ReadNumber(e, "time", ev.time, err, ew))
            return fail(err);
          out.events.push_back(std::move(ev));
        }
      if (auto curves = s.find("curves"); curves != s.end())
        if (!CurvesFromJson(*curves, where, out.curves, &err)) return fail(err);
      c.states.push_back(std::move(out));
    }

  if (!ReadArray(j, "transitions", arr, err, "controller")) return fail(err);
  if (arr)
    for (size_t i = 0; i < arr->size(); ++i) {
      const json& t = (*arr)[i];
      const std::string where = "transitions[" + std::to_string(i) + "]";
      if (!t.is_object()) return fail(where + ": expected an object");
      AnimatorTransition out;
      if (!ReadString(t, "from", out.from, true, err, where) ||
          !ReadString(t, "to", out.to, true, err, where) ||
          !ReadBool(t, "hasExitTime", out.hasExitTime, err, where) ||
          !ReadNumber(t, "exitTime", out.exitTime, err, where) ||
          !ReadBool(t, "canTransitionToSelf", out.canTransitionToSelf, err, where) ||
          !ReadNumber(t, "offset", out.offset, err, where))
        return fail(err);
      const json* conds = nullptr;
      if (!ReadArray(t, "conditions", conds, err, where)) return fail(err);
      if (conds)
        for (size_t k = 0; k < conds->size(); ++k) {
          const json& cj = (*conds)[k];
          const std::string cw = where + ".conditions[" + std::to_string(k) + "]";
          if (!cj.is_object()) return fail(cw + ": expected an object");
          AnimatorCondition cond;
          // A condition without "mode" tests "if", which suits a bool or a trigger. On a float or
          // int parameter the same omission fails in Validate.
          std::string mode = "if";
          if (!ReadString(cj, "parameter", cond.parameter, true, err, cw) ||
              !ReadString(cj, "mode", mode, false, err, cw) ||
              !ReadNumber(cj, "threshold", cond.threshold, err, cw))
            return fail(err);
          bool known = false;
          for (auto& e : kModes)
            if (mode == e.name) {
              cond.mode = e.mode;
              known = true;
            }
          if (!known) return fail(cw + ": unknown mode '" + mode + "'");
          out.conditions.push_back(std::move(cond));
        }
      c.transitions.push_back(std::move(out));
    }

  // Names can be resolved only once all sections are read, so an unknown state or parameter is
  // reported here and not while parsing.
  std::string invalid = c.Validate();
  if (!invalid.empty()) return fail(invalid);
  return c;
}

// A trigger is written without "default", since FromJson would refuse one.
json AnimatorController::ToJson() const {
  json j = json::object();
  json params = json::array();
  for (const auto& p : parameters) {
    json o = {{"name", p.name}, {"type", TypeText(p.type)}};
    if (p.type == AnimatorParameterType::Float) o["default"] = p.defaultFloat;
    if (p.type == AnimatorParameterType::Int) o["default"] = p.defaultInt;
    if (p.type == AnimatorParameterType::Bool) o["default"] = p.defaultBool;
    params.push_back(std::move(o));
  }
  j["parameters"] = std::move(params);
  // Left out when empty; FromJson then leaves the name empty too, so the choice of the first state
  // survives a round trip.
  if (!defaultState.empty()) j["defaultState"] = defaultState;
  json st = json::array();
  for (const auto& s : states) {
    json ev = json::array();
    // nlohmann json turns a braced list of pairs that start with a string into an object, so each
    // event becomes one object in the array.
    for (const auto& e : s.events) ev.push_back({{"time", e.time}, {"function", e.function}});
    json state = {{"name", s.name},
                  {"length", s.length},
                  {"loop", s.loop},
                  {"speed", s.speed},
                  {"events", ev}};
    if (!s.curves.empty()) state["curves"] = CurvesToJson(s.curves);
    st.push_back(std::move(state));
  }
  j["states"] = std::move(st);
  json tr = json::array();
  for (const auto& t : transitions) {
    json conds = json::array();
    for (const auto& c : t.conditions)
      conds.push_back(
          {{"parameter", c.parameter}, {"mode", ModeText(c.mode)}, {"threshold", c.threshold}});
    tr.push_back({{"from", t.from},
                  {"to", t.to},
                  {"conditions", conds},
                  {"hasExitTime", t.hasExitTime},
                  {"exitTime", t.exitTime},
                  {"canTransitionToSelf", t.canTransitionToSelf},
                  {"offset", t.offset}});
  }
  j["transitions"] = std::move(tr);
  return j;
}

// Takes the controller by value, so an lvalue argument stays unchanged in the caller. The lookups
// move along with the lists they index, and the const result keeps holders from editing the lists
// and leaving those indices stale.
AnimatorControllerPtr MakeAnimatorController(AnimatorController controller, std::string* error) {
  std::string err = controller.Validate();
  if (!err.empty()) {
    if (error) *error = "animator controller: " + err;
    return nullptr;
  }
  return std::make_shared<const AnimatorController>(std::move(controller));
}

}  // namespace tov
