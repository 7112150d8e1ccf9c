/*
 * Arithmetic for both wheels, with angles in degrees, plus LastFreeTurn, which alone touches
 * stored state. For the legacy wheel, a value from BuildWeightedList maps back to its segment
 * through IndexOfValue; LegacyStopAngle turns such an index into a stop angle, and LegacyTurnAngle
 * eases between two angles.
 */
#include "game/economy/wheel_turn.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "game/economy/pref_info.h"

namespace tov::WheelTurn {

float Normalize(float degrees) {
  float z = std::fmod(degrees, 360.0f);
  if (z < 0.0f) z += 360.0f;
  // fmod of a tiny negative angle plus 360 rounds to 360 itself.
  return z >= 360.0f ? 0.0f : z;
}

int SegmentUnderPointer(float z, int count) {
  if (count <= 0) return 0;
  const int width = 360 / count;
  // Half of a 45 degree segment is added so that each one is centred on its angle: 30 gives 52.5 /
  // 45 and segment 1, while 350 gives 372.5 / 45, past 8, and wraps to 0.
  float b = (Normalize(z) + 22.5f) / static_cast<float>(width);
  if (b >= 8.0f) b = 0.0f;
  return std::clamp(static_cast<int>(b), 0, count - 1);
}

float LaneAngle(int i, int count) {
  return count > 0 ? -static_cast<float>(360 / count * i) : 0.0f;
}

bool FreeTurnDue(const DateTime& lastFreeTurn, const DateTime& now) {
  return now - lastFreeTurn >= std::chrono::seconds(kFreeTurnSeconds);
}

std::string FreeTurnCountdown(const DateTime& lastFreeTurn, const DateTime& now,
                              const std::string& caption) {
  if (FreeTurnDue(lastFreeTurn, now)) return {};
  const long long elapsed = std::max<long long>(
      0, std::chrono::duration_cast<std::chrono::seconds>(now - lastFreeTurn).count());
  const long long r = kFreeTurnSeconds - elapsed;
  char digits[32];
  std::snprintf(digits, sizeof digits, "\n%02lld:%02lld:%02lld", r / 3600, (r / 60) % 60, r % 60);
  return caption + digits;
}

DateTime LastFreeTurn(const DateTime& now) {
  const DateTime last = PrefInfo::GetLastSpinTime();
  if (last <= now) return last;
  Log::Warning("wheel: the last free turn (" + FormatGeneral(last) + ") is later than the clock (" +
               FormatGeneral(now) + "); the next free turn is counted from now");
  // Without this rewrite a clock set back would hold the countdown at its full length until it
  // caught up with the stored time.
  PrefInfo::SetLastSpinTime(now);
  return now.WholeSeconds();
}

std::vector<int> BuildWeightedList(const std::vector<WeightedValue>& prices) {
  std::vector<int> list;
  // A weight of 2.5 adds three copies (k = 0, 1, 2) and 0 adds none.
  for (const WeightedValue& p : prices)
    for (int k = 0; static_cast<float>(k) < p.Weight; ++k) list.push_back(p.Value);
  return list;
}

int IndexOfValue(const std::vector<WeightedValue>& prices, int value) {
  for (size_t i = 0; i < prices.size(); ++i)
    if (prices[i].Value == value) return static_cast<int>(i);
  return -1;
}

float LegacyStopAngle(int fullTurns, float anglePerItem, int index) {
  return -(static_cast<float>(fullTurns) * 360.0f + anglePerItem * static_cast<float>(index));
}

float LegacyTurnAngle(float from, float to, float p, float duration) {
  const auto smooth = [](float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
  };
  // Easing twice flattens both ends: a quarter of the time gives 0.156, then about 0.066 of the
  // way. A duration of 0 lands on the stop at once.
  const float s = smooth(smooth(duration > 0.0f ? p / duration : 1.0f));
  return from + (to - from) * s;
}

bool LegacyFreeTurnUsed(const std::optional<DateTime>& lastSpinDay, const DateTime& now) {
  if (!lastSpinDay) return false;
  // Compares calendar days, so after a turn at 23:50 the next one is free from midnight.
  return now.Date() - lastSpinDay->Date() < std::chrono::hours(24);
}

}  // namespace tov::WheelTurn
