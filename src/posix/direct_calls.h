// Two calls made around the C library's wrappers of the same name, whose
// code or data lie in pages that nothing else in a run touches: each such
// touch maps up to 64 KiB of the library (the kernel maps a file's pages
// around a fault in blocks that size), so a run reaches less memory without
// them.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace chipplan {

// fstat hands the kernel an empty path that sits alone in a page of the
// library's read-only data; this empty path lies in our own.
inline int descriptorStatus(int fd, struct stat& status) { return ::fstatat(fd, "", &status, AT_EMPTY_PATH); }

// renameat sits among the library's formatted-output code; the generic
// system call entry lies beside the file calls a run makes anyway.
inline int renameWithin(int directoryFd, const char* from, const char* to) {
#ifdef SYS_renameat
  return static_cast<int>(::syscall(SYS_renameat, directoryFd, from, directoryFd, to));
#else
  return ::renameat(directoryFd, from, directoryFd, to);
#endif
}

}  // namespace chipplan
