#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace tov {

class Component;
class GameObject;
struct FieldReadContext;

// Maps objects of an original tree to their copies during Instantiate.
struct RefRemapper {
  std::function<GameObject*(GameObject*)> mapObject;   // nullptr when outside the copy
  std::function<Component*(Component*)> mapComponent;  // nullptr when outside the copy
};

// One serialised field of a component type: read from scene data, copied by
// Instantiate (references pointing inside the copied tree are remapped).
struct FieldInfo {
  std::string name;
  std::type_index type = typeid(void);
  // Returns an empty string on success, else a message naming what was wrong.
  std::function<std::string(Component&, const nlohmann::json&, FieldReadContext&)> read;
  std::function<void(Component&, const RefRemapper&)> remap;  // empty for non-reference fields
  std::function<nlohmann::json(const Component&)> write;
};

struct ComponentTypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  std::vector<FieldInfo> fields;
  std::map<std::string, std::function<void(Component&)>, std::less<>> methods;
  std::type_index baseType = typeid(void);  // registered base class, if any

  const FieldInfo* FindField(std::string_view n) const;
  const std::function<void(Component&)>* FindMethod(std::string_view n) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();
  void Add(ComponentTypeInfo info);
  const ComponentTypeInfo* Find(std::string_view name) const;
  const ComponentTypeInfo* Find(std::type_index type) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, ComponentTypeInfo, std::less<>> byName_;
  std::map<std::type_index, std::string> byType_;
};

}  // namespace tov
