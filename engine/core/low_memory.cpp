/*
 * Callbacks live in a mutex-guarded map that each subscription reaches through a weak pointer, so
 * a handle may be dropped after its signal has gone. Ids come from a rising counter and the map is
 * ordered by id, which makes a notification run in subscription order. Callbacks are invoked with
 * the mutex released, so one may subscribe or unsubscribe on the same signal while it runs.
 */
#include "engine/core/low_memory.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace tov {

struct LowMemorySignal::Subscription::State {
  mutable std::mutex mutex;
  std::map<int, std::shared_ptr<Callback>> callbacks;
  int nextId = 1;
};

LowMemorySignal::Subscription::Subscription(Subscription&& other) noexcept
    : state_(std::move(other.state_)), id_(other.id_) {
  other.id_ = 0;
}

LowMemorySignal::Subscription& LowMemorySignal::Subscription::operator=(
    Subscription&& other) noexcept {
  if (this != &other) {
    // The old callback has to be unregistered before the fields are overwritten, or no handle
    // would be left to remove it.
    Reset();
    state_ = std::move(other.state_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

void LowMemorySignal::Subscription::Reset() {
  if (auto state = state_.lock()) {
    std::lock_guard lock(state->mutex);
    state->callbacks.erase(id_);
  }
  state_.reset();
  id_ = 0;
}

bool LowMemorySignal::Subscription::Active() const {
  auto state = state_.lock();
  if (!state) return false;
  std::lock_guard lock(state->mutex);
  return state->callbacks.count(id_) > 0;
}

LowMemorySignal::LowMemorySignal() : state_(std::make_shared<Subscription::State>()) {}

LowMemorySignal& LowMemorySignal::Global() {
  static LowMemorySignal signal;
  return signal;
}

LowMemorySignal::Subscription LowMemorySignal::Subscribe(Callback callback) {
  std::lock_guard lock(state_->mutex);
  int id = state_->nextId++;
  state_->callbacks.emplace(id, std::make_shared<Callback>(std::move(callback)));
  return Subscription(state_, id);
}

void LowMemorySignal::NotifyLowMemory() {
  std::vector<int> ids;
  {
    // Only ids are copied, so a callback added during the pass waits for the next notice.
    std::lock_guard lock(state_->mutex);
    for (const auto& [id, callback] : state_->callbacks) ids.push_back(id);
  }
  for (int id : ids) {
    std::shared_ptr<Callback> callback;
    {
      std::lock_guard lock(state_->mutex);
      auto it = state_->callbacks.find(id);
      if (it == state_->callbacks.end()) continue;
      // The shared copy keeps the function alive if it unsubscribes itself while running.
      callback = it->second;
    }
    try {
      if (*callback) (*callback)();
    } catch (const std::exception& e) {
      Log::Error(std::string("Low-memory callback failed: ") + e.what());
    } catch (...) {
      Log::Error("Low-memory callback failed with an unknown exception");
    }
  }
}

size_t LowMemorySignal::SubscriberCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->callbacks.size();
}

}  // namespace tov
