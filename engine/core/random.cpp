#include "engine/core/random.h"

#include <cmath>
#include <random>
#include <utility>

namespace tov {
namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

__extension__ typedef unsigned __int128 U128;

uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

uint64_t EntropySeed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// 53 random bits scaled so that both 0 and 1 can come out.
double UnitInclusive(uint64_t bits) {
  return static_cast<double>(bits >> 11) * (1.0 / 9007199254740991.0);
}

}  // namespace

Random::Random() {
  ReseedFromEntropy();
}

Random& Random::Global() {
  static Random instance;
  return instance;
}

void Random::Reseed(uint64_t seed) {
  // splitmix64 never yields four zero words in a row, so the state is valid.
  for (uint64_t& word : state_) word = SplitMix64(seed);
}

void Random::ReseedFromEntropy() {
  Reseed(EntropySeed());
}

uint64_t Random::NextU64() {
  const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

// Lemire's multiply-and-reject: uniform in [0, bound), bound > 0.
uint64_t Random::Below(uint64_t bound) {
  U128 m = static_cast<U128>(NextU64()) * bound;
  uint64_t low = static_cast<uint64_t>(m);
  if (low < bound) {
    const uint64_t threshold = (0 - bound) % bound;
    while (low < threshold) {
      m = static_cast<U128>(NextU64()) * bound;
      low = static_cast<uint64_t>(m);
    }
  }
  return static_cast<uint64_t>(m >> 64);
}

int Random::NextInt(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(Below(static_cast<uint64_t>(n)));
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(Below(span)));
}

float Random::Range(float min, float maxInclusive) {
  if (!std::isfinite(min) || !std::isfinite(maxInclusive)) return min;
  if (maxInclusive < min) std::swap(min, maxInclusive);
  const double lo = min;
  const double hi = maxInclusive;
  // In double, so that even -FLT_MAX..FLT_MAX has a finite span.
  double v = lo + (hi - lo) * UnitInclusive(NextU64());
  float result = static_cast<float>(v);
  // Rounding to float may step just outside the bounds.
  if (result < min) result = min;
  if (result > maxInclusive) result = maxInclusive;
  return result;
}

float Random::Value() {
  // 24 bits: every value is a float exactly, 0 and 1 included.
  return static_cast<float>(NextU64() >> 40) * (1.0f / 16777215.0f);
}

glm::vec3 Random::InsideUnitSphere() {
  while (true) {
    glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec2 Random::InsideUnitCircle() {
  while (true) {
    glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace tov
