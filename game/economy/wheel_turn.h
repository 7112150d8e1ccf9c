#pragma once
// The arithmetic of the two fortune wheels, apart from their panels so it
// can be checked on its own.
//
// Angles are degrees about the screen's z axis, counter-clockwise positive;
// the pointer stands over the wheel's top. The current wheel turns in the
// negative (clockwise) direction; its segment i covers wheel rotations from
// 45i - 22.5 to 45i + 22.5 degrees, so its lane sits 45i degrees clockwise
// from the top of the wheel at rest.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "game/economy/wheel_catalogue.h"

namespace tov {

namespace WheelTurn {

// A rotation brought into [0, 360).
float Normalize(float degrees);
// The segment under the pointer at wheel rotation `z` (any angle) for a
// wheel of `count` segments of 360 / count whole degrees.
int SegmentUnderPointer(float z, int count);
// Where lane i of the current wheel sits, counter-clockwise from the top at
// rest: -45i for eight lanes.
float LaneAngle(int i, int count);

// The free turn comes back 24 hours after the last one.
inline constexpr int kFreeTurnSeconds = 86400;
bool FreeTurnDue(const DateTime& lastFreeTurn, const DateTime& now);
// What the countdown shows: "" once the free turn is due, else `caption`
// and "\nHH:MM:SS" of what is left (never more than 24:00:00).
std::string FreeTurnCountdown(const DateTime& lastFreeTurn, const DateTime& now,
                              const std::string& caption);

// The last free turn as the wheel goes by it: the stored "LastSpinTime"
// (yesterday on a fresh or unreadable store, see PrefInfo). A stored time
// later than now means the device clock was set back: the turn stays used
// and the 24 hours are counted from now, stored so (with a log line), so
// setting the clock back neither gives a turn nor locks the wheel for as
// long as the clock went back.
DateTime LastFreeTurn(const DateTime& now);

// Legacy wheel.
// Each value once per whole number k with 0 <= k < weight.
std::vector<int> BuildWeightedList(const std::vector<WeightedValue>& prices);
// The index of the first price whose value is `value`; -1 when none.
int IndexOfValue(const std::vector<WeightedValue>& prices, int value);
// Where the legacy wheel stops for `fullTurns` turns landing on segment `index`.
float LegacyStopAngle(int fullTurns, float anglePerItem, int index);
// The legacy wheel's turn: from `from` to `to` along smoothstep(smoothstep(p / duration)).
float LegacyTurnAngle(float from, float to, float p, float duration);
// The legacy free turn is used when the stored day of the last turn is today
// or later (the clock set back); a missing or unreadable day never is.
bool LegacyFreeTurnUsed(const std::optional<DateTime>& lastSpinDay, const DateTime& now);

}  // namespace WheelTurn

}  // namespace tov
