/*
 * Stores component descriptions by name, with a second map from C++ type to name, and answers
 * lookups of their fields and methods. A lookup by type goes through the name map, and a field or
 * method search climbs from a type to its base through the registry.
 */
#include "engine/core/type_registry.h"

namespace tov {

const FieldInfo* ComponentTypeInfo::FindField(std::string_view n) const {
  // The type's own fields come first, so a derived field hides a base field of the same name.
  for (auto& f : fields)
    if (f.name == n) return &f;
  const ComponentTypeInfo* b = TypeRegistry::Get().Find(baseType);
  return b && b != this ? b->FindField(n) : nullptr;
}

const std::function<void(Component&)>* ComponentTypeInfo::FindMethod(std::string_view n) const {
  if (auto it = methods.find(n); it != methods.end()) return &it->second;
  const ComponentTypeInfo* b = TypeRegistry::Get().Find(baseType);
  return b && b != this ? b->FindMethod(n) : nullptr;
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Add(ComponentTypeInfo info) {
  byType_[info.type] = info.name;
  std::string name = info.name;
  byName_[name] = std::move(info);
}

const ComponentTypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

const ComponentTypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : Find(it->second);
}

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : byName_) out.push_back(n);
  return out;
}

}  // namespace tov
