/*
 * Parses, writes and runs callbacks that scene data names by object, component type and method.
 * Invoke walks the target's components and calls the first live one that matches the type name, if
 * one is given, and has the method registered. Bad scene data comes back as an error text, while a
 * callback that cannot be resolved at run time only logs a warning.
 */
#include "game/run/level_action.h"

#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace tov {

void LevelAction::Invoke() const {
  GameObject* go = target.get();
  if (!go) {
    Log::Warning("level callback '" + method + "' has no target object; skipped");
    return;
  }
  for (auto& c : go->components()) {
    if (!c || !c->IsAlive()) continue;
    if (!component.empty() && c->TypeName() != component) continue;
    // Looked up by the dynamic type, so a subclass is searched under its own registration.
    const ComponentTypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(*c)));
    if (!info || !info->FindMethod(method)) continue;
    c->CallMethod(method);
    // Stop after one call, even if later components match as well.
    return;
  }
  Log::Warning("level callback: object '" + go->name + "' has no " +
               (component.empty() ? std::string("component") : component) + " with operation '" +
               method + "'; skipped");
}

void InvokeActions(const std::vector<LevelAction>& actions) {
  // A callback may change the list's owner; call a copy.
  std::vector<LevelAction> calls = actions;
  for (const LevelAction& a : calls) a.Invoke();
}

std::string FieldCodec<LevelAction>::Read(LevelAction& v, const nlohmann::json& j,
                                          FieldReadContext& ctx) {
  if (!j.is_object())
    return "a level callback must be an object with target and method, got " + j.dump();
  // Without this check a misspelt "componet" would be ignored, and the callback could run on a
  // different component that has the same method.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "component" && it.key() != "method")
      return "unknown level callback entry '" + it.key() + "'";
  auto method = j.find("method");
  if (method == j.end() || !method->is_string() || method->get<std::string>().empty())
    return "a level callback needs a method name";
  // Reset first, so that an absent "component" does not keep the previous value.
  v = LevelAction();
  v.method = method->get<std::string>();
  if (auto comp = j.find("component"); comp != j.end()) {
    if (!comp->is_string())
      return "level callback component must be a type name, got " + comp->dump();
    v.component = comp->get<std::string>();
  }
  auto target = j.find("target");
  if (target == j.end()) return "a level callback needs a target";
  std::string err = FieldCodec<Ref<GameObject>>::Read(v.target, *target, ctx);
  return err.empty() ? err : "target: " + err;
}

nlohmann::json FieldCodec<LevelAction>::Write(const LevelAction& v) {
  nlohmann::json j = {{"target", FieldCodec<Ref<GameObject>>::Write(v.target)},
                      {"method", v.method}};
  if (!v.component.empty()) j["component"] = v.component;
  return j;
}

}  // namespace tov
