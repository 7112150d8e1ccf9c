/*
 * Keeps an object's effective activity, scene and component list consistent while user hooks may
 * change them midway. SetActive recomputes activeInHierarchy_ from the parent downwards and tells
 * the world about each live component. Attach and AcceptsParent refuse changes to a tree under
 * destruction, log why and return false. A child takes over its new parent's scene, together with
 * its whole subtree.
 */
#include "engine/core/game_object.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace tov {

GameObject::GameObject(World* world, std::string n)
    : name(std::move(n)), world_(world), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  layer_ = layer;
  ++world_->layerChanges_;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  bool was = activeInHierarchy_;
  activeSelf_ = active;
  HierarchyActiveMaybeChanged(was);
}

bool GameObject::destroyPending() const {
  // The walk starts at the object itself, so a request on any ancestor counts for all its
  // descendants.
  for (const Transform* t = &transform_; t; t = t->parent())
    if (t->gameObject()->destroyRequested_) return true;
  return false;
}

void GameObject::HierarchyActiveMaybeChanged(bool /*wasActive*/) {
  // During its destruction the tree stays inactive whatever its hooks set.
  if (building_ || destroyed_ || beingDestroyed_) return;
  Transform* p = transform_.parent();
  // A root has no parent to hold it back, so its own flag decides.
  PropagateActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::PropagateActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // An unchanged result ends the walk for the whole subtree. Enabling a child under an inactive
  // parent gives false && true, still false, so no hooks run.
  if (now == activeInHierarchy_) return;
  // Stored before the hooks run, so that a hook that asks or calls SetActive sees the new state.
  activeInHierarchy_ = now;
  // Hooks may add components or children, or change activity again; re-check as we go.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->IsAlive()) continue;
    // A hook flipped the state again, and that nested call has done its own propagation; going on
    // would send outdated notifications.
    if (activeInHierarchy_ != now) return;
    if (now)
      world_->ComponentActivated(c);
    else
      world_->ComponentDeactivated(c);
  }
  if (activeInHierarchy_ != now) return;
  // Iterates over a copy because hooks may re-parent children; the parent check then skips those
  // that have moved away.
  std::vector<Transform*> kids = transform_.children();
  for (Transform* k : kids)
    if (k->parent() == &transform_) k->gameObject()->PropagateActive(activeInHierarchy_);
}

bool GameObject::Attach(std::unique_ptr<Component> c) {
  if (beingDestroyed_ || destroyed_) {
    Log::Error("cannot add " + c->TypeName() + " to '" + name +
                   "': the object is being destroyed; add it before calling Destroy, or to an "
                   "object that stays",
               name);
    return false;
  }
  Component* raw = c.get();
  // The owner is set before activation, so hooks can already reach their object. A refused
  // component never gets here and is freed with its unique_ptr.
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  if (!building_ && activeInHierarchy_) world_->ComponentActivated(raw);
  return true;
}

bool GameObject::AcceptsParent(const Transform* newParent) const {
  if (beingDestroyed_ || destroyed_) {
    Log::Error("cannot re-parent '" + name +
                   "': it is being destroyed; re-parent it before calling Destroy, or let it "
                   "go with its tree",
               name);
    return false;
  }
  if (!newParent) return true;
  const GameObject* p = newParent->gameObject();
  if (p->beingDestroyed_ || p->destroyed_) {
    Log::Error("cannot put '" + name + "' under '" + p->name + "': '" + p->name +
                   "' is being destroyed; choose a parent that stays",
               name);
    return false;
  }
  if (p->world_ != world_) {
    Log::Error("cannot put '" + name + "' under '" + p->name +
                   "': they belong to different worlds; Instantiate a copy in the parent's world",
               name);
    return false;
  }
  return true;
}

Component* GameObject::AddComponentByType(std::string_view typeName) {
  const ComponentTypeInfo* info = TypeRegistry::Get().Find(typeName);
  if (!info || !info->create) {
    Log::Error("unknown component type '" + std::string(typeName) + "'", name);
    return nullptr;
  }
  auto c = info->create();
  Component* raw = c.get();
  return Attach(std::move(c)) ? raw : nullptr;
}

void GameObject::OnParentChanged() {
  Transform* p = transform_.parent();
  // An object moved to the root keeps the scene it had.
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
