/*
 * Wraps SQLite's default VFS in a second one that forwards its calls, after checking process-wide
 * fault flags on opens and writes. Each open file is one block of memory that SQLite allocates: a
 * small header of ours, then the real VFS's file object, which the I/O functions reach through R.
 * FailingVfsName has to be called before a connection can use the layer by name. The flags are
 * read at the moment of each call, so a test may switch them while a database is open.
 */
#include "tests/engine/store/failing_vfs.h"

#include <sqlite3.h>

#include <cstdlib>

namespace tov::testing {
namespace {

// Our file object: the real one follows it in the same allocation.
struct FaultyFile {
  sqlite3_file base;
  // Adding one to this skips exactly sizeof(FaultyFile) bytes, the place that szOsFile reserves
  // for the real object.
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_vfs* Real() {
  // A null name asks SQLite for its default VFS. The first lookup happens before our layer is
  // registered, and the kept pointer means the layer cannot end up wrapping itself.
  static sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
  return real;
}

sqlite3_file* R(sqlite3_file* f) {
  return reinterpret_cast<FaultyFile*>(f)->real();
}

int Close(sqlite3_file* f) {
  // Without methods there is no real file behind the header, so there is nothing to close.
  return R(f)->pMethods ? R(f)->pMethods->xClose(R(f)) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
  return R(f)->pMethods->xRead(R(f), b, n, o);
}
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  // Refused before the real file is touched, so no part of the block is written. Truncating,
  // syncing and shared memory do not look at this flag.
  if (Faults().diskFull) return SQLITE_FULL;
  return R(f)->pMethods->xWrite(R(f), b, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return R(f)->pMethods->xTruncate(R(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  return R(f)->pMethods->xSync(R(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return R(f)->pMethods->xFileSize(R(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return R(f)->pMethods->xLock(R(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return R(f)->pMethods->xUnlock(R(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return R(f)->pMethods->xCheckReservedLock(R(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return R(f)->pMethods->xFileControl(R(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return R(f)->pMethods->xSectorSize(R(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return R(f)->pMethods->xDeviceCharacteristics(R(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return R(f)->pMethods->xShmLock(R(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  R(f)->pMethods->xShmBarrier(R(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return R(f)->pMethods->xShmUnmap(R(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
  return R(f)->pMethods->xFetch(R(f), o, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
  return R(f)->pMethods->xUnfetch(R(f), o, p);
}

// Version 3 tells SQLite that the shared-memory entries, which WAL needs, and the Fetch and
// Unfetch pair are present. The entries are positional and must keep the struct's order. The
// forwarders rely on the real file's table having the same entries.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<FaultyFile*>(f);
  // SQLite calls xClose after a failed open if pMethods is set, so both pointers are cleared
  // before the early return below.
  file->base.pMethods = nullptr;
  file->real()->pMethods = nullptr;
  const bool main = (flags & SQLITE_OPEN_MAIN_DB) != 0;
  if (main && Faults().openRefused) return SQLITE_CANTOPEN;
  if (main && Faults().readOnly) {
    // READWRITE | CREATE | MAIN_DB becomes READONLY | MAIN_DB. WAL and journal files are opened
    // with other type flags and keep theirs unchanged.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  int rc = Real()->xOpen(Real(), name, file->real(), flags, outFlags);
  // Decided by the real file's methods, not by rc: if the real open set them despite an error,
  // SQLite must still reach the real xClose through our table.
  if (file->real()->pMethods) file->base.pMethods = &kMethods;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  return Real()->xDelete(Real(), name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return Real()->xAccess(Real(), name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return Real()->xFullPathname(Real(), name, n, out);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
  return Real()->xRandomness(Real(), n, out);
}
int Sleep(sqlite3_vfs*, int us) {
  return Real()->xSleep(Real(), us);
}
int CurrentTime(sqlite3_vfs*, double* out) {
  return Real()->xCurrentTime(Real(), out);
}
int GetLastError(sqlite3_vfs*, int n, char* out) {
  return Real()->xGetLastError(Real(), n, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return Real()->xCurrentTimeInt64(Real(), out);
}

}  // namespace

FileFaults& Faults() {
  static FileFaults faults;
  return faults;
}

// Clears flag by flag, so a flag added to FileFaults must be added here too, or it stays set for
// later tests.
void ResetFaults() {
  Faults().diskFull = false;
  Faults().openRefused = false;
  Faults().readOnly = false;
}

const char* FailingVfsName() {
  static sqlite3_vfs vfs = [] {
    sqlite3_vfs v{};
    // Version 2 is what makes SQLite look at xCurrentTimeInt64.
    v.iVersion = 2;
    // SQLite allocates this many bytes per file. With an 8-byte header and a real object of 120
    // bytes, it is 128.
    v.szOsFile = static_cast<int>(sizeof(FaultyFile)) + Real()->szOsFile;
    v.mxPathname = Real()->mxPathname;
    v.zName = "tovarin-failing";
    v.xOpen = Open;
    v.xDelete = Delete;
    v.xAccess = Access;
    v.xFullPathname = FullPathname;
    v.xRandomness = Randomness;
    v.xSleep = Sleep;
    v.xCurrentTime = CurrentTime;
    v.xGetLastError = GetLastError;
    v.xCurrentTimeInt64 = CurrentTimeInt64;
    return v;
  }();
  // SQLite keeps the pointer it is given, so vfs has to be static. The result is kept as well: a
  // failed registration gives null on each later call.
  static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
  return registered ? vfs.zName : nullptr;
}

}  // namespace tov::testing
