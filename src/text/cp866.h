// Code page 866: the byte set of every text the program shows, stores and
// prints. Texts are written in the source as UTF-8 and turned into CP866
// bytes at compile time, so a misspelt letter is a build error, not a wrong
// byte on the coordinate table.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/utf8.h"

namespace chipplan {

// Unicode code points of the bytes 0x80..0xFF; 0x00..0x7F are ASCII.
// Eight code points a row, as the bytes run.
// clang-format off
inline constexpr char32_t CP866_UPPER_HALF[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};
// clang-format on

constexpr char32_t cp866ToCodePoint(unsigned char byte) {
  return byte < 0x80 ? char32_t{byte} : CP866_UPPER_HALF[byte - 0x80];
}

// The CP866 byte of a code point, or -1 when code page 866 has none.
constexpr int cp866FromCodePoint(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<int>(codePoint);
  for (int i = 0; i < 128; ++i)
    if (CP866_UPPER_HALF[i] == codePoint) return 0x80 + i;
  return -1;
}

// CP866 bytes made from UTF-8 at compile time, in room for N bytes.
template <std::size_t N>
struct Cp866Literal {
  char bytes[N]{};
  std::size_t size = 0;

  constexpr Cp866Literal() = default;
  constexpr Cp866Literal(const char (&utf8)[N]) { append(std::string_view(utf8, N - 1)); }

  constexpr void append(std::string_view utf8) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
      const int b = cp866FromCodePoint(decodeUtf8(utf8, pos));
      if (b < 0) throw std::invalid_argument("character outside code page 866");
      if (size == N) throw std::length_error("CP866 text longer than its room");
      bytes[size++] = static_cast<char>(b);
    }
  }
  constexpr std::string_view view() const { return {bytes, size}; }
  constexpr operator std::string_view() const { return view(); }
};

// "Длина"_cp866 is the string_view of the CP866 bytes of the literal.
template <Cp866Literal Text>
constexpr std::string_view operator""_cp866() {
  return Text.view();
}

// The decimal digits of a whole number, as a piece of a text built at
// compile time, so that a limit and the text that shows it cannot differ.
struct DecimalDigits {
  static constexpr std::size_t ROOM = 12;
  char digits[ROOM]{};
  std::size_t size = 0;

  constexpr explicit DecimalDigits(int value) {
    const bool negative = value < 0;
    char reversed[ROOM]{};
    std::size_t n = 0;
    do {
      const int digit = value % 10;
      reversed[n++] = static_cast<char>('0' + (digit < 0 ? -digit : digit));
      value /= 10;
    } while (value != 0);
    if (negative) digits[size++] = '-';
    while (n > 0) digits[size++] = reversed[--n];
  }
  constexpr operator std::string_view() const { return {digits, size}; }
};

namespace detail {
template <typename Piece>
struct PieceRoom {
  static constexpr std::size_t value = Piece::ROOM;
};
template <std::size_t N>
struct PieceRoom<char[N]> {
  static constexpr std::size_t value = N;
};
}  // namespace detail

// The CP866 bytes of UTF-8 literals and digits laid end to end, built at
// compile time: the padded and labelled forms of a word defined once.
template <typename... Pieces>
consteval auto cp866Joined(const Pieces&... pieces) {
  Cp866Literal<(detail::PieceRoom<Pieces>::value + ... + 1)> text;
  (text.append(std::string_view(pieces)), ...);
  return text;
}

// Run-time conversions: to UTF-8 for the terminal; from UTF-8 for the font
// review tool and for the texts tests expect.
std::string cp866ToUtf8(std::string_view cp866);
std::string utf8ToCp866(std::string_view utf8);

}  // namespace chipplan
