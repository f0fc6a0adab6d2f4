/*
 * Turns raw bytes into text fit for HTML and a count of seconds into a UTC timestamp. The escaper
 * walks the input one UTF-8 sequence at a time, copying, escaping or replacing each.
 */
#include "sheet/html_text.h"

#include <chrono>
#include <cstddef>

#include "text/utf8.h"

namespace chipplan {

namespace {

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

void appendTwoDigits(std::string& out, unsigned value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

std::string htmlEscaped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char c = utf8[pos];
    const Utf8Sequence sequence = utf8SequenceAt(utf8, pos);
    const std::size_t length = sequence.length;
    if (sequence.status != Utf8Status::VALID) {
      out += REPLACEMENT;
      // Moves on by a single byte, so the next one is tried as a start again: ED A0 80 gives three
      // replacements, and valid text after a bad byte survives.
      ++pos;
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        // Without the cast, a signed char would make lead bytes from 0x80 up negative, and all
        // non-ASCII text would be replaced.
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') || c == '\x7F')
          out += REPLACEMENT;
        else
          out.append(utf8, pos, length);
    }
    pos += length;
  }
  return out;
}

std::string isoUtcTime(std::int64_t secondsSinceEpoch) {
  using namespace std::chrono;
  const sys_seconds moment{seconds{secondsSinceEpoch}};
  // Floor, not truncation, keeps the time of day non-negative before 1970: -1 gives day -1 and
  // 86399 seconds, 23:59:59.
  const sys_days day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss time{moment - day};
  std::string out = std::to_string(static_cast<int>(date.year()));
  out += '-';
  appendTwoDigits(out, static_cast<unsigned>(date.month()));
  out += '-';
  appendTwoDigits(out, static_cast<unsigned>(date.day()));
  out += 'T';
  appendTwoDigits(out, static_cast<unsigned>(time.hours().count()));
  out += ':';
  appendTwoDigits(out, static_cast<unsigned>(time.minutes().count()));
  out += ':';
  appendTwoDigits(out, static_cast<unsigned>(time.seconds().count()));
  out += 'Z';
  return out;
}

}  // namespace chipplan
