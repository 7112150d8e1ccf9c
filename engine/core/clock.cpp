#include "engine/core/clock.h"

#include <ctime>

namespace tov {

DateTime SystemClock::Now() const {
  using namespace std::chrono;
  auto now = system_clock::now();
  auto whole = floor<seconds>(now);
  int millisecond = static_cast<int>(duration_cast<milliseconds>(now - whole).count());
  std::time_t t = system_clock::to_time_t(whole);
  std::tm tm{};
  // localtime_r reads the zone settings only once; the user may change them.
  tzset();
  if (!localtime_r(&t, &tm)) gmtime_r(&t, &tm);
  // A leap second shows as second 60; the wall clock cannot hold it.
  int second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  if (auto local = DateTime::FromFields(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                        tm.tm_min, second, millisecond)) {
    return *local;
  }
  return tm.tm_year + 1900 < 1 ? DateTime::Min() : DateTime::Max();
}

ManualClock::ManualClock() : now_(*DateTime::FromFields(2024, 1, 1)) {}

}  // namespace tov
