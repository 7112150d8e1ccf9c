#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/transform_curves.h"

namespace tov {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0.0f;  // Float
  int defaultInt = 0;         // Int
  bool defaultBool = false;   // Bool (triggers always start unset)
};

// A call of a registered operation ("Deactive") on the components of the
// animator's object when the state's clip passes `time` seconds.
struct AnimationEvent {
  float time = 0.0f;
  std::string function;
};

struct AnimatorState {
  std::string name;
  float length = 1.0f;  // seconds of the state's clip at speed 1
  bool loop = false;
  float speed = 1.0f;
  std::vector<AnimationEvent> events;
  // Transforms the state's clip moves while it plays (see transform_curves.h).
  std::vector<TransformCurve> curves;
};

enum class ConditionMode {
  If,        // bool true / trigger set
  IfNot,     // bool false
  Greater,   // float or int strictly greater than threshold
  Less,      // float or int strictly less than threshold
  Equals,    // int equal to threshold
  NotEqual,  // int not equal to threshold
};

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  std::string from;  // a state name, or kAnyState
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalized time of the source state
  // Any-state transitions only: whether it may fire while already in `to`.
  bool canTransitionToSelf = false;
  float offset = 0.0f;  // normalized time the target state starts at
};

// States, parameters and transitions of an animator: plain data, shared by
// every animator that uses it. Built in code (then Validate) or read from
// JSON (FromJson validates). Index lookups are ready after a successful
// Validate.
struct AnimatorController {
  static constexpr std::string_view kAnyState = "*";

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state

  // Empty on success, else a message naming what is wrong. Fills the lookups;
  // call it again after editing.
  std::string Validate();
  bool valid() const { return valid_; }

  // JSON form (the same in level data and panel data):
  // { "parameters": [ {"name": "Close", "type": "trigger"},
  //                   {"name": "state", "type": "float", "default": 0} ],
  //   "defaultState": "Open",
  //   "states": [ {"name": "Open", "length": 0.3, "loop": false, "speed": 1,
  //                "events": [ {"time": 0.3, "function": "Deactive"} ],
  //                "curves": [ {"path": "Panel", "position": [ {"time": 0,
  //                             "value": [0, 0, 0]} ]} ]} ],
  //   "transitions": [ {"from": "*", "to": "Close",
  //                     "conditions": [ {"parameter": "Close", "mode": "if"} ],
  //                     "hasExitTime": false, "exitTime": 1,
  //                     "canTransitionToSelf": false, "offset": 0} ] }
  // Condition modes: "if", "ifNot", "greater", "less", "equals", "notEqual".
  // Returns nothing and sets *error on malformed data.
  static std::optional<AnimatorController> FromJson(const nlohmann::json& j, std::string* error);
  nlohmann::json ToJson() const;

  // ---- lookups (after Validate)
  int ParameterIndex(std::string_view name) const;
  int StateIndex(std::string_view name) const;
  int defaultStateIndex() const { return defaultIndex_; }
  struct CompiledCondition {
    int parameter;
    ConditionMode mode;
    float threshold;
  };
  struct CompiledTransition {
    int from;  // -1: any state
    int to;
    std::vector<CompiledCondition> conditions;
    bool hasExitTime;
    float exitTime;
    bool canTransitionToSelf;
    float offset;
  };
  // Any-state transitions first, then per state in listed order.
  const std::vector<CompiledTransition>& anyStateTransitions() const { return anyTransitions_; }
  const std::vector<CompiledTransition>& TransitionsFrom(int state) const {
    return stateTransitions_[static_cast<size_t>(state)];
  }

 private:
  bool valid_ = false;
  int defaultIndex_ = -1;
  std::unordered_map<std::string, int> parameterIndex_;
  std::unordered_map<std::string, int> stateIndex_;
  std::vector<CompiledTransition> anyTransitions_;
  std::vector<std::vector<CompiledTransition>> stateTransitions_;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// Validates a copy and shares it; null (with *error set) when invalid.
AnimatorControllerPtr MakeAnimatorController(AnimatorController controller,
                                             std::string* error = nullptr);

}  // namespace tov
