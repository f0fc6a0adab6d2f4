/*
 * Picks a terminal's character set and converts CP866 text and single characters to it, with
 * Unicode code points as the common ground. Whole texts go through 256-entry tables computed at
 * compile time from each set's upper half, while single characters are looked up in the upper
 * halves directly. Both routes share the same source tables and the same substitute, so they agree
 * on every byte. The static_asserts stop the build when a table repeats a character or loses a
 * Russian letter.
 */
#include "text/terminal_charset.h"

#include <algorithm>
#include <array>
#include <utility>

#include "text/cp866.h"

namespace chipplan {

namespace {

// ASCII, so it is the same byte in each set here. keepsAll also reads it as the mark of a missing
// character.
constexpr char SUBSTITUTE = '?';

// Unicode code points of the bytes 0x80..0xFF, eight a row as the bytes run;
// 0 marks a byte that stands for no character.
// clang-format off
constexpr char32_t KOI8_R_UPPER_HALF[128] = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524,
    0x252C, 0x2534, 0x253C, 0x2580, 0x2584, 0x2588, 0x258C, 0x2590,
    0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248,
    0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7,
    0x2550, 0x2551, 0x2552, 0x0451, 0x2553, 0x2554, 0x2555, 0x2556,
    0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E,
    0x255F, 0x2560, 0x2561, 0x0401, 0x2562, 0x2563, 0x2564, 0x2565,
    0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9,
    0x044E, 0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433,
    0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E,
    0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432,
    0x044C, 0x044B, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447, 0x044A,
    0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413,
    0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E,
    0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416, 0x0412,
    0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A,
};

// The 0x0000 at index 24 is byte 0x98, for which terminalCodePoint therefore returns 0.
constexpr char32_t CP1251_UPPER_HALF[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The first 32 entries map to themselves. From byte 0xB0 (U+0410) to 0xEF (U+044F) the letters run
// in Unicode order, a constant 0x360 above the byte.
constexpr char32_t ISO_8859_5_UPPER_HALF[128] = {
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087,
    0x0088, 0x0089, 0x008A, 0x008B, 0x008C, 0x008D, 0x008E, 0x008F,
    0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097,
    0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F,
    0x00A0, 0x0401, 0x0402, 0x0403, 0x0404, 0x0405, 0x0406, 0x0407,
    0x0408, 0x0409, 0x040A, 0x040B, 0x040C, 0x00AD, 0x040E, 0x040F,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x2116, 0x0451, 0x0452, 0x0453, 0x0454, 0x0455, 0x0456, 0x0457,
    0x0458, 0x0459, 0x045A, 0x045B, 0x045C, 0x00A7, 0x045E, 0x045F,
};
// clang-format on

using Translation = std::array<unsigned char, 256>;

// For every CP866 byte the byte of the same character in the target set,
// or the substitute.
constexpr Translation translationFromCp866(const char32_t (&upperHalf)[128]) {
  Translation table{};
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = cp866ToCodePoint(static_cast<unsigned char>(b));
    // ASCII keeps its value; -1 means the search below still has to find the character. CP866 0x80
    // is U+0410, which stands at index 97 of the KOI8-R half, so its target is 0x80 + 97 = 0xE1.
    int target = cp < 0x80 ? static_cast<int>(cp) : -1;
    for (int i = 0; i < 128 && target < 0; ++i)
      if (upperHalf[i] == cp) target = 0x80 + i;
    table[static_cast<std::size_t>(b)] = static_cast<unsigned char>(target < 0 ? SUBSTITUTE : target);
  }
  return table;
}

// Being constexpr, these can be checked by the static_asserts below, and converting a byte at run
// time is one lookup.
constexpr Translation TO_KOI8_R = translationFromCp866(KOI8_R_UPPER_HALF);
constexpr Translation TO_CP1251 = translationFromCp866(CP1251_UPPER_HALF);
constexpr Translation TO_ISO_8859_5 = translationFromCp866(ISO_8859_5_UPPER_HALF);

// A code point typed twice into a table would hide the byte it belongs to.
constexpr bool eachCharacterOnce(const char32_t (&upperHalf)[128]) {
  // Zeros are exempt because they mark the absence of a character. For anything else the searches
  // in translationFromCp866 and terminalByte stop at the first match, so the higher of two equal
  // entries could never be produced.
  for (int i = 0; i < 128; ++i)
    for (int j = i + 1; j < 128; ++j)
      if (upperHalf[i] != 0 && upperHalf[i] == upperHalf[j]) return false;
  return true;
}
static_assert(eachCharacterOnce(KOI8_R_UPPER_HALF));
static_assert(eachCharacterOnce(CP1251_UPPER_HALF));
static_assert(eachCharacterOnce(ISO_8859_5_UPPER_HALF));

// True when every CP866 byte in first..last has its own character there.
constexpr bool keepsAll(const Translation& table, int first, int last) {
  // Meant for ranges above ASCII: the real question mark, 0x3F, maps to itself, so a range that
  // includes it would come out false.
  for (int b = first; b <= last; ++b)
    if (table[static_cast<std::size_t>(b)] == SUBSTITUTE) return false;
  return true;
}
// The Russian letters: А..п, р..я, Ё and ё.
constexpr bool keepsCyrillic(const Translation& table) {
  // CP866 splits the lower case letters: 0xB0..0xDF between the two ranges holds shades, lines and
  // blocks, which CP1251 and ISO-8859-5 lack.
  return keepsAll(table, 0x80, 0xAF) && keepsAll(table, 0xE0, 0xF1);
}
static_assert(keepsCyrillic(TO_KOI8_R) && keepsCyrillic(TO_CP1251) && keepsCyrillic(TO_ISO_8859_5));
// KOI8-R also has every shade, line and block of CP866.
static_assert(keepsAll(TO_KOI8_R, 0xB0, 0xDF));

// One byte in gives one byte out, so length and positions stay as they were. The cast to unsigned
// char matters where char is signed: a byte from 0x80 up would otherwise become a negative index.
std::string translated(std::string_view cp866, const Translation& table) {
  std::string out(cp866.size(), '\0');
  for (std::size_t i = 0; i < cp866.size(); ++i)
    out[i] = static_cast<char>(table[static_cast<unsigned char>(cp866[i])]);
  return out;
}

// Upper case letters and digits only: "koi8_r" and "KOI8-R" are one name.
std::string squeezed(std::string_view name) {
  // The comparisons cover ASCII only and do not depend on the current locale. "iso8859_5" gives
  // "ISO88595"; an empty name, or one of punctuation alone, gives an empty string.
  std::string out;
  for (const char c : name) {
    if (c >= 'a' && c <= 'z')
      out += static_cast<char>(c - 'a' + 'A');
    else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
      out += c;
  }
  return out;
}

// The upper half of a set of one byte a character.
const char32_t (&upperHalfOf(TerminalCharset charset))[128] {
  switch (charset) {
    case TerminalCharset::KOI8_R: return KOI8_R_UPPER_HALF;
    case TerminalCharset::CP1251: return CP1251_UPPER_HALF;
    case TerminalCharset::ISO_8859_5: return ISO_8859_5_UPPER_HALF;
    // UTF-8 has no upper half, so it would get the CP866 one; callers are expected to pass only
    // sets of one byte a character.
    case TerminalCharset::UTF_8:
    case TerminalCharset::CP866: break;
  }
  return CP866_UPPER_HALF;
}

}  // namespace

TerminalCharset terminalCharsetFor(std::string_view localeName, std::string_view codeset) {
  // Must come before the codeset is looked at, since these locales may report any codeset. The
  // match is exact, so "C.UTF-8" goes on to be judged by its codeset.
  if (localeName == "C" || localeName == "POSIX") return TerminalCharset::UTF_8;
  // Only punctuation and case are lost, so similar sets stay apart: "KOI8-U" becomes "KOI8U",
  // matches nothing below and ends as UTF-8, as does an empty codeset.
  const std::string name = squeezed(codeset);
  if (name == "KOI8R") return TerminalCharset::KOI8_R;
  if (name == "CP1251" || name == "WINDOWS1251") return TerminalCharset::CP1251;
  if (name == "ISO88595") return TerminalCharset::ISO_8859_5;
  if (name == "CP866" || name == "IBM866") return TerminalCharset::CP866;
  return TerminalCharset::UTF_8;
}

char32_t terminalCodePoint(unsigned char byte, TerminalCharset charset) {
  // The table starts at byte 0x80, hence the subtraction: 0x88 in CP1251 reads index 8, U+20AC.
  return byte < 0x80 ? char32_t{byte} : upperHalfOf(charset)[byte - 0x80];
}

char terminalByte(char32_t codePoint, TerminalCharset charset) {
  // Code point 0 leaves here as byte 0, so it never reaches the search, where it would match an
  // entry that marks a byte without a character.
  if (codePoint < 0x80) return static_cast<char>(codePoint);
  const char32_t(&upperHalf)[128] = upperHalfOf(charset);
  // Turns an index back into a byte: U+20AC is found at index 8 of CP1251 and gives 0x88.
  for (int i = 0; i < 128; ++i)
    if (upperHalf[i] == codePoint) return static_cast<char>(0x80 + i);
  return SUBSTITUTE;
}

std::optional<TerminalCharset> terminalCharsetNamed(std::string_view name) {
  // Kept in capitals, because the comparison below raises only the letters of the name given.
  constexpr std::pair<std::string_view, TerminalCharset> NAMES[] = {
      {"UTF-8", TerminalCharset::UTF_8},   {"KOI8-R", TerminalCharset::KOI8_R},
      {"CP1251", TerminalCharset::CP1251}, {"ISO-8859-5", TerminalCharset::ISO_8859_5},
      {"CP866", TerminalCharset::CP866},
  };
  for (const auto& [known, charset] : NAMES) {
    // The sizes are compared first, since std::equal takes no end for the second range and would
    // read past a shorter name. Unlike in squeezed, punctuation counts here: "koi8-r" matches but
    // "koi8r" does not.
    const bool same =
        known.size() == name.size() && std::equal(known.begin(), known.end(), name.begin(), [](char k, char c) {
          return k == (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
        });
    if (same) return charset;
  }
  // An unknown name is reported to the caller and not taken as UTF-8, as terminalCharsetFor would
  // take it.
  return std::nullopt;
}

std::string cp866ToTerminal(std::string_view cp866, TerminalCharset charset) {
  // UTF-8 may need several bytes for a character, so it cannot use the byte-for-byte tables. CP866
  // needs no conversion and falls out of the switch to be copied.
  switch (charset) {
    case TerminalCharset::UTF_8: return cp866ToUtf8(cp866);
    case TerminalCharset::KOI8_R: return translated(cp866, TO_KOI8_R);
    case TerminalCharset::CP1251: return translated(cp866, TO_CP1251);
    case TerminalCharset::ISO_8859_5: return translated(cp866, TO_ISO_8859_5);
    case TerminalCharset::CP866: break;
  }
  return std::string(cp866);
}

}  // namespace chipplan
