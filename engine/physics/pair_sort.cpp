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
  // As few passes as digits of up to 11 bits allow, each digit as narrow as
  // those passes allow: a small scene does not clear 2,048 counters a pass.
  constexpr int kMaxDigit = 11;
  int bits = 2 * slotBits;
  int passes = (bits + kMaxDigit - 1) / kMaxDigit;
  int digit = (bits + passes - 1) / passes;
  uint32_t buckets = 1u << digit, mask = buckets - 1;
  uint32_t count[(1u << kMaxDigit) + 1];
  scratch.resize(n);
  for (int shift = 0; shift < bits; shift += digit) {
    std::fill(count, count + buckets + 1, 0u);
    for (uint64_t k : keys) ++count[((k >> shift) & mask) + 1];
    for (uint32_t b = 0; b < buckets; ++b) count[b + 1] += count[b];
    for (uint64_t k : keys) scratch[count[(k >> shift) & mask]++] = k;
    keys.swap(scratch);
  }
  for (uint64_t& k : keys) k = ((k >> slotBits) << 32) | (k & low);
}

}  // namespace tov
