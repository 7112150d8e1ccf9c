#pragma once
#include <string_view>

// Checks of the world's invariants in debug builds (NDEBUG not defined, so the
// debug and asan presets run them). A broken invariant means the next step
// would read freed memory or skip part of a frame, so the program stops at
// once with a message that names the fix. Release builds compile them out;
// the message expression is only evaluated when the check fails.
#ifdef NDEBUG
#define TOV_INVARIANT(condition, message) ((void)0)
#else
#define TOV_INVARIANT(condition, message) \
  ((condition) ? (void)0 : ::tov::InvariantBroken(#condition, (message), __FILE__, __LINE__))
#endif

namespace tov {

[[noreturn]] void InvariantBroken(const char* condition, std::string_view message, const char* file,
                                  int line);

}  // namespace tov
