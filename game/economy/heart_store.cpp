/*
 * Turns whatever the store holds for the lives count and the refill anchor into values the refill
 * can use. Both reads look at the raw entry first to learn its type. A bad count is corrected in
 * the store, while an odd anchor is only logged and left in place.
 */
#include "game/economy/heart_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"

namespace tov {
namespace {

constexpr const char* kHeartKey = "Heart";
constexpr const char* kAnchorKey = "LastDieTime";

// The whole text must be a number that fits an int: "3" gives 3, while "3.5", " 3" or
// "99999999999" give nothing.
std::optional<int> WholeNumber(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [at, err] = std::from_chars(text.data(), end, value);
  if (err != std::errc() || at != end) return std::nullopt;
  return value;
}

std::string Described(const StoreValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&value)) return "the float " + std::to_string(*f);
  return "the text '" + std::get<std::string>(value) + "'";
}

}  // namespace

int ReadStoredHearts(int maxHearts) {
  if (PrefInfo::IsUnlimited()) return maxHearts;
  const std::optional<StoreValue> stored = PlayerPrefs::Store().Find(kHeartKey);
  // A missing entry is no error: the answer is clamped, but neither logged nor written.
  if (!stored) return std::clamp(PrefInfo::GetHeart(), 0, maxHearts);
  int value = 0;
  bool whole = true;
  if (const auto* i = std::get_if<int32_t>(&*stored)) {
    value = *i;
  } else if (const auto* f = std::get_if<float>(&*stored)) {
    // Clamped before the cast, since converting a float beyond int's range is undefined. 3.7
    // becomes 3, 1e30 becomes 1000 and later the capacity, and NaN becomes the capacity at once.
    value = std::isfinite(*f) ? static_cast<int>(std::clamp(*f, -1.0f, 1000.0f)) : maxHearts;
    whole = false;
  } else {
    value = WholeNumber(std::get<std::string>(*stored)).value_or(maxHearts);
    whole = false;
  }
  const int hearts = std::clamp(value, 0, maxHearts);
  // The text "3" is a usable count but is still rewritten, because its type is wrong; an integer 9
  // with a capacity of 5 is rewritten as 5.
  if (!whole || hearts != value) {
    Log::Warning("stored lives '" + std::string(kHeartKey) + "' held " + Described(*stored) +
                 ", not a count from 0 to " + std::to_string(maxHearts) + "; read and stored as " +
                 std::to_string(hearts));
    PrefInfo::SetHeart(hearts);
  }
  return hearts;
}

std::optional<DateTime> ReadRefillAnchor(DateTime now) {
  const std::optional<StoreValue> stored = PlayerPrefs::Store().Find(kAnchorKey);
  if (!stored) return std::nullopt;
  if (!std::holds_alternative<std::string>(*stored)) {
    Log::Warning("lives refill anchor '" + std::string(kAnchorKey) + "' held " +
                 Described(*stored) + ", not a date; a new refill starts now");
    return std::nullopt;
  }
  std::optional<DateTime> anchor = PrefInfo::ReadDate(kAnchorKey);
  if (anchor && *anchor - now > std::chrono::hours(24))
    Log::Warning("lives refill anchor '" + std::string(kAnchorKey) +
                 "' = " + FormatGeneral(*anchor) + " lies more than a day ahead of the clock (" +
                 FormatGeneral(now) + "); the next life comes when the clock passes it");
  return anchor;
}

}  // namespace tov
