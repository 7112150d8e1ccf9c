#pragma once
// Replaces the program's global operator new and delete to count heap
// allocations while `allocation_count::counting` is on, so a test can show
// that a steady loop allocates nothing. Include it in exactly ONE source file
// of a test program (the replacement is program-wide).
//
// Every plain and nothrow form, single and array, is replaced and all of them
// take from and give back to malloc: a form left out would pair the library's
// new with our delete (or the other way round), which the address sanitizer
// reports as a mismatch (the standard library's temporary buffers use the
// nothrow form). The aligned forms keep the library's own pair.
#include <atomic>
#include <cstdlib>
#include <new>

namespace allocation_count {
inline std::atomic<bool> counting{false};
inline std::atomic<long> allocations{0};

inline void* Take(std::size_t n) noexcept {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
  return std::malloc(n == 0 ? 1 : n);
}
}  // namespace allocation_count

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (void* p = allocation_count::Take(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = allocation_count::Take(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return allocation_count::Take(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return allocation_count::Take(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop
