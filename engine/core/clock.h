#pragma once
#include "engine/core/date_time.h"

namespace tov {

// The local wall clock. Game code reads the time of day and the date only
// through this, so tests can put the game on any date.
class IClock {
 public:
  virtual ~IClock() = default;
  virtual DateTime Now() const = 0;
};

// The device's local time, as the system's time zone settings give it. It can
// jump (time zone change, daylight saving, the user setting the clock).
class SystemClock : public IClock {
 public:
  DateTime Now() const override;
};

// A clock that stands still until a test sets or moves it.
class ManualClock : public IClock {
 public:
  // Starts at 2024-01-01 00:00:00.
  ManualClock();
  explicit ManualClock(DateTime start) : now_(start) {}

  DateTime Now() const override { return now_; }
  void Set(DateTime now) { now_ = now; }
  // Negative steps move the clock back, as a user changing the device time can.
  void Advance(DateTime::Duration step) { now_ = now_ + step; }

 private:
  DateTime now_;
};

}  // namespace tov
