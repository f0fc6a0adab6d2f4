/*
 * Cuts the lines of a job file into fields or tokens and tells comments and blank lines apart. The
 * separator that separatorOf picks from a header is what splitFields takes for cutting lines. Both
 * splitters refill the caller's vector, so its former content is lost.
 */
#include "jobfile/line_fields.h"

#include <cctype>

namespace chipplan {

namespace {

bool isBlankChar(char c) { return c == ' ' || c == '\t'; }

char separatorChar(Separator separator) {
  switch (separator) {
    case Separator::COMMA: return ',';
    case Separator::SEMICOLON: return ';';
    case Separator::TAB: return '\t';
    case Separator::BANG: return '!';
    case Separator::BLANKS: break;
  }
  return ' ';
}

}  // namespace

// A tab outside quotes decides at once; otherwise "!" wins over ";" and ";" over ",", wherever
// they stand, so "Ref;X,mm" is split at semicolons. A doubled quote flips the state twice and
// changes nothing.
Separator separatorOf(std::string_view header) {
  bool quoted = false, bang = false, semicolon = false, comma = false;
  for (const char c : header) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\t') return Separator::TAB;
    bang = bang || c == '!';
    semicolon = semicolon || c == ';';
    comma = comma || c == ',';
  }
  if (bang) return Separator::BANG;
  if (semicolon) return Separator::SEMICOLON;
  return comma ? Separator::COMMA : Separator::BLANKS;
}

// Returns false when a quote is left open, with the text so far kept as the last field. With
// commas, the line U1, "a ""b""" , gives U1, then a "b", then an empty field.
bool splitFields(std::string_view line, Separator separator, std::vector<std::string>& fields) {
  // The strings of the last line are reused: a file is split line by line,
  // and most fields fit the room they had.
  std::size_t count = 0;
  const auto nextField = [&]() -> std::string& {
    if (count == fields.size()) fields.emplace_back();
    std::string& field = fields[count++];
    field.clear();
    return field;
  };
  const char split = separatorChar(separator);
  const bool blanks = separator == Separator::BLANKS;
  const auto ends = [&](char c) { return blanks ? isBlankChar(c) : c == split; };
  // Blanks around a field go, except a tab that separates.
  const auto skipBlanks = [&](std::size_t i) {
    while (i < line.size() && isBlankChar(line[i]) && (blanks || line[i] != split)) ++i;
    return i;
  };
  std::size_t i = skipBlanks(0);
  bool closed = true;
  // A blank line has no fields when blanks separate, but one empty field with another separator.
  if (!(blanks && i == line.size())) {
    for (;;) {
      std::string& field = nextField();
      if (i < line.size() && line[i] == '"') {
        closed = false;
        for (++i; i < line.size(); ++i) {
          if (line[i] != '"') {
            field += line[i];
          } else if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            ++i;
          } else {
            closed = true;
            ++i;
            break;
          }
        }
        if (!closed) break;
      }
      // Unquoted text, or what follows a closing quote, up to the separator.
      const std::size_t start = i;
      while (i < line.size() && !ends(line[i])) ++i;
      std::size_t end = i;
      while (end > start && isBlankChar(line[end - 1])) --end;
      field.append(line.substr(start, end - start));
      if (i == line.size()) break;
      i = skipBlanks(blanks ? i : i + 1);
      // Trailing blanks must not open one more empty field, as a trailing comma does.
      if (blanks && i == line.size()) break;
    }
  }
  // Drops strings left over from a longer line before.
  fields.resize(count);
  return closed;
}

// Tokens are offsets with the end excluded: " U1  5" gives 1 to 3 and 5 to 6. Quotes have no
// meaning here.
void blankTokens(std::string_view line, std::vector<Token>& tokens) {
  tokens.clear();
  for (std::size_t i = 0; i < line.size();) {
    if (isBlankChar(line[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < line.size() && !isBlankChar(line[i])) ++i;
    tokens.push_back({start, i});
  }
}

// Makes "Ref-Des" and "ref_des" both "refdes". The cast is needed because tolower is undefined for
// negative char values.
std::string comparedName(std::string_view text) {
  std::string name;
  for (const char c : text)
    if (c != ' ' && c != '\t' && c != '-' && c != '_')
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::string_view lineContent(std::string_view line, long number) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
  return line;
}

// Four digits at most keep n within 9999, so it cannot overflow; signs and blanks are refused.
std::optional<int> shortDecimal(std::string_view text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  int n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool isBlank(std::string_view line) {
  for (const char c : line)
    if (!isBlankChar(c)) return false;
  return true;
}

namespace {

bool startsWithMark(std::string_view line, char mark) {
  for (const char c : line)
    if (!isBlankChar(c)) return c == mark;
  return false;
}

}  // namespace

bool isComment(std::string_view line) { return startsWithMark(line, '#'); }

bool isStarComment(std::string_view line) { return startsWithMark(line, '*'); }

}  // namespace chipplan
