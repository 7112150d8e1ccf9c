/*
 * Holds the process-wide clock, created on first use; Set destroys the previous one, so references
 * from Get must not outlive it.
 */
#include "engine/core/app_clock.h"

namespace tov {
namespace {
std::unique_ptr<IClock>& Current() {
  static std::unique_ptr<IClock> clock = std::make_unique<SystemClock>();
  return clock;
}
}  // namespace

const IClock& AppClock::Get() {
  return *Current();
}

void AppClock::Set(std::unique_ptr<IClock> clock) {
  Current() = clock ? std::move(clock) : std::make_unique<SystemClock>();
}

}  // namespace tov
