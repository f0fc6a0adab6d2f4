// Loaded into the real program with LD_PRELOAD: the first rename raises the
// signal RENAME_SIGNAL names, and the rename that RENAME_FAILS_AT counts
// (from 1) fails with EIO, so a test can see what a signal or a failure in
// the middle of the run's commit leaves.
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>

#include <cerrno>
#include <cstdlib>

namespace {

int setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : 0;
}

int renames = 0;

}  // namespace

extern "C" int renameat(int fromDirectory, const char* from, int toDirectory, const char* to) {
  using Rename = int (*)(int, const char*, int, const char*);
  static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "renameat"));
  ++renames;
  if (renames == 1 && setting("RENAME_SIGNAL") != 0) raise(setting("RENAME_SIGNAL"));
  if (renames == setting("RENAME_FAILS_AT")) {
    errno = EIO;
    return -1;
  }
  return real(fromDirectory, from, toDirectory, to);
}
