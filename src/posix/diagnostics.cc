#include "posix/diagnostics.h"

#include <sys/uio.h>

#include <cerrno>
#include <cstring>

#include "posix/write_all.h"
#include "text/terminal_safe_text.h"

namespace chipplan {

// Nothing is allocated: the line may be the one that says memory ran out.
// Bytes a terminal would act on, from a file's text or any other, are
// written \xHH.
void PosixDiagnostics::line(std::string_view text) {
  char buffer[8192];
  std::size_t filled = 0;
  const auto append = [&](std::string_view piece) {
    while (!piece.empty()) {
      if (filled == sizeof buffer) {
        writeAllBestEffort(fd_, {buffer, filled});
        filled = 0;
      }
      const std::size_t n = std::min(piece.size(), sizeof buffer - filled);
      std::memcpy(buffer + filled, piece.data(), n);
      filled += n;
      piece.remove_prefix(n);
    }
  };
  char room[4];
  while (!text.empty()) {
    const std::size_t passed = shownAsItIs(text);
    append(text.substr(0, passed));
    text.remove_prefix(passed);
    if (text.empty()) break;
    append(escapedByte(static_cast<unsigned char>(text[0]), room));
    text.remove_prefix(1);
  }
  append("\n");
  writeAllBestEffort(fd_, {buffer, filled});
}

}  // namespace chipplan
