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
  // The last second of 9999 keeps the date's year at four digits.
  constexpr std::int64_t LAST_SECOND = 253402300799;
  std::int64_t seconds = 0;
  // from_chars alone would take a leading minus sign.
  const bool digitFirst = !text.empty() && text.front() >= '0' && text.front() <= '9';
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (!digitFirst || error != std::errc() || end != text.data() + text.size() || seconds > LAST_SECOND)
    return {0, "chipplan: SOURCE_DATE_EPOCH '" + std::string(text) + "' is not a count of seconds from 1970 to 9999"};
  return {seconds, {}};
}

}  // namespace chipplan
