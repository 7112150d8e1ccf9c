#pragma once
#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace tov {

struct DateTimeFields {
  int year = 1;   // 1..9999
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// A moment of the device's local wall clock (no time zone attached), with
// millisecond resolution, from 0001-01-01 00:00:00.000 to
// 9999-12-31 23:59:59.999. A default DateTime is the earliest one.
// Arithmetic saturates at both ends, so every DateTime has a text form.
class DateTime {
 public:
  using Duration = std::chrono::milliseconds;
  using TimePoint = std::chrono::local_time<Duration>;

  constexpr DateTime() = default;
  // Nullopt when a field is out of range (month 13, 30 February, hour 24...).
  static std::optional<DateTime> FromFields(int year, int month, int day, int hour = 0,
                                            int minute = 0, int second = 0, int millisecond = 0);
  static std::optional<DateTime> FromFields(const DateTimeFields& f);
  // Clamped into the representable range.
  static DateTime FromTimePoint(TimePoint time);
  static DateTime Min();
  static DateTime Max();

  TimePoint Time() const { return time_; }
  DateTimeFields Fields() const;
  int Year() const { return Fields().year; }
  int Month() const { return Fields().month; }
  int Day() const { return Fields().day; }
  int Hour() const { return Fields().hour; }
  int Minute() const { return Fields().minute; }
  int Second() const { return Fields().second; }
  int Millisecond() const { return Fields().millisecond; }
  // 0 = Sunday .. 6 = Saturday.
  int DayOfWeek() const;

  // Midnight that starts this moment's day.
  DateTime Date() const;
  // This moment without its fraction of a second.
  DateTime WholeSeconds() const;

  DateTime operator+(Duration d) const;
  DateTime operator-(Duration d) const;
  DateTime AddDays(int64_t days) const;
  DateTime AddSeconds(int64_t seconds) const;
  Duration operator-(const DateTime& earlier) const { return time_ - earlier.time_; }
  auto operator<=>(const DateTime&) const = default;

 private:
  constexpr explicit DateTime(TimePoint time) : time_(time) {}
  // 0001-01-01 is 719162 days before 1970-01-01.
  TimePoint time_{Duration(-719162LL * 86400 * 1000)};
};

// Seconds and days from `from` to `to` (negative when `to` is earlier), with
// their fractions.
double SecondsBetween(const DateTime& from, const DateTime& to);
double DaysBetween(const DateTime& from, const DateTime& to);
// Calendar days from `from`'s date to `to`'s date, ignoring the time of day:
// 23:59 to 00:01 of the next day is 1.
int64_t CalendarDaysBetween(const DateTime& from, const DateTime& to);

// The date text forms of stored values, in local wall-clock time:
//   general    "yyyy-MM-dd HH:mm:ss"  e.g. "2024-02-29 07:05:09" (24-hour clock,
//              whole seconds; a fraction of a second is dropped, not rounded)
//   long date  "yyyy-MM-dd"           e.g. "2024-02-29" (reads back as midnight)
// Parsing is exact: every field has its full number of digits, the separators
// are exactly '-', ' ' and ':', no spaces around, no trailing text, and the
// fields must name a real moment (no month 13, no 30 February, no hour 24, no
// second 60). Anything else reads as nullopt.
std::string FormatGeneral(const DateTime& t);
std::string FormatLongDate(const DateTime& t);
std::optional<DateTime> TryParseGeneral(std::string_view text);
std::optional<DateTime> TryParseLongDate(std::string_view text);
// Either form, for values written sometimes with and sometimes without a time.
std::optional<DateTime> TryParseDateText(std::string_view text);

}  // namespace tov
