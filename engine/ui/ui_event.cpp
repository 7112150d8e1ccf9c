/*
 * Fires a UiEvent's handlers and converts its persistent calls to and from JSON. A persistent call
 * is only data until Invoke runs it: the target reference, the component's type name and the
 * operation name are looked up at that moment, so a wrong name shows up in the log when the event
 * fires, not when the scene loads. Read stores the names at once but leaves each target to a
 * deferred callback, so a call has no target until that callback has run.
 */
#include "engine/ui/ui_event.h"

#include <exception>
#include <typeindex>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace tov {
namespace {

// Looks up the component's dynamic type; a type missing from the registry counts as having no
// methods.
bool HasMethod(const Component& c, std::string_view method) {
  const ComponentTypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(c)));
  return info && info->FindMethod(method);
}

bool IsOfType(const Component& c, std::string_view typeName) {
  for (const ComponentTypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(c)));
       info;) {
    if (info->name == typeName) return true;
    const ComponentTypeInfo* base = TypeRegistry::Get().Find(info->baseType);
    // A type registered as its own base ends the walk here, which would otherwise loop forever; an
    // unregistered base ends it too.
    info = base != info ? base : nullptr;
  }
  return false;
}

void RunPersistent(const PersistentCall& call) {
  GameObject* target = call.target.get();
  if (!target) {
    Log::Warning("UI event: the target of '" + call.method + "' is missing or destroyed");
    return;
  }
  for (auto& c : target->components()) {
    if (!c->IsAlive()) continue;
    if (!call.component.empty() && !IsOfType(*c, call.component)) continue;
    if (!HasMethod(*c, call.method)) continue;
    c->CallMethod(call.method);
    // Only the first matching component is called, even when others on the target have the same
    // operation.
    return;
  }
  Log::Error("UI event: '" + target->name + "' has no " +
                 (call.component.empty() ? std::string("component") : "'" + call.component + "'") +
                 " with an operation '" + call.method + "'",
             target->name);
}

}  // namespace

UiEvent::ListenerId UiEvent::AddListener(std::function<void()> fn) {
  // Ids count up from 1, so 0 can stand for "nothing added", and removing 0 does nothing.
  if (!fn) return 0;
  const ListenerId id = nextId_++;
  listeners_.emplace_back(id, std::move(fn));
  return id;
}

void UiEvent::RemoveListener(ListenerId id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void UiEvent::RemoveAllListeners() {
  listeners_.clear();
}

void UiEvent::Invoke() {
  // Handlers may change this event while it runs, so both lists are copied first. A listener
  // removed by an earlier handler still runs this time; one added now waits for the next Invoke.
  const auto calls = persistentCalls;
  const auto listeners = listeners_;
  for (const PersistentCall& c : calls) {
    try {
      RunPersistent(c);
    } catch (const std::exception& e) {
      Log::Error(std::string("exception in a UI event handler '") + c.method + "': " + e.what());
    }
  }
  for (const auto& [id, fn] : listeners) {
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("exception in a UI event listener: ") + e.what());
    }
  }
}

std::string FieldCodec<UiEvent>::Read(UiEvent& v, const nlohmann::json& j, FieldReadContext& ctx) {
  if (!j.is_array()) return codec_detail::TypeError("an array of calls", j);
  v.persistentCalls.clear();
  v.persistentCalls.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const nlohmann::json& e = j[i];
    std::string at = "[";
    at += std::to_string(i);
    at += "]: ";
    if (!e.is_object()) return at + codec_detail::TypeError("a call object", e);
    auto m = e.find("method");
    if (m == e.end() || !m->is_string() || m->get<std::string>().empty())
      return at + "a call needs a \"method\" name";
    v.persistentCalls[i].method = m->get<std::string>();
    if (auto c = e.find("component"); c != e.end()) {
      if (!c->is_string()) return at + codec_detail::TypeError("a component type name", *c);
      v.persistentCalls[i].component = c->get<std::string>();
    }
    auto t = e.find("target");
    if (t == e.end() || t->is_null()) continue;
    if (!ctx.deferReference) return at + "references are not supported here";
    UiEvent* ev = &v;
    // The callback holds the event's address, so the event must not move or go away before it
    // runs. The call is found by index because the list may have been reallocated or shortened by
    // then.
    ctx.deferReference(*t, [ev, i](GameObject* go) {
      if (i < ev->persistentCalls.size()) ev->persistentCalls[i].target.Reset(go);
      return std::string();
    });
  }
  return {};
}

nlohmann::json FieldCodec<UiEvent>::Write(const UiEvent& v) {
  nlohmann::json a = nlohmann::json::array();
  for (const PersistentCall& c : v.persistentCalls) {
    nlohmann::json e;
    e["target"] = FieldCodec<Ref<GameObject>>::Write(c.target);
    if (!c.component.empty()) e["component"] = c.component;
    e["method"] = c.method;
    a.push_back(std::move(e));
  }
  return a;
}

void FieldCodec<UiEvent>::Remap(UiEvent& v, const RefRemapper& r) {
  for (PersistentCall& c : v.persistentCalls) FieldCodec<Ref<GameObject>>::Remap(c.target, r);
}

}  // namespace tov
