// Loaded into the real program with LD_PRELOAD: at the first read of a
// terminal, which the program makes once it has seen keys waiting, the
// interrupt key comes as the terminal's driver delivers it, dropping the
// keys typed ahead and raising SIGINT, just before the read looks.
// Fortified headers define read() inline themselves; this file is read().
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstddef>

namespace {

bool pressed = false;

void pressInterruptKeyOnce(int fd) {
  if (pressed || isatty(fd) != 1) return;
  pressed = true;
  tcflush(fd, TCIFLUSH);
  raise(SIGINT);
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, std::size_t size) {
  using Read = ssize_t (*)(int, void*, std::size_t);
  static const auto real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
  pressInterruptKeyOnce(fd);
  return real(fd, buffer, size);
}
