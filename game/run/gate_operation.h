#pragma once
#include <cstdint>
#include <limits>

#include "engine/core/field_codec.h"

namespace tov {

// What an option of a gate pair does to the crowd's size.
enum class GateOperation { add = 0, minus = 1, multi = 2, devide = 3 };

// The crowd's size after an option of `value` takes `count` through it; a
// result beyond int stops at its limit, and dividing by 0 leaves no one.
inline int ApplyGateOperation(GateOperation op, int value, int count) {
  const int64_t n = count;
  int64_t v = n;
  switch (op) {
    case GateOperation::add:
      v = n + value;
      break;
    case GateOperation::minus:
      v = n - value;
      break;
    case GateOperation::multi:
      v = n * value;
      break;
    case GateOperation::devide:
      v = value == 0 ? 0 : n / value;
      break;
  }
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace tov

TOV_ENUM_NAMES(tov::GateOperation, {tov::GateOperation::add, "add"},
               {tov::GateOperation::minus, "minus"}, {tov::GateOperation::multi, "multi"},
               {tov::GateOperation::devide, "devide"})
