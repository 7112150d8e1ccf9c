#pragma once
// An SQLite file layer for tests that passes everything to the real one
// except what a test tells it to refuse: the disk running full, a store
// file that cannot be opened or only read. Machines on which a full disk
// cannot be made (no tmpfs mount without root) still test those paths.
#include <atomic>

namespace tov::testing {

struct FileFaults {
  // Every write (database, WAL, journal) answers "disk full".
  std::atomic<bool> diskFull{false};
  // The main database file cannot be opened (as with no read permission).
  std::atomic<bool> openRefused{false};
  // The main database file opens for reading only (as with no write permission).
  std::atomic<bool> readOnly{false};
};

// Registers the layer once (not as the default) and returns its name, for
// StoreOpenOptions::vfs. The faults are process-wide; Reset clears them.
const char* FailingVfsName();
FileFaults& Faults();
void ResetFaults();

}  // namespace tov::testing
