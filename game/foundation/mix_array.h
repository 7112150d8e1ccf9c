#pragma once
#include <span>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace tov {

// In-place shuffle of arrays with one shared generator.
class MixArray {
 public:
  // Seeded once from the operating system; tests may reseed it.
  static inline Random rng;

  // Fisher-Yates from the end: no draw at all for fewer than two elements.
  template <class T>
  static void Shuffle(std::span<T> array) {
    for (size_t n = array.size(); n >= 2; --n) {
      const size_t k = static_cast<size_t>(rng.NextInt(static_cast<int>(n)));
      std::swap(array[k], array[n - 1]);
    }
  }
  template <class T>
  static void Shuffle(std::vector<T>& array) {
    Shuffle(std::span<T>(array));
  }
};

}  // namespace tov
