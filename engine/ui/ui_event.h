#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace tov {

class GameObject;

// A call stored in scene data: a registered operation of a component on a
// target object ("Retry" of the GameUI on "HUD").
struct PersistentCall {
  Ref<GameObject> target;
  std::string component;  // registered type name; empty: the first component with the method
  std::string method;
};

// A list of handlers, such as a button's onClick. Persistent calls (from
// scene data) run first, in order, then the listeners added in code, in the
// order they were added. A handler that throws is logged and the rest
// still run. Copying keeps the persistent calls only, so an instantiated
// button starts without the listeners code added to the original.
class UiEvent {
 public:
  using ListenerId = int;

  UiEvent() = default;
  UiEvent(const UiEvent& other) : persistentCalls(other.persistentCalls) {}
  UiEvent& operator=(const UiEvent& other) {
    persistentCalls = other.persistentCalls;
    listeners_.clear();
    return *this;
  }

  ListenerId AddListener(std::function<void()> fn);
  void RemoveListener(ListenerId id);
  // Removes the listeners added in code; persistent calls stay.
  void RemoveAllListeners();
  void Invoke();
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  std::vector<PersistentCall> persistentCalls;

 private:
  std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
  ListenerId nextId_ = 1;
};

// Scene data: [{"target": "path/in/tree", "component": "GameUI", "method": "Retry"}, ...]
template <>
struct FieldCodec<UiEvent> {
  static constexpr bool kIsRef = true;
  static std::string Read(UiEvent& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const UiEvent& v);
  static void Remap(UiEvent& v, const RefRemapper& r);
};

}  // namespace tov
