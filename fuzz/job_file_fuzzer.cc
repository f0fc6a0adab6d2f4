// libFuzzer entry: each input is the bytes of one job file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "job_file_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failure = chipplan::fuzz::checkJobFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!failure.empty()) {
    std::fprintf(stderr, "job file check failed: %s\n", failure.c_str());
    __builtin_trap();
  }
  return 0;
}
