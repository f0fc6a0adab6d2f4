// The fields of one line of a placement or job file, as spreadsheets and
// CAD tools write them: separated by commas, semicolons, tabs, "!" or
// blanks, each perhaps in double quotes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chipplan {

enum class Separator { COMMA, SEMICOLON, TAB, BANG, BLANKS };

// The separator a header line uses: a tab if it has one, else "!", else a
// semicolon, else a comma, else runs of blanks; quoted text does not count.
Separator separatorOf(std::string_view header);

// Semicolon and tab files come from locales that write 12,5 for 12.5.
constexpr bool usesDecimalComma(Separator separator) {
  return separator == Separator::SEMICOLON || separator == Separator::TAB;
}

// Splits `line` into `fields`, each without the blanks around it and its
// quotes ("" inside quotes stands for one "). False for a quote left open.
bool splitFields(std::string_view line, Separator separator, std::vector<std::string>& fields);

// A run of text between blanks, and where it starts and ends on its line.
struct Token {
  std::size_t start, end;
};
// The runs of text between blanks, as aligned columns are read.
void blankTokens(std::string_view line, std::vector<Token>& tokens);

// A name of a header or a value such as a side, as compared: in lower case,
// without blanks, hyphens and underscores ("Mid X", "mid-x" and "MIDX" are
// one name).
std::string comparedName(std::string_view text);

// Line `number` (from 1) of a file without a "\r" before its end and, on
// the first line, without the byte order mark that some tools write.
std::string_view lineContent(std::string_view line, long number);

// The number a text of one to four decimal digits writes, leading zeros
// and all; none for any other text.
std::optional<int> shortDecimal(std::string_view text);

// Whether the line holds nothing but blanks.
bool isBlank(std::string_view line);
// Whether the line's first character other than a blank is "#".
bool isComment(std::string_view line);
// Whether the line's first character other than a blank is "*", as some
// exporters mark their comments.
bool isStarComment(std::string_view line);

}  // namespace chipplan
