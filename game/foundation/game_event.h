#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tov {

// A class-wide notification. Subscribers add themselves under a key (usually
// `this`) and remove themselves with the same key. Raising calls a snapshot
// of the subscribers with the event's arguments, so one may unsubscribe (or
// subscribe another) from inside its handler.
template <class... Args>
class GameEventOf {
 public:
  void Add(const void* key, std::function<void(Args...)> handler) {
    subscribers_.push_back({key, std::move(handler)});
  }
  void Remove(const void* key) {
    std::erase_if(subscribers_, [key](const Entry& e) { return e.key == key; });
  }
  bool HasSubscribers() const { return !subscribers_.empty(); }
  size_t subscriberCount() const { return subscribers_.size(); }
  void Invoke(Args... args) const {
    if (subscribers_.empty()) return;
    std::vector<Entry> snapshot = subscribers_;
    for (auto& e : snapshot)
      if (e.handler) e.handler(args...);
  }

 private:
  struct Entry {
    const void* key;
    std::function<void(Args...)> handler;
  };
  std::vector<Entry> subscribers_;
};

// The notification without arguments.
using GameEvent = GameEventOf<>;

}  // namespace tov
