/*
 * Turns file names, reals and moments into text that can go straight into the page. htmlEscaped
 * walks its input one UTF-8 sequence at a time: utf8SequenceLength judges what starts at the
 * position, and the answer decides between a reference, a copy and the replacement character. The
 * number and time functions produce only ASCII without markup characters, so their results need no
 * escaping.
 */
#include "sheet/html_text.h"

#include <charconv>
#include <chrono>
#include <cstddef>

#include "job/real.h"

namespace chipplan {

namespace {

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at text[pos], or 0 when none
// starts there (overlong forms and surrogates included).
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // C0 and C1 are left out as lead bytes because they could only begin overlong forms of ASCII;
  // beyond F4 lie code points above U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // The narrowed second byte shuts out what the lead alone cannot: after E0 values below U+0800,
    // after ED the surrogates from U+D800, after F0 values below U+10000 and after F4 those above
    // U+10FFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before the following bytes are read: a sequence cut off by the end of the text
  // counts as invalid.
  if (pos + length > text.size()) return 0;
  if (byte(pos + 1) < low || byte(pos + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if ((byte(pos + i) & 0xC0) != 0x80) return 0;
  return length;
}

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
    const std::size_t length = utf8SequenceLength(utf8, pos);
    if (length == 0) {
      out += REPLACEMENT;
      // Only one byte is passed over, so a valid character right after a bad byte is kept. ED A0
      // 80 thus gives three replacement characters.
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
        // The cast matters where char is signed: the lead byte of a longer sequence would be
        // negative and pass for a control character. A carriage return is replaced as well.
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') || c == '\x7F')
          out += REPLACEMENT;
        else
          out.append(utf8, pos, length);
    }
    pos += length;
  }
  return out;
}

std::string exactNumber(double v) {
  // The shortest form of a double takes at most 24 characters, as in -1.7976931348623157e+308, so
  // the buffer suffices. to_chars writes no terminating zero; the end comes from result.ptr.
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, plainZero(v));
  return {digits, result.ptr};
}

std::string isoUtcTime(std::int64_t secondsSinceEpoch) {
  using namespace std::chrono;
  const sys_seconds moment{seconds{secondsSinceEpoch}};
  // floor rounds towards the past, so the time of day is never negative: second -1 is day -1 plus
  // 86399 seconds, 23:59:59 on 1969-12-31. A cast would round to day 0.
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
