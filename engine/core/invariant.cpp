/*
 * Prints the message, the failed condition and its source position to stderr, flushes it and
 * aborts the program.
 */
#include "engine/core/invariant.h"

#include <cstdio>
#include <cstdlib>

namespace tov {

void InvariantBroken(const char* condition, std::string_view message, const char* file, int line) {
  std::fprintf(stderr, "tovarin: engine invariant broken: %.*s\n  (%s, %s:%d)\n",
               static_cast<int>(message.size()), message.data(), condition, file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace tov
