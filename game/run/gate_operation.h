#pragma once
#include "engine/core/field_codec.h"

namespace tov {

// What an option of a gate pair does to the crowd's size.
enum class GateOperation { add = 0, minus = 1, multi = 2, devide = 3 };

}  // namespace tov

TOV_ENUM_NAMES(tov::GateOperation, {tov::GateOperation::add, "add"},
               {tov::GateOperation::minus, "minus"}, {tov::GateOperation::multi, "multi"},
               {tov::GateOperation::devide, "devide"})
