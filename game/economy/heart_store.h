#pragma once
#include <optional>

#include "engine/core/date_time.h"

namespace tov {

// Reading the stored lives and refill anchor defensively: the entries may
// have been edited by hand or written by another build. Whatever they hold,
// the reads answer with something the refill can work with and say in the
// log what was wrong; other stored progress is never touched.

// The stored count ("Heart") as the refill uses it, 0..maxHearts. A count
// outside that range, or an entry that is not a whole number (a float is
// truncated, a text holding a number is read as one, any other text counts
// as missing: the capacity), is written back corrected with a warning
// naming the entry and what it held, so the warning is not repeated at
// every start.
int ReadStoredHearts(int maxHearts);

// The refill anchor ("LastDieTime"); nullopt when missing or unreadable (an
// entry that is not a date text is named in the log). An anchor more than
// a day ahead of `now` is kept, as the clock may only have been set back,
// but is named in the log: lives then wait until the clock passes it.
std::optional<DateTime> ReadRefillAnchor(DateTime now);

}  // namespace tov
