#pragma once
// A small deterministic random source (SplitMix64). The standard library's
// distributions differ between implementations; this one gives the same
// levels everywhere.
#include <cstdint>

namespace tov::levelgen {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform integer in [lo, hi] (inclusive).
  int Range(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
  }
  float Range(float lo, float hi) { return lo + static_cast<float>(Unit()) * (hi - lo); }
  bool Chance(double p) { return Unit() < p; }

 private:
  uint64_t state_;
};

// The seed of one level: family, number and attempt mixed into one value.
inline uint64_t LevelSeed(int mode, int level, int attempt) {
  Rng r(0x746F766172696E00ull ^ (static_cast<uint64_t>(mode) << 48) ^
        (static_cast<uint64_t>(level) << 16) ^ static_cast<uint64_t>(attempt));
  return r.Next();
}

}  // namespace tov::levelgen
