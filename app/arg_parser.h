#pragma once
// The commands' argument parser (engine/cli/arg_parser.h, shared with the
// content tools).
#include "engine/cli/arg_parser.h"

namespace tov::app {
using ArgParser = ::tov::ArgParser;
}  // namespace tov::app
