/*
 * Keeps wall-clock moments as a count of milliseconds from 1970-01-01, negative before it, and
 * converts them to and from calendar fields and text. FromFields checks the fields, and the
 * parsers end there, so text and numbers obey the same rules. Arithmetic goes through
 * SaturatingAdd, which holds results between kMinMs and kMaxMs. This keeps the year within four
 * digits, which the fixed-width text forms rely on.
 */
#include "engine/core/date_time.h"

#include <cstdio>
#include <limits>

namespace tov {
namespace {

using std::chrono::days;
using std::chrono::local_days;
using Ms = DateTime::Duration;

constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kMsPerDay = 86400 * kMsPerSecond;
// 0001-01-01 and 10000-01-01, in days from 1970-01-01.
constexpr int64_t kFirstDay = -719162;
constexpr int64_t kEndDay = 2932897;
constexpr int64_t kMinMs = kFirstDay * kMsPerDay;
// kEndDay is the first day past the range, so one millisecond less is 9999-12-31 23:59:59.999.
constexpr int64_t kMaxMs = kEndDay * kMsPerDay - 1;

int64_t Clamp(int64_t ms) {
  return ms < kMinMs ? kMinMs : ms > kMaxMs ? kMaxMs : ms;
}

// Adds with saturation: the operands may be anything an int64 holds.
int64_t SaturatingAdd(int64_t base, int64_t delta) {
  // The test is turned round so that it cannot overflow itself. A sum beyond int64 is also beyond
  // the DateTime range, hence the date limits as results.
  if (delta > 0 && base > std::numeric_limits<int64_t>::max() - delta) return kMaxMs;
  if (delta < 0 && base < std::numeric_limits<int64_t>::min() - delta) return kMinMs;
  return Clamp(base + delta);
}

// `factor` must be positive. With kMsPerDay the largest count that still fits is 106751991167
// days; one more gives the int64 maximum, which SaturatingAdd then brings down to the latest date.
int64_t SaturatingMul(int64_t value, int64_t factor) {
  if (value > std::numeric_limits<int64_t>::max() / factor)
    return std::numeric_limits<int64_t>::max();
  if (value < std::numeric_limits<int64_t>::min() / factor)
    return std::numeric_limits<int64_t>::min();
  return value * factor;
}

int64_t DayNumber(DateTime::TimePoint t) {
  // floor rounds down, not towards zero: one millisecond before 1970 belongs to day -1, not to day
  // 0.
  return std::chrono::floor<days>(t).time_since_epoch().count();
}

// The caller must have checked that the text reaches at + count. On failure `out` may hold the
// digits read so far.
bool ReadDigits(std::string_view text, size_t at, size_t count, int& out) {
  out = 0;
  for (size_t i = at; i < at + count; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromFields(int year, int month, int day, int hour, int minute,
                                             int second, int millisecond) {
  if (year < 1 || year > 9999 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59 || millisecond < 0 || millisecond > 999) {
    return std::nullopt;
  }
  // Checked before the conversions below, since the chrono types store month and day in a small
  // unsigned type that cannot hold every int.
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year(year),
                                   std::chrono::month(static_cast<unsigned>(month)),
                                   std::chrono::day(static_cast<unsigned>(day))};
  // Catches days that the month lacks: 30 February passes the test for 1..31 but fails here.
  if (!date.ok()) return std::nullopt;
  // 07:05:09 gives ((7 * 60 + 5) * 60 + 9) * 1000 = 25509000 ms after midnight.
  int64_t ms = local_days(date).time_since_epoch().count() * kMsPerDay +
               ((hour * 60LL + minute) * 60 + second) * kMsPerSecond + millisecond;
  return DateTime(TimePoint(Ms(ms)));
}

std::optional<DateTime> DateTime::FromFields(const DateTimeFields& f) {
  return FromFields(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond);
}

DateTime DateTime::FromTimePoint(TimePoint time) {
  return DateTime(TimePoint(Ms(Clamp(time.time_since_epoch().count()))));
}

DateTime DateTime::Min() {
  return DateTime(TimePoint(Ms(kMinMs)));
}
DateTime DateTime::Max() {
  return DateTime(TimePoint(Ms(kMaxMs)));
}

DateTimeFields DateTime::Fields() const {
  auto dayStart = std::chrono::floor<days>(time_);
  std::chrono::year_month_day date{local_days(dayStart)};
  // Never negative, even before 1970, because dayStart was rounded down. The divisions below rely
  // on that: 25509000 gives 25509 seconds, then 9, 425 % 60 = 5 and 7.
  int64_t inDay = (time_ - dayStart).count();
  DateTimeFields f;
  f.year = static_cast<int>(date.year());
  f.month = static_cast<int>(static_cast<unsigned>(date.month()));
  f.day = static_cast<int>(static_cast<unsigned>(date.day()));
  f.millisecond = static_cast<int>(inDay % kMsPerSecond);
  int64_t seconds = inDay / kMsPerSecond;
  f.second = static_cast<int>(seconds % 60);
  f.minute = static_cast<int>(seconds / 60 % 60);
  f.hour = static_cast<int>(seconds / 3600);
  return f;
}

int DateTime::DayOfWeek() const {
  return static_cast<int>(std::chrono::weekday(std::chrono::floor<days>(time_)).c_encoding());
}

DateTime DateTime::Date() const {
  return DateTime(std::chrono::floor<days>(time_));
}

DateTime DateTime::WholeSeconds() const {
  return DateTime(std::chrono::floor<std::chrono::seconds>(time_));
}

DateTime DateTime::operator+(Duration d) const {
  return DateTime(TimePoint(Ms(SaturatingAdd(time_.time_since_epoch().count(), d.count()))));
}

DateTime DateTime::operator-(Duration d) const {
  // The smallest int64 has no positive counterpart to negate. Subtracting it moves far forward, so
  // the result is the latest moment.
  if (d.count() == std::numeric_limits<int64_t>::min()) return Max();
  return *this + Duration(-d.count());
}

DateTime DateTime::AddDays(int64_t n) const {
  return *this + Duration(SaturatingMul(n, kMsPerDay));
}

DateTime DateTime::AddSeconds(int64_t n) const {
  return *this + Duration(SaturatingMul(n, kMsPerSecond));
}

double SecondsBetween(const DateTime& from, const DateTime& to) {
  // The cast comes before the division to keep the fraction: 1500 ms gives 1.5.
  return static_cast<double>((to - from).count()) / kMsPerSecond;
}

double DaysBetween(const DateTime& from, const DateTime& to) {
  return static_cast<double>((to - from).count()) / kMsPerDay;
}

int64_t CalendarDaysBetween(const DateTime& from, const DateTime& to) {
  // Whole day numbers are subtracted, so 00:01 to 23:59 of one day is 0.
  return DayNumber(to.Time()) - DayNumber(from.Time());
}

std::string FormatLongDate(const DateTime& t) {
  DateTimeFields f = t.Fields();
  char buffer[16];
  // Zero padding keeps the length at 10, which TryParseLongDate demands: year 5 is written "0005".
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", f.year, f.month, f.day);
  return buffer;
}

std::string FormatGeneral(const DateTime& t) {
  DateTimeFields f = t.Fields();
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day,
                f.hour, f.minute, f.second);
  return buffer;
}

std::optional<DateTime> TryParseLongDate(std::string_view text) {
  DateTimeFields f;
  // The length is tested first, which makes the indexing here and in ReadDigits valid.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (!ReadDigits(text, 0, 4, f.year) || !ReadDigits(text, 5, 2, f.month) ||
      !ReadDigits(text, 8, 2, f.day)) {
    return std::nullopt;
  }
  return DateTime::FromFields(f);
}

std::optional<DateTime> TryParseGeneral(std::string_view text) {
  if (text.size() != 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  auto date = TryParseLongDate(text.substr(0, 10));
  if (!date) return std::nullopt;
  // Starts from the parsed date at midnight and overwrites the time. FromFields then refuses
  // values such as hour 24 or second 60.
  DateTimeFields f = date->Fields();
  if (!ReadDigits(text, 11, 2, f.hour) || !ReadDigits(text, 14, 2, f.minute) ||
      !ReadDigits(text, 17, 2, f.second)) {
    return std::nullopt;
  }
  return DateTime::FromFields(f);
}

std::optional<DateTime> TryParseDateText(std::string_view text) {
  // The length alone picks the form, so text of any other length than 10 must be a full date and
  // time.
  return text.size() == 10 ? TryParseLongDate(text) : TryParseGeneral(text);
}

}  // namespace tov
