#pragma once
#include <memory>
#include <stdexcept>
#include <string>

namespace tov {

// Shared by an engine object and every weak reference to it. The engine
// clears `alive` when the object is really destroyed (end of frame), so
// references read as null from then on, while the memory of the token stays
// valid for as long as any reference holds it.
struct LifeToken {
  bool alive = true;
};

class Object;

[[noreturn]] void ThrowNullReference(const char* typeName);

// Weak reference to a GameObject or Component. Reads as null once the target
// is destroyed; dereferencing a null reference throws instead of crashing.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.get());
  }

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p) ThrowNullReference(typeid(T).name());
    return p;
  }
  T& operator*() const { return *operator->(); }
  operator T*() const { return get(); }

  void Reset(T* target = nullptr) {
    ptr_ = target;
    token_ = target ? target->LifeHandle() : nullptr;
  }
  // True when the reference was never set, as opposed to set to an object that died.
  bool IsUnset() const { return token_ == nullptr; }

  template <class U>
  bool operator==(const Ref<U>& o) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
  }
  bool operator==(const T* o) const { return get() == o; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace tov
