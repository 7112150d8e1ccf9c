#pragma once
#include <cstddef>
#include <cstdint>

namespace tov {

// Asks the CPU for the cache lines that hold bytes [from, from + bytes), and
// waits for none of them. A walk over objects spread around the heap (the
// components of a crowd, their transforms, routine states) asks for the ones
// a few places ahead, so that their loads overlap instead of coming one by one.
inline void PrefetchBytes(const void* from, size_t bytes) {
  constexpr uintptr_t kLine = 64;
  const uintptr_t first = reinterpret_cast<uintptr_t>(from) & ~(kLine - 1);
  const uintptr_t end = reinterpret_cast<uintptr_t>(from) + bytes;
  for (uintptr_t line = first; line < end; line += kLine)
    __builtin_prefetch(reinterpret_cast<const void*>(line));
}

}  // namespace tov
