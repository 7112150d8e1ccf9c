#pragma once
#include <cstdint>
#include <vector>

namespace tov {

// Sorts pair keys (lower slot << 32 | higher slot) ascending. A step's pairs
// run into the tens of thousands, so this is a least-significant-digit radix
// sort on the keys packed into as few bits as the slots need; scratch is
// reused from step to step.
void SortPairKeys(std::vector<uint64_t>& keys, std::vector<uint64_t>& scratch);

}  // namespace tov
