// Reading UTF-8 one sequence at a time, held to the standard's rules, and
// telling a sequence that is wrong from one that the text cuts short: a
// stream may wait for the rest of a cut one, a finished text may not; and
// writing a code point as UTF-8.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace chipplan {

// What stands in for a sequence that is not one.
inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

enum class Utf8Status {
  VALID,
  // No sequence starts here: a stray continuation byte, an overlong form, a
  // surrogate, a code point past U+10FFFF, or a byte that breaks the sequence.
  INVALID,
  // Right so far, but the text ends before the sequence does.
  CUT,
};

struct Utf8Sequence {
  Utf8Status status = Utf8Status::INVALID;
  char32_t codePoint = 0;
  // The bytes it takes when valid; 1 otherwise, so a reader can step over it.
  std::size_t length = 1;
};

// The sequence that starts at text[pos], pos < text.size().
constexpr Utf8Sequence utf8SequenceAt(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return {Utf8Status::VALID, lead, 1};
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  char32_t codePoint = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (pos + i == text.size()) return {Utf8Status::CUT};
    const unsigned char next = byte(pos + i);
    if (i == 1 ? next < low || next > high : (next & 0xC0) != 0x80) return {};
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  return {Utf8Status::VALID, codePoint, length};
}

// The code point at text[pos], advancing pos past it; throws on anything but
// a whole valid sequence (in a constant expression that is a compile error).
constexpr char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
  const Utf8Sequence sequence = utf8SequenceAt(text, pos);
  if (sequence.status != Utf8Status::VALID) throw std::invalid_argument("malformed UTF-8");
  pos += sequence.length;
  return sequence.codePoint;
}

// Appends the code point's UTF-8 sequence (one to four bytes).
inline void appendUtf8(std::string& text, char32_t c) {
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (c >> 18));
    text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace chipplan
