// The character set a terminal shows the console's CP866 texts in. The
// tables are the program's own, so the bytes on the terminal do not depend
// on which conversion modules a system happens to have installed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace chipplan {

enum class TerminalCharset { UTF_8, KOI8_R, CP1251, ISO_8859_5, CP866 };

// The terminal's character set from its locale: the locale's name and the
// codeset it reports (empty when it cannot be loaded). The C and POSIX
// locales count as UTF-8, as a terminal today almost always is; a codeset
// that can show Cyrillic is taken as it is; anything else counts as UTF-8.
// Codeset names match whatever their case and punctuation ("koi8r",
// "ISO8859-5").
TerminalCharset terminalCharsetFor(std::string_view localeName, std::string_view codeset);

// The set named on the command line, "utf-8", "koi8-r", "cp1251",
// "iso-8859-5" or "cp866" in any case; nothing for another name.
std::optional<TerminalCharset> terminalCharsetNamed(std::string_view name);

// The character that `byte` stands for in a set of one byte a character
// (all but UTF-8), or 0 where it stands for none.
char32_t terminalCodePoint(unsigned char byte, TerminalCharset charset);
// The byte of `codePoint` in such a set, or '?' where the set lacks it.
char terminalByte(char32_t codePoint, TerminalCharset charset);

// CP866 text in the terminal's character set. A character the set lacks
// (box drawing outside KOI8-R, "№" in KOI8-R, ...) becomes '?'.
std::string cp866ToTerminal(std::string_view cp866, TerminalCharset charset);

}  // namespace chipplan
