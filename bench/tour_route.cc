// Starts chipplan with --route=NAME, NAME being the name this program was
// started by, so that bench_pairs, which starts programs without arguments,
// can time a greedy and a shortest run of one board side by side, each
// through the same one extra exec:
//   ln -s tour_route greedy; ln -s tour_route shortest; CHIPPLAN=... bench_pairs ... greedy=./greedy
//   shortest=./shortest
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int, char** argv) {
  const char* chipplan = std::getenv("CHIPPLAN");
  if (chipplan == nullptr) {
    std::fprintf(stderr, "tour_route: CHIPPLAN names no program\n");
    return 2;
  }
  std::string name = argv[0];
  name.erase(0, name.find_last_of('/') + 1);
  std::string option = "--route=" + name;
  char* arguments[] = {const_cast<char*>(chipplan), option.data(), nullptr};
  execv(chipplan, arguments);
  std::perror("tour_route: chipplan");
  return 2;
}
