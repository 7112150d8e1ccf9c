#include "engine/physics/pair_sort.h"

#include <algorithm>
#include <bit>

namespace tov {

void SortPairKeys(std::vector<uint64_t>& keys, std::vector<uint64_t>& scratch) {
  size_t n = keys.size();
  if (n < 256) {
    std::sort(keys.begin(), keys.end());
    return;
  }
  // The higher slot is the low half, so the largest low half bounds both.
  uint64_t maxSlot = 0;
  for (uint64_t k : keys) maxSlot = std::max(maxSlot, k & 0xffffffffu);
  int slotBits = std::bit_width(maxSlot);
  uint64_t low = (uint64_t(1) << slotBits) - 1;
  for (uint64_t& k : keys) k = ((k >> 32) << slotBits) | (k & low);
  constexpr int kDigit = 11;
  constexpr uint32_t kBuckets = 1u << kDigit;
  scratch.resize(n);
  for (int shift = 0; shift < 2 * slotBits; shift += kDigit) {
    uint32_t count[kBuckets + 1] = {};
    for (uint64_t k : keys) ++count[((k >> shift) & (kBuckets - 1)) + 1];
    for (uint32_t b = 0; b < kBuckets; ++b) count[b + 1] += count[b];
    for (uint64_t k : keys) scratch[count[(k >> shift) & (kBuckets - 1)]++] = k;
    keys.swap(scratch);
  }
  for (uint64_t& k : keys) k = ((k >> slotBits) << 32) | (k & low);
}

}  // namespace tov
