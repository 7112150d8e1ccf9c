#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace tov {

class Component;
class Scene;
class World;

// A scene object: name, tag, layer, active flag, transform and components.
// Created only through World (or GameObject::Create / Instantiate), owned by
// the world, destroyed at the end of the frame by Destroy.
class GameObject : public Object {
 public:
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  int layer() const { return layer_; }
  void SetLayer(int layer);
  bool CompareTag(std::string_view t) const { return tag == t; }

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Scene* scene() const { return scene_; }
  World& world() const { return *world_; }
  bool destroyRequested() const { return destroyRequested_; }
  // Destroy was called on it or an ancestor and the frame has not ended yet.
  bool destroyPending() const;
  // Its destruction is running (the hooks of its tree are being called): it
  // takes no new components and cannot be re-parented.
  bool beingDestroyed() const { return beingDestroyed_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    return Attach(std::move(c)) ? raw : nullptr;
  }
  Component* AddComponentByType(std::string_view registeredTypeName);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && static_cast<const Object*>(t)->IsAlive())
        return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && static_cast<const Object*>(t)->IsAlive())
        out.push_back(t);
    return out;
  }
  // Self first, then children depth first. Inactive objects are skipped unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_)
      if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // Self first, then each ancestor.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Convenience: find a descendant by name or path.
  GameObject* FindChild(std::string_view nameOrPath) const;

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  GameObject(World* world, std::string name);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (includeInactive || activeInHierarchy_)
      for (auto* t : GetComponents<T>()) out.push_back(t);
    for (Transform* c : transform_.children())
      c->gameObject()->CollectInChildren(out, includeInactive);
  }

  // False (with an error line) when the object is being destroyed.
  bool Attach(std::unique_ptr<Component> c);
  // Transform::SetParent asks first; false (with an error line) for a move
  // into, out of or inside a tree that is being destroyed, or across worlds.
  bool AcceptsParent(const Transform* newParent) const;
  void OnParentChanged();
  void HierarchyActiveMaybeChanged(bool wasActive);
  void PropagateActive(bool parentActive);
  void SetSceneRecursive(Scene* scene);

  World* world_;
  Scene* scene_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyRequested_ = false;
  bool destroyed_ = false;
  bool beingDestroyed_ = false;
  bool building_ = false;
  size_t worldIndex_ = 0;
};

}  // namespace tov
