#pragma once
#include <cstdint>
#include <glm/glm.hpp>

namespace tov {

// Seedable random numbers: xoshiro256** seeded through splitmix64. The same
// seed gives the same sequence on every machine. One instance is not safe to
// share between threads without a lock; the game uses the global one on the
// main thread only.
class Random {
 public:
  // Seeds from the operating system's entropy source.
  Random();
  explicit Random(uint64_t seed) { Reseed(seed); }

  // The process-wide instance, seeded from entropy at first use.
  static Random& Global();

  void Reseed(uint64_t seed);
  // Seeds from the operating system's entropy source.
  void ReseedFromEntropy();

  uint64_t NextU64();
  uint32_t NextU32() { return static_cast<uint32_t>(NextU64() >> 32); }

  // Uniform in 0..n-1 with no modulo bias. n <= 0 returns 0.
  int NextInt(int n);
  // Uniform in min..maxExclusive-1. The full int range works. An empty range
  // (max <= min) returns min.
  int Range(int min, int maxExclusive);
  // Uniform in [min, maxInclusive], both bounds reachable. Reversed bounds are
  // swapped. When a bound is not finite the result is min.
  float Range(float min, float maxInclusive);
  // Uniform in [0, 1], both ends included.
  float Value();
  // Uniform inside the ball / disc of radius 1 (the boundary included).
  glm::vec3 InsideUnitSphere();
  glm::vec2 InsideUnitCircle();

 private:
  uint64_t Below(uint64_t bound);
  uint64_t state_[4];
};

}  // namespace tov
