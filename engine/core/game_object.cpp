#include "engine/core/game_object.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace tov {

GameObject::GameObject(World* world, std::string n)
    : name(std::move(n)), world_(world), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  bool was = activeInHierarchy_;
  activeSelf_ = active;
  HierarchyActiveMaybeChanged(was);
}

void GameObject::HierarchyActiveMaybeChanged(bool /*wasActive*/) {
  if (building_ || destroyed_) return;
  Transform* p = transform_.parent();
  PropagateActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::PropagateActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Hooks may add components or children, or change activity again; re-check as we go.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->IsAlive()) continue;
    if (activeInHierarchy_ != now) return;
    if (now)
      world_->ComponentActivated(c);
    else
      world_->ComponentDeactivated(c);
  }
  if (activeInHierarchy_ != now) return;
  std::vector<Transform*> kids = transform_.children();
  for (Transform* k : kids)
    if (k->parent() == &transform_) k->gameObject()->PropagateActive(activeInHierarchy_);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  if (!building_ && activeInHierarchy_) world_->ComponentActivated(raw);
}

Component* GameObject::AddComponentByType(std::string_view typeName) {
  const ComponentTypeInfo* info = TypeRegistry::Get().Find(typeName);
  if (!info || !info->create) {
    Log::Error("unknown component type '" + std::string(typeName) + "'", name);
    return nullptr;
  }
  auto c = info->create();
  Component* raw = c.get();
  Attach(std::move(c));
  return raw;
}

void GameObject::OnParentChanged() {
  Transform* p = transform_.parent();
  Scene* s = p ? p->gameObject()->scene_ : scene_;
  if (s != scene_) SetSceneRecursive(s);
}

void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (Transform* c : transform_.children()) c->gameObject()->SetSceneRecursive(s);
}

GameObject* GameObject::FindChild(std::string_view nameOrPath) const {
  Transform* t = transform_.Find(nameOrPath);
  return t ? t->gameObject() : nullptr;
}

}  // namespace tov
