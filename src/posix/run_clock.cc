#include "posix/run_clock.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string_view>

namespace chipplan {

RunTime runTime() {
  const char* fixed = std::getenv("SOURCE_DATE_EPOCH");
  if (fixed == nullptr) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return {std::chrono::duration_cast<std::chrono::seconds>(now).count(), {}};
  }
  const std::string_view text(fixed);
  std::int64_t seconds = 0;
  // from_chars alone would take a leading minus sign.
  const bool digitFirst = !text.empty() && text.front() >= '0' && text.front() <= '9';
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (!digitFirst || error != std::errc() || end != text.data() + text.size())
    return {0, "chipplan: SOURCE_DATE_EPOCH '" + std::string(text) + "' is not a count of seconds since 1970"};
  return {seconds, {}};
}

}  // namespace chipplan
