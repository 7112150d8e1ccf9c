#pragma once
#include "engine/core/game_object.h"

namespace tov {

// A weak reference used where a field names a transform: it watches the
// transform's GameObject, so it reads as null once that object is destroyed.
class TransformRef {
 public:
  TransformRef() = default;
  TransformRef(std::nullptr_t) {}
  TransformRef(Transform* t) : go_(t ? t->gameObject() : nullptr) {}
  TransformRef(GameObject* go) : go_(go) {}

  Transform* get() const {
    GameObject* g = go_.get();
    return g ? g->transform() : nullptr;
  }
  explicit operator bool() const { return go_.get() != nullptr; }
  Transform* operator->() const { return go_->transform(); }
  operator Transform*() const { return get(); }
  GameObject* gameObject() const { return go_.get(); }
  Ref<GameObject>& objectRef() { return go_; }
  bool operator==(const TransformRef& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  Ref<GameObject> go_;
};

}  // namespace tov
