#pragma once
// A SQLite VFS over the system's own that fails on demand: writes fail with SQLITE_FULL or SQLITE_IOERR
// once a byte budget is spent, and files can be opened as a read-only file or folder would be. Tests
// use it instead of small or read-only mounts, so they run anywhere and without root.
#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace test_support {

class FaultVfs {
 public:
  static constexpr const char* kName = "hg-fault";

  FaultVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_.iVersion = 2;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = kName;
    vfs_.pAppData = this;
    vfs_.xOpen = &FaultVfs::Open;
    vfs_.xDelete = [](sqlite3_vfs* v, const char* p, int sync) { return Real(v)->xDelete(Real(v), p, sync); };
    vfs_.xAccess = [](sqlite3_vfs* v, const char* p, int f, int* out) { return Real(v)->xAccess(Real(v), p, f, out); };
    vfs_.xFullPathname = [](sqlite3_vfs* v, const char* p, int n, char* out) {
      return Real(v)->xFullPathname(Real(v), p, n, out);
    };
    vfs_.xDlOpen = [](sqlite3_vfs* v, const char* p) { return Real(v)->xDlOpen(Real(v), p); };
    vfs_.xDlError = [](sqlite3_vfs* v, int n, char* out) { Real(v)->xDlError(Real(v), n, out); };
    vfs_.xDlSym = [](sqlite3_vfs* v, void* h, const char* s) { return Real(v)->xDlSym(Real(v), h, s); };
    vfs_.xDlClose = [](sqlite3_vfs* v, void* h) { Real(v)->xDlClose(Real(v), h); };
    vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* out) { return Real(v)->xRandomness(Real(v), n, out); };
    vfs_.xSleep = [](sqlite3_vfs* v, int us) { return Real(v)->xSleep(Real(v), us); };
    vfs_.xCurrentTime = [](sqlite3_vfs* v, double* out) { return Real(v)->xCurrentTime(Real(v), out); };
    vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* out) {
      // What the system would say of a read-only folder; else the real VFS's last error.
      return Self(v)->readOnly_.load() ? EROFS : Real(v)->xGetLastError(Real(v), n, out);
    };
    vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
      return Real(v)->xCurrentTimeInt64(Real(v), out);
    };
    // The methods of every file: the real file's own, with writes counted against the budget.
    methods_.iVersion = 3;
    methods_.xClose = [](sqlite3_file* x) {
      int r = RealOf(x)->pMethods->xClose(RealOf(x));
      x->pMethods = nullptr;
      return r;
    };
    methods_.xRead = [](sqlite3_file* x, void* b, int n, sqlite3_int64 o) {
      return RealOf(x)->pMethods->xRead(RealOf(x), b, n, o);
    };
    methods_.xWrite = [](sqlite3_file* x, const void* b, int n, sqlite3_int64 o) {
      FaultVfs& owner = *Of(x)->vfs;
      const std::int64_t budget = owner.budget_.load();
      if (budget >= 0 && owner.written_.fetch_add(n) + n > budget) {
        owner.refused_.fetch_add(1);
        return owner.code_.load();
      }
      return RealOf(x)->pMethods->xWrite(RealOf(x), b, n, o);
    };
    methods_.xTruncate = [](sqlite3_file* x, sqlite3_int64 s) {
      return RealOf(x)->pMethods->xTruncate(RealOf(x), s);
    };
    methods_.xSync = [](sqlite3_file* x, int f) { return RealOf(x)->pMethods->xSync(RealOf(x), f); };
    methods_.xFileSize = [](sqlite3_file* x, sqlite3_int64* s) {
      return RealOf(x)->pMethods->xFileSize(RealOf(x), s);
    };
    methods_.xLock = [](sqlite3_file* x, int l) { return RealOf(x)->pMethods->xLock(RealOf(x), l); };
    methods_.xUnlock = [](sqlite3_file* x, int l) { return RealOf(x)->pMethods->xUnlock(RealOf(x), l); };
    methods_.xCheckReservedLock = [](sqlite3_file* x, int* out) {
      return RealOf(x)->pMethods->xCheckReservedLock(RealOf(x), out);
    };
    methods_.xFileControl = [](sqlite3_file* x, int op, void* arg) {
      return RealOf(x)->pMethods->xFileControl(RealOf(x), op, arg);
    };
    methods_.xSectorSize = [](sqlite3_file* x) { return RealOf(x)->pMethods->xSectorSize(RealOf(x)); };
    methods_.xDeviceCharacteristics = [](sqlite3_file* x) {
      return RealOf(x)->pMethods->xDeviceCharacteristics(RealOf(x));
    };
    methods_.xShmMap = [](sqlite3_file* x, int p, int s, int e, void volatile** out) {
      return RealOf(x)->pMethods->xShmMap(RealOf(x), p, s, e, out);
    };
    methods_.xShmLock = [](sqlite3_file* x, int o, int n, int f) {
      return RealOf(x)->pMethods->xShmLock(RealOf(x), o, n, f);
    };
    methods_.xShmBarrier = [](sqlite3_file* x) { RealOf(x)->pMethods->xShmBarrier(RealOf(x)); };
    methods_.xShmUnmap = [](sqlite3_file* x, int d) { return RealOf(x)->pMethods->xShmUnmap(RealOf(x), d); };
    methods_.xFetch = [](sqlite3_file* x, sqlite3_int64 o, int n, void** out) {
      if (RealOf(x)->pMethods->iVersion < 3) {
        *out = nullptr;
        return SQLITE_OK;
      }
      return RealOf(x)->pMethods->xFetch(RealOf(x), o, n, out);
    };
    methods_.xUnfetch = [](sqlite3_file* x, sqlite3_int64 o, void* p) {
      return RealOf(x)->pMethods->iVersion < 3 ? SQLITE_OK : RealOf(x)->pMethods->xUnfetch(RealOf(x), o, p);
    };
    sqlite3_vfs_register(&vfs_, 0);
  }
  ~FaultVfs() { sqlite3_vfs_unregister(&vfs_); }
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  /// From now on, a write that would take the bytes written past `bytes` fails with `code`.
  void FailWritesAfter(std::int64_t bytes, int code) {
    written_ = 0;
    budget_ = bytes;
    code_ = code;
  }
  /// Writes succeed again (space was freed).
  void Heal() { budget_ = -1; }
  /// Files open as in a read-only folder: no file is created, none is opened for writing.
  void SetReadOnly(bool on) { readOnly_ = on; }
  /// Writes refused since the last FailWritesAfter.
  int refused() const { return refused_.load(); }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
    FaultVfs* vfs;
  };

  static FaultVfs* Self(sqlite3_vfs* v) { return static_cast<FaultVfs*>(v->pAppData); }
  static sqlite3_vfs* Real(sqlite3_vfs* v) { return Self(v)->real_; }
  static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static sqlite3_file* RealOf(sqlite3_file* f) { return Of(f)->real; }

  static int Open(sqlite3_vfs* v, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    FaultVfs& self = *Self(v);
    File* f = Of(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->vfs = &self;
    f->base.pMethods = nullptr;
    if (self.readOnly_.load()) flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    int result = self.real_->xOpen(self.real_, name, f->real, flags, outFlags);
    if (result != SQLITE_OK || !f->real->pMethods) return result;
    file->pMethods = &self.methods_;
    return SQLITE_OK;
  }

  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
  sqlite3_io_methods methods_{};
  std::atomic<std::int64_t> budget_{-1};
  std::atomic<std::int64_t> written_{0};
  std::atomic<int> code_{SQLITE_FULL};
  std::atomic<int> refused_{0};
  std::atomic<bool> readOnly_{false};
};

}  // namespace test_support
