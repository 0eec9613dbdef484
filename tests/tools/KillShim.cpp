// libtintrail_kill_shim.so: put before the C library with LD_PRELOAD, it kills its own process
// (SIGKILL) at the Nth call that changes a file of the preference store (write, pwrite, sync,
// truncate, rename, unlink of a path holding "prefs.sqlite3"), before that call happens, so
// that a kill lands inside a write or a recovery of the store exactly. For the kill script.
//   TINTRAIL_KILL_AT_CALL=N    the call to die at (1 is the first); unset or 0: never
//   TINTRAIL_COUNT_CALLS=FILE  writes the number of such calls made to FILE at exit

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> g_calls{0};

long KillAt() {
  static const long at = [] {
    const char* text = std::getenv("TINTRAIL_KILL_AT_CALL");
    return text != nullptr ? std::atol(text) : 0L;
  }();
  return at;
}

bool IsStorePath(const char* path) { return path != nullptr && std::strstr(path, "prefs.sqlite3") != nullptr; }

bool IsStoreFile(int fd) {
  char link[64];
  char path[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, path, sizeof path - 1);
  if (n <= 0) return false;
  path[n] = '\0';
  return IsStorePath(path);
}

// Counts a call that changes the store; dies when it is the one asked for.
void Count(bool store) {
  if (!store) return;
  const long n = ++g_calls;
  if (KillAt() > 0 && n == KillAt()) ::kill(::getpid(), SIGKILL);
}

template <class F> F Next(const char* name) { return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name)); }

struct CountWriter {
  ~CountWriter() {
    const char* file = std::getenv("TINTRAIL_COUNT_CALLS");
    if (file == nullptr) return;
    if (FILE* out = std::fopen(file, "w")) {
      std::fprintf(out, "%ld\n", g_calls.load());
      std::fclose(out);
    }
  }
} g_countWriter;

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
  static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
  if (fd > 2) Count(IsStoreFile(fd));
  return next(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  Count(IsStoreFile(fd));
  return next(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset) {
  static const auto next = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  Count(IsStoreFile(fd));
  return next(fd, data, size, offset);
}

int fsync(int fd) {
  static const auto next = Next<int (*)(int)>("fsync");
  Count(IsStoreFile(fd));
  return next(fd);
}

int fdatasync(int fd) {
  static const auto next = Next<int (*)(int)>("fdatasync");
  Count(IsStoreFile(fd));
  return next(fd);
}

int ftruncate(int fd, off_t size) {
  static const auto next = Next<int (*)(int, off_t)>("ftruncate");
  Count(IsStoreFile(fd));
  return next(fd, size);
}

int ftruncate64(int fd, off64_t size) {
  static const auto next = Next<int (*)(int, off64_t)>("ftruncate64");
  Count(IsStoreFile(fd));
  return next(fd, size);
}

int rename(const char* from, const char* to) {
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  Count(IsStorePath(from) || IsStorePath(to));
  return next(from, to);
}

int unlink(const char* path) {
  static const auto next = Next<int (*)(const char*)>("unlink");
  Count(IsStorePath(path));
  return next(path);
}

}  // extern "C"
