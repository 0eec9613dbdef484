#pragma once
// A disk that fails the way a full or read-only one does, for stores opened while it is in
// place: an SQLite file system layer over the default one, installed as SQLite's default for the
// lifetime of this object. Runs the same for root and for anyone else, unlike permissions. It
// also counts the calls of each kind that pass through it and can fail the Nth one, once, as
// SQLite's own tests inject faults.

#include <sqlite3.h>

#include <array>
#include <cstddef>

namespace storage_test {

class FaultyDisk {
 public:
  enum class Fault {
    None,
    // Every write, and every growth of the shared-memory index a WAL reader needs, fails with
    // SQLITE_FULL or SQLITE_IOERR_SHMSIZE, as on a disk with no free block left.
    Full,
    // Files asked for reading and writing are opened for reading only, as SQLite does with a
    // file it is not allowed to write.
    ReadOnly,
  };

  explicit FaultyDisk(Fault fault) {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.pNext = nullptr;
    vfs_.zName = "tintrail-faulty-disk";
    vfs_.pAppData = this;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.xOpen = &Open;
    fault_ = fault;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultyDisk() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
  }
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

  /// Changes the fault for every later call, on files open now as well.
  void Set(Fault fault) { fault_ = fault; }

  /// The calls that are counted and can be made to fail one at a time.
  enum class Call { Open, Read, Write, Sync, Truncate };
  static constexpr std::size_t kCalls = 5;
  /// How a failing call fails: an I/O error (the code of its kind), or a full disk.
  enum class Error { Io, Full };

  /// Makes the `nth` call of `call` from now on (1 is the next one) fail with `error`, once.
  void FailNth(Call call, int nth, Error error) {
    failCall_ = call;
    failAt_ = Count(call) + nth;
    failError_ = error;
  }
  /// Calls of `call` made since this disk was installed.
  int Count(Call call) const { return counts_[static_cast<std::size_t>(call)]; }
  /// True once the fault asked for by FailNth has happened.
  bool Failed() const { return failAt_ > 0 && Count(failCall_) >= failAt_; }

 private:
  // Our file: the base layer's file follows it in the same allocation (SQLite aligns both to
  // 8 bytes, which is all the pointers in them need).
  struct File {
    sqlite3_file file;
    sqlite3_file* base;
    FaultyDisk* disk;
    sqlite3_io_methods methods;
  };

  static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
  static sqlite3_file* Base(sqlite3_file* file) { return Of(file)->base; }
  static Fault FaultOf(sqlite3_file* file) { return Of(file)->disk->fault_; }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* disk = static_cast<FaultyDisk*>(vfs->pAppData);
    File* ours = Of(file);
    ours->file.pMethods = nullptr;
    if (const int rc = disk->Counted(Call::Open, SQLITE_CANTOPEN); rc != SQLITE_OK) return rc;
    ours->base = reinterpret_cast<sqlite3_file*>(reinterpret_cast<unsigned char*>(file) + sizeof(File));
    ours->disk = disk;
    if (disk->fault_ == Fault::ReadOnly && (flags & SQLITE_OPEN_READWRITE) != 0) {
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = disk->base_->xOpen(disk->base_, name, ours->base, flags, outFlags);
    const sqlite3_io_methods* base = ours->base->pMethods;
    if (base != nullptr) {
      // Each method of the base file is passed on through ours; one it lacks stays missing.
      sqlite3_io_methods& methods = ours->methods;
      methods = *base;
      methods.xClose = &Close;
      methods.xRead = &Read;
      methods.xWrite = &Write;
      methods.xTruncate = &Truncate;
      methods.xSync = &Sync;
      methods.xFileSize = &FileSize;
      methods.xLock = &Lock;
      methods.xUnlock = &Unlock;
      methods.xCheckReservedLock = &CheckReservedLock;
      methods.xFileControl = &FileControl;
      methods.xSectorSize = &SectorSize;
      methods.xDeviceCharacteristics = &DeviceCharacteristics;
      if (base->iVersion >= 2 && base->xShmMap != nullptr) {
        methods.xShmMap = &ShmMap;
        methods.xShmLock = &ShmLock;
        methods.xShmBarrier = &ShmBarrier;
        methods.xShmUnmap = &ShmUnmap;
      }
      if (base->iVersion >= 3 && base->xFetch != nullptr) {
        methods.xFetch = &Fetch;
        methods.xUnfetch = &Unfetch;
      }
      ours->file.pMethods = &methods;
    }
    return rc;
  }

  static int Close(sqlite3_file* file) { return Base(file)->pMethods->xClose(Base(file)); }
  static int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    if (const int rc = Of(file)->disk->Counted(Call::Read, SQLITE_IOERR_READ); rc != SQLITE_OK) return rc;
    return Base(file)->pMethods->xRead(Base(file), out, amount, offset);
  }
  static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (const int rc = Of(file)->disk->Counted(Call::Write, SQLITE_IOERR_WRITE); rc != SQLITE_OK) return rc;
    if (FaultOf(file) == Fault::Full) return SQLITE_FULL;
    return Base(file)->pMethods->xWrite(Base(file), data, amount, offset);
  }
  static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    if (const int rc = Of(file)->disk->Counted(Call::Truncate, SQLITE_IOERR_TRUNCATE); rc != SQLITE_OK) return rc;
    return Base(file)->pMethods->xTruncate(Base(file), size);
  }
  static int Sync(sqlite3_file* file, int flags) {
    if (const int rc = Of(file)->disk->Counted(Call::Sync, SQLITE_IOERR_FSYNC); rc != SQLITE_OK) return rc;
    return Base(file)->pMethods->xSync(Base(file), flags);
  }
  static int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Base(file)->pMethods->xFileSize(Base(file), size);
  }
  static int Lock(sqlite3_file* file, int level) { return Base(file)->pMethods->xLock(Base(file), level); }
  static int Unlock(sqlite3_file* file, int level) { return Base(file)->pMethods->xUnlock(Base(file), level); }
  static int CheckReservedLock(sqlite3_file* file, int* out) {
    return Base(file)->pMethods->xCheckReservedLock(Base(file), out);
  }
  static int FileControl(sqlite3_file* file, int op, void* arg) {
    return Base(file)->pMethods->xFileControl(Base(file), op, arg);
  }
  static int SectorSize(sqlite3_file* file) { return Base(file)->pMethods->xSectorSize(Base(file)); }
  static int DeviceCharacteristics(sqlite3_file* file) {
    return Base(file)->pMethods->xDeviceCharacteristics(Base(file));
  }
  // A region of the index that is not there yet cannot be added on a full disk.
  static int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    if (FaultOf(file) == Fault::Full && extend != 0) {
      const int rc = Base(file)->pMethods->xShmMap(Base(file), region, size, 0, out);
      if (rc != SQLITE_OK || *out != nullptr) return rc;
      return SQLITE_IOERR_SHMSIZE;
    }
    return Base(file)->pMethods->xShmMap(Base(file), region, size, extend, out);
  }
  static int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return Base(file)->pMethods->xShmLock(Base(file), offset, count, flags);
  }
  static void ShmBarrier(sqlite3_file* file) { Base(file)->pMethods->xShmBarrier(Base(file)); }
  static int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Base(file)->pMethods->xShmUnmap(Base(file), deleteFlag);
  }
  static int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return Base(file)->pMethods->xFetch(Base(file), offset, amount, out);
  }
  static int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return Base(file)->pMethods->xUnfetch(Base(file), offset, page);
  }

  // Counts a call of `call`; the result it must give instead of going on (SQLITE_OK: go on).
  int Counted(Call call, int ioError) {
    const int n = ++counts_[static_cast<std::size_t>(call)];
    if (failAt_ == 0 || call != failCall_ || n != failAt_) return SQLITE_OK;
    return failError_ == Error::Full ? SQLITE_FULL : ioError;
  }

  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
  Fault fault_ = Fault::None;
  std::array<int, kCalls> counts_{};
  Call failCall_ = Call::Open;
  int failAt_ = 0;
  Error failError_ = Error::Io;
};

}  // namespace storage_test
