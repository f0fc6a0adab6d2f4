/*
 * Tests the choice of a set from a locale, the conversion of CP866 text and the lookups of single
 * characters. The expected bytes are spelled out in hex, apart from the code point tables that the
 * conversion is built from. The last test then ties the two routes together, byte by byte, for the
 * sets of one byte a character.
 */
#include "text/terminal_charset.h"

#include <gtest/gtest.h>

#include "text/cp866.h"

namespace chipplan {
namespace {

struct LocaleCase {
  const char* name;
  const char* codeset;
  TerminalCharset expected;
};

TEST(TerminalCharsetFor, TakesCyrillicCodesetsAndCountsEverythingElseAsUtf8) {
  // The last three rows match no known name: a set without Cyrillic, a near neighbour of KOI8-R,
  // and an empty codeset, which wins over what the locale's name suggests.
  const LocaleCase cases[] = {
      {"C", "ANSI_X3.4-1968", TerminalCharset::UTF_8},
      {"POSIX", "ANSI_X3.4-1968", TerminalCharset::UTF_8},
      // The name decides for C and POSIX, whatever codeset they report.
      {"C", "KOI8-R", TerminalCharset::UTF_8},
      {"C.UTF-8", "UTF-8", TerminalCharset::UTF_8},
      {"ru_RU.KOI8-R", "KOI8-R", TerminalCharset::KOI8_R},
      {"ru_RU.koi8r", "koi8r", TerminalCharset::KOI8_R},
      {"ru_RU.CP1251", "CP1251", TerminalCharset::CP1251},
      {"ru_RU.windows-1251", "WINDOWS-1251", TerminalCharset::CP1251},
      {"ru_RU.ISO-8859-5", "ISO-8859-5", TerminalCharset::ISO_8859_5},
      {"ru_RU.ISO8859-5", "iso8859_5", TerminalCharset::ISO_8859_5},
      {"ru_RU.CP866", "CP866", TerminalCharset::CP866},
      {"ru_RU.IBM866", "IBM866", TerminalCharset::CP866},
      {"de_DE.ISO-8859-1", "ISO-8859-1", TerminalCharset::UTF_8},
      {"ru_RU.KOI8-U", "KOI8-U", TerminalCharset::UTF_8},
      {"ru_RU.KOI8-R", "", TerminalCharset::UTF_8},  // not installed: the C locale
  };
  for (const LocaleCase& c : cases) EXPECT_EQ(terminalCharsetFor(c.name, c.codeset), c.expected) << c.name;
}

std::string fromHex(std::string_view hex) {
  std::string bytes;
  // Two digits make a byte, so "E1" gives 0xE1; a lone digit at the end would be ignored.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return bytes;
}

std::string byteRange(int first, int last) {
  std::string bytes;
  // The counter is an int so that it can pass 0xFF and end the loop; an unsigned char would wrap
  // to 0.
  for (int b = first; b <= last; ++b) bytes += static_cast<char>(b);
  return bytes;
}

struct TranslationCase {
  TerminalCharset charset;
  const char* name;
  // The bytes of CP866 0x80..0xFF, 3F where the set has no such character.
  const char* upperHalf;
};

TEST(Cp866ToTerminal, GivesEveryCharacterItsByteOrAQuestionMark) {
  // Each line of hex covers 32 bytes, starting at CP866 0x80, 0xA0, 0xC0 and 0xE0. The first pair
  // for KOI8-R, E1, is thus the byte for CP866 0x80.
  const TranslationCase cases[] = {
      {TerminalCharset::KOI8_R, "KOI8-R",
       "E1E2F7E7E4E5F6FAE9EAEBECEDEEEFF0F2F3F4F5E6E8E3FEFBFDFFF9F8FCE0F1"
       "C1C2D7C7C4C5D6DAC9CACBCCCDCECFD09091928187B2B4A7A6B5A1A8AEADAC83"
       "84898886808AAFB0ABA5BBB8B1A0BEB9BAB6B7AAA9A2A4BDBC85828D8C8E8F8B"
       "D2D3D4D5C6C8C3DEDBDDDFD9D8DCC0D1B3A33F3F3F3F3F3F9C959E963F3F949A"},
      {TerminalCharset::CP1251, "CP1251",
       "C0C1C2C3C4C5C6C7C8C9CACBCCCDCECFD0D1D2D3D4D5D6D7D8D9DADBDCDDDEDF"
       "E0E1E2E3E4E5E6E7E8E9EAEBECEDEEEF3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F"
       "3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F"
       "F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFFA8B8AABAAFBFA1A2B03FB73FB9A43FA0"},
      {TerminalCharset::ISO_8859_5, "ISO-8859-5",
       "B0B1B2B3B4B5B6B7B8B9BABBBCBDBEBFC0C1C2C3C4C5C6C7C8C9CACBCCCDCECF"
       "D0D1D2D3D4D5D6D7D8D9DADBDCDDDEDF3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F"
       "3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F3F"
       "E0E1E2E3E4E5E6E7E8E9EAEBECEDEEEFA1F1A4F4A7F7AEFE3F3F3F3FF03F3FA0"},
  };
  // Starts with a zero byte, which survives because the strings carry their length.
  const std::string ascii = byteRange(0, 0x7F);
  for (const TranslationCase& c : cases) {
    EXPECT_EQ(cp866ToTerminal(ascii, c.charset), ascii) << c.name;
    EXPECT_EQ(cp866ToTerminal(byteRange(0x80, 0xFF), c.charset), fromHex(c.upperHalf)) << c.name;
  }
}

TEST(Cp866ToTerminal, Utf8IsEncodedAndCp866PassesUnchanged) {
  EXPECT_EQ(cp866ToTerminal("Длина пути : ║"_cp866, TerminalCharset::UTF_8), "Длина пути : ║");
  const std::string all = byteRange(0, 0xFF);
  EXPECT_EQ(cp866ToTerminal(all, TerminalCharset::CP866), all);
}

// Both ways agree with the CP866 conversion: a byte the set has goes to its
// character and back, and a character it lacks becomes '?'.
TEST(TerminalByte, IsTheInverseOfTerminalCodePoint) {
  // UTF-8 is left out because neither function under test handles it.
  for (const TerminalCharset charset :
       {TerminalCharset::KOI8_R, TerminalCharset::CP1251, TerminalCharset::ISO_8859_5, TerminalCharset::CP866}) {
    for (int b = 0; b < 256; ++b) {
      const auto byte = static_cast<unsigned char>(b);
      const char32_t character = terminalCodePoint(byte, charset);
      // Skips CP1251 byte 0x98, which has no character: its 0 would come back as byte 0. Byte 0
      // itself is skipped too.
      if (character != 0) {
        EXPECT_EQ(static_cast<unsigned char>(terminalByte(character, charset)), byte) << b;
      }
      // The prebuilt table and the direct search must give the same byte, '?' included. Taking the
      // first byte is enough, as these sets give exactly one.
      const std::string fromCp866 = cp866ToTerminal(std::string(1, static_cast<char>(byte)), charset);
      EXPECT_EQ(terminalByte(cp866ToCodePoint(byte), charset), fromCp866[0]) << b;
    }
  }
  // CP866 lacks this character too, so the loop never asks KOI8-R for it.
  EXPECT_EQ(terminalByte(U'\u20AC', TerminalCharset::KOI8_R), '?');  // the euro sign
}

}  // namespace
}  // namespace chipplan
