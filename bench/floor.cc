// The least a scripted run can cost: read the whole input, write a file of
// the picture's size in one write. bench/run.sh times chipplan against it.
// It is built alike and links the same C++ library, but calls the system
// directly, so that no stream machinery is counted as part of the floor.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>

namespace {

constexpr std::size_t PICTURE_BYTES = 38462;
char input[64 * 1024];
const char picture[PICTURE_BYTES] = {};

}  // namespace

int main() {
  std::size_t total = 0;
  for (ssize_t got; (got = ::read(STDIN_FILENO, input, sizeof input)) > 0;) total += static_cast<std::size_t>(got);
  const int fd = ::open("qorv.bmp", O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return 1;
  const bool written = ::write(fd, picture, sizeof picture) == static_cast<ssize_t>(sizeof picture);
  return ::close(fd) == 0 && written && total > 0 ? 0 : 1;
}
