// A file layer for SQLite that can act as a full disk or a read-only file system, for tests of the stores.
// While installed it is the default, so code under test opens its files through it unchanged.
#pragma once

#include <sqlite3.h>

#include <cstring>

namespace mc::test {

// Wraps SQLite's default file layer and makes chosen operations fail on demand. The constructor
// registers a modified copy of that layer as the default, and the destructor puts the real one
// back. Files opened in between carry a small header that leads back to this object, followed by
// the real file, to which calls are forwarded. The fault flags are read at each open, write or
// shared-memory growth, so a test can switch them while a database is open. The object must
// outlive every connection opened through it.
class FaultVfs {
 public:
  FaultVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    // Entries not replaced below, such as deletion and the clock, are inherited and keep working
    // while a fault is on.
    vfs_ = *real_;
    vfs_.zName = "mc-fault";
    // SQLite allocates this many bytes per open file: the header plus whatever the real layer
    // needs for its own.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &FaultVfs::Open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  // SQLite keeps the address of vfs_, and pAppData points at this object, so neither may move.
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // Writes and growth fail as on a disk with no space left; reads still work.
  bool full = false;
  // Files open read-only and writes fail as on a read-only file system.
  bool read_only = false;
  // Counts refused writes only; refused shared-memory growth is not included.
  int failed_writes = 0;

 private:
  struct File {
    // Must stay the first member: SQLite hands back a pointer to it, which Of casts to the whole
    // File.
    sqlite3_file base;
    FaultVfs* owner;
    // The real file begins directly behind this header, in the extra space reserved through
    // szOsFile.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real(); }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    FaultVfs* self = static_cast<FaultVfs*>(vfs->pAppData);
    File* f = Of(file);
    std::memset(f, 0, sizeof(File));
    f->owner = self;
    if (self->read_only && (flags & SQLITE_OPEN_READWRITE)) {
      // SQLite allows CREATE only together with READWRITE, so both go: READWRITE | CREATE becomes
      // READONLY, and a missing file fails to open instead of being created.
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = self->real_->xOpen(self->real_, name, f->real(), flags, out_flags);
    if (rc != SQLITE_OK || !f->real()->pMethods) {
      // SQLite calls xClose on any file whose pMethods is set, even after a failed open, so null
      // keeps Close away from a real file that was never opened.
      f->base.pMethods = nullptr;
      return rc;
    }
    f->base.pMethods = &kMethods;
    return SQLITE_OK;
  }

  static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
  static int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return Real(f)->pMethods->xRead(Real(f), buf, n, off);
  }
  static int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    FaultVfs* self = Of(f)->owner;
    // Checked before full, so with both flags set the caller gets SQLITE_READONLY.
    if (self->read_only) {
      ++self->failed_writes;
      return SQLITE_READONLY;
    }
    if (self->full) {
      ++self->failed_writes;
      return SQLITE_FULL;
    }
    return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
  static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
  static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
  static int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
  static int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
  }
  static int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
  }
  static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
  static int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
  }
  // With extend zero SQLite asks only for a region that already exists, so such calls still reach
  // the real file.
  static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    // Growing the shared-memory file needs space too.
    if (extend && (Of(f)->owner->full || Of(f)->owner->read_only)) return SQLITE_FULL;
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
  }
  static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
  static int ShmUnmap(sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); }
  static int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), off, n, out);
  }
  static int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), off, p);
  }

  // The entries are positional and must follow the order of sqlite3_io_methods. Version 3 tells
  // SQLite that the shared-memory and fetch entries are present; the real file must have them too,
  // since the forwarders call them unchecked.
  static constexpr sqlite3_io_methods kMethods = {
      3,        &Close,      &Read,         &Write,      &Truncate,    &Sync,     &FileSize,
      &Lock,    &Unlock,     &CheckReservedLock, &FileControl, &SectorSize, &DeviceCharacteristics,
      &ShmMap,  &ShmLock,    &ShmBarrier,   &ShmUnmap,   &Fetch,       &Unfetch,
  };

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
};

}  // namespace mc::test
