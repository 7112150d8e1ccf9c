/*
 * Exercises the DateTime value and its text helpers: parsing, formatting, range checks, saturating
 * arithmetic and differences. Expected moments are mostly built from calendar fields through At
 * and compared with what a parser or an operation returns. The parsers report a bad text as an
 * empty optional, so a rejected text is a normal result here and not an exception. The tests share
 * no state and can run in any order.
 */
#include "engine/core/date_time.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace tov {
namespace {

// Builds an expected moment from its fields. A rejected field set records a failure but does not
// stop the test; value_or then supplies the default DateTime, so the caller never reads an empty
// optional.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  auto t = DateTime::FromFields(y, mo, d, h, mi, s, ms);
  EXPECT_TRUE(t.has_value()) << y << "-" << mo << "-" << d;
  return t.value_or(DateTime());
}

TEST(DateTime, GoodGeneralTextsParseToTheirFieldsAndFormatBack) {
  struct Case {
    const char* text;
    DateTimeFields fields;
  };
  const Case cases[] = {
      {"2024-02-29 07:05:09", {2024, 2, 29, 7, 5, 9, 0}},
      {"2000-02-29 00:00:00", {2000, 2, 29, 0, 0, 0, 0}},
      {"0001-01-01 00:00:00", {1, 1, 1, 0, 0, 0, 0}},
      {"1990-01-01 00:00:00", {1990, 1, 1, 0, 0, 0, 0}},
      {"9999-12-31 23:59:59", {9999, 12, 31, 23, 59, 59, 0}},
      {"1969-12-31 23:59:59", {1969, 12, 31, 23, 59, 59, 0}},
      {"2023-04-30 12:30:00", {2023, 4, 30, 12, 30, 0, 0}},
  };
  for (const Case& c : cases) {
    auto parsed = TryParseGeneral(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    DateTimeFields f = parsed->Fields();
    EXPECT_EQ(f.year, c.fields.year) << c.text;
    EXPECT_EQ(f.month, c.fields.month) << c.text;
    EXPECT_EQ(f.day, c.fields.day) << c.text;
    EXPECT_EQ(f.hour, c.fields.hour) << c.text;
    EXPECT_EQ(f.minute, c.fields.minute) << c.text;
    EXPECT_EQ(f.second, c.fields.second) << c.text;
    // Formatting must restore the zero padding too: year 1 has to come back as "0001".
    EXPECT_EQ(FormatGeneral(*parsed), c.text);
  }
}

TEST(DateTime, BadGeneralTextsReadAsMissing) {
  // These are std::string and not const char* because one case holds a null character. Built with
  // an explicit length of 19, it has the right size for the general form but a null where the last
  // digit belongs; a C string would end after 18 characters.
  const std::string cases[] = {
      "",
      "2024-13-01 00:00:00",
      "2024-00-10 00:00:00",
      "2024-02-30 00:00:00",
      "2023-02-29 00:00:00",
      "1900-02-29 00:00:00",
      "2024-04-31 00:00:00",
      "2024-01-00 00:00:00",
      "0000-01-01 00:00:00",
      "2024-01-01 24:00:00",
      "2024-01-01 12:60:00",
      "2024-01-01 12:00:60",
      "2024-1-01 00:00:00",
      "2024-01-01 0:00:00",
      "2024-01-01T00:00:00",
      "2024/01/01 00:00:00",
      "2024-01-01 00:00",
      "2024-01-01",
      " 2024-01-01 00:00:00",
      "2024-01-01 00:00:00 ",
      "2024-01-01 00:00:00Z",
      "2024-01-01 00:00:00.5",
      "+024-01-01 00:00:00",
      "2024-01-01 -1:00:00",
      "abcd-ef-gh ij:kl:mn",
      std::string("2024-01-01 00:00:0\0", 19),
      "1/1/2024 12:00:00 AM",
  };
  for (const std::string& text : cases) {
    // The quotes make a leading or trailing space visible in the failure message.
    EXPECT_FALSE(TryParseGeneral(text).has_value()) << "'" << text << "'";
  }
}

TEST(DateTime, LongDateTextsParseAsMidnight) {
  auto day = TryParseLongDate("2024-03-05");
  ASSERT_TRUE(day.has_value());
  EXPECT_EQ(*day, At(2024, 3, 5));
  // Formatting as a long date ignores the time of day, so 18:40:02 leaves no mark.
  EXPECT_EQ(FormatLongDate(At(2024, 3, 5, 18, 40, 2)), "2024-03-05");

  // "2024-03-5x" has the correct ten characters, so checking the length alone would let it
  // through.
  const char* bad[] = {"2024-02-30", "2024-3-05", "2024-03-05 00:00:00", "2024-03-05 ", "20240305",
                       "2024-03-5x", "",          "0000-12-31"};
  for (const char* text : bad) EXPECT_FALSE(TryParseLongDate(text).has_value()) << text;
}

TEST(DateTime, DateTextReadsEitherForm) {
  // Comparing the optional with a DateTime directly is enough: an empty optional is unequal to any
  // value, so a failed parse fails the check.
  EXPECT_EQ(TryParseDateText("2024-03-05"), At(2024, 3, 5));
  EXPECT_EQ(TryParseDateText("2024-03-05 10:11:12"), At(2024, 3, 5, 10, 11, 12));
  EXPECT_FALSE(TryParseDateText("2024-03-05 10:11").has_value());
}

TEST(DateTime, GeneralFormDropsTheFractionOfASecond) {
  DateTime t = At(2024, 12, 31, 23, 59, 59, 999);
  EXPECT_EQ(FormatGeneral(t), "2024-12-31 23:59:59");
  // The fraction is cut, not rounded. Rounding 23:59:59.999 up would carry into the next year.
  EXPECT_EQ(TryParseGeneral(FormatGeneral(t)), t.WholeSeconds());
}

TEST(DateTime, RandomMomentsRoundTripThroughBothForms) {
  // The fixed seed makes a failing moment come up again on the next run.
  std::mt19937_64 rng(20240229);
  // Offsets are counted from DateTime(), and both bounds are inclusive, so the draw covers the
  // whole range from Min to Max.
  std::uniform_int_distribution<int64_t> ms((DateTime::Min() - DateTime()).count(),
                                            (DateTime::Max() - DateTime()).count());
  for (int i = 0; i < 20000; ++i) {
    DateTime t = DateTime() + DateTime::Duration(ms(rng));
    ASSERT_EQ(TryParseGeneral(FormatGeneral(t)), t.WholeSeconds()) << FormatGeneral(t);
    ASSERT_EQ(TryParseLongDate(FormatLongDate(t)), t.Date()) << FormatLongDate(t);
  }
}

TEST(DateTime, RangeEndsAndFieldChecks) {
  EXPECT_EQ(DateTime(), DateTime::Min());
  EXPECT_EQ(FormatGeneral(DateTime()), "0001-01-01 00:00:00");
  EXPECT_EQ(DateTime::Max(), At(9999, 12, 31, 23, 59, 59, 999));
  EXPECT_FALSE(DateTime::FromFields(10000, 1, 1).has_value());
  EXPECT_FALSE(DateTime::FromFields(2024, 1, 1, 0, 0, 0, 1000).has_value());
  // June has 30 days, so the day is checked against its month and not just against 31.
  EXPECT_FALSE(DateTime::FromFields(2024, 6, 31).has_value());
}

// A result beyond either end is clamped to that end; it neither wraps nor throws.
TEST(DateTime, ArithmeticSaturatesAtTheRangeEnds) {
  EXPECT_EQ(DateTime().AddDays(-1), DateTime::Min());
  EXPECT_EQ(DateTime::Max() + DateTime::Duration(1), DateTime::Max());
  // This many days overflows int64_t as soon as it is converted to a finer unit, so the clamp has
  // to cover the conversion as well as the sum.
  EXPECT_EQ(At(2024, 1, 1).AddDays(std::numeric_limits<int64_t>::max()), DateTime::Max());
  EXPECT_EQ(At(2024, 1, 1).AddSeconds(std::numeric_limits<int64_t>::min()), DateTime::Min());
  // The smallest duration has no positive counterpart in two's complement, so this covers a
  // subtraction that cannot be turned into adding the negated value.
  EXPECT_EQ(At(2024, 1, 1) - DateTime::Duration::min(), DateTime::Max());
}

TEST(DateTime, CalendarArithmetic) {
  EXPECT_EQ(At(2024, 2, 28, 23, 0).AddDays(1), At(2024, 2, 29, 23, 0));
  EXPECT_EQ(At(2023, 12, 31, 23, 59, 30).AddSeconds(45), At(2024, 1, 1, 0, 0, 15));
  EXPECT_EQ(At(2024, 7, 9, 16, 20, 5, 7).Date(), At(2024, 7, 9));
  // 1970-01-01 was a Thursday, 2000-02-29 a Tuesday, 2024-06-02 a Sunday.
  EXPECT_EQ(At(1970, 1, 1, 12).DayOfWeek(), 4);
  EXPECT_EQ(At(2000, 2, 29).DayOfWeek(), 2);
  EXPECT_EQ(At(2024, 6, 2, 23, 59).DayOfWeek(), 0);
  // One day before the Thursday above, hence Wednesday, 3. A date before 1970 must not give a
  // negative weekday.
  EXPECT_EQ(At(1969, 12, 31).DayOfWeek(), 3);
}

TEST(DateTime, Differences) {
  DateTime a = At(2024, 2, 28, 23, 59, 0);
  DateTime b = At(2024, 3, 1, 0, 1, 0, 500);
  // From Feb 28 23:59:00 one full day leads to Feb 29 23:59:00, and another 2 minutes and 0.5
  // seconds to b: 86400 + 120.5.
  EXPECT_DOUBLE_EQ(SecondsBetween(a, b), 86400 + 120.5);
  EXPECT_DOUBLE_EQ(SecondsBetween(b, a), -(86400 + 120.5));
  EXPECT_DOUBLE_EQ(DaysBetween(a, b), (86400 + 120.5) / 86400);
  // Calendar days count the midnights crossed, not the time elapsed. Here two are crossed, into
  // Feb 29 and Mar 1, although little more than one day passes.
  EXPECT_EQ(CalendarDaysBetween(a, b), 2);
  EXPECT_EQ(CalendarDaysBetween(b, a), -2);
  EXPECT_EQ(CalendarDaysBetween(At(2024, 5, 1, 23, 59), At(2024, 5, 2, 0, 0)), 1);
  EXPECT_EQ(CalendarDaysBetween(At(2024, 5, 1, 0, 0), At(2024, 5, 1, 23, 59)), 0);
  // 2023 full years: 2023 * 365 = 738395, plus 505 - 20 + 5 = 490 leap days, gives 738885.
  EXPECT_EQ(CalendarDaysBetween(DateTime(), At(2024, 1, 1)), 738885);
}

}  // namespace
}  // namespace tov
