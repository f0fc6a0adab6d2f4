#include "jobfile/line_fields.h"

namespace chipplan {

namespace {

bool isBlankChar(char c) { return c == ' ' || c == '\t'; }

char separatorChar(Separator separator) {
  switch (separator) {
    case Separator::COMMA: return ',';
    case Separator::SEMICOLON: return ';';
    case Separator::TAB: return '\t';
    case Separator::BLANKS: break;
  }
  return ' ';
}

}  // namespace

Separator separatorOf(std::string_view header) {
  bool quoted = false, semicolon = false, comma = false;
  for (const char c : header) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\t') return Separator::TAB;
    semicolon = semicolon || c == ';';
    comma = comma || c == ',';
  }
  if (semicolon) return Separator::SEMICOLON;
  return comma ? Separator::COMMA : Separator::BLANKS;
}

bool splitFields(std::string_view line, Separator separator, std::vector<std::string>& fields) {
  fields.clear();
  const char split = separatorChar(separator);
  const bool blanks = separator == Separator::BLANKS;
  // Blanks around a field go, except a tab that separates.
  const auto skipBlanks = [&](std::size_t i) {
    while (i < line.size() && isBlankChar(line[i]) && (blanks || line[i] != split)) ++i;
    return i;
  };
  std::size_t i = skipBlanks(0);
  if (blanks && i == line.size()) return true;
  for (;;) {
    std::string field;
    bool wasQuoted = false;
    std::size_t trimmed = 0;  // the field's length without trailing blanks
    while (i < line.size() && !(blanks ? isBlankChar(line[i]) : line[i] == split)) {
      if (line[i] == '"' && !wasQuoted && field.empty()) {
        wasQuoted = true;
        for (++i;; ++i) {
          if (i == line.size()) return false;
          if (line[i] != '"') {
            field += line[i];
          } else if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            ++i;
          } else {
            ++i;
            break;
          }
        }
        trimmed = field.size();
        continue;
      }
      field += line[i];
      if (!isBlankChar(line[i])) trimmed = field.size();
      ++i;
    }
    field.resize(trimmed);
    fields.push_back(std::move(field));
    if (i == line.size()) return true;
    if (blanks) {
      i = skipBlanks(i);
      if (i == line.size()) return true;
    } else {
      i = skipBlanks(i + 1);
    }
  }
}

std::string_view lineContent(std::string_view line, long number) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
  return line;
}

bool isBlank(std::string_view line) {
  for (const char c : line)
    if (!isBlankChar(c)) return false;
  return true;
}

bool isComment(std::string_view line) {
  for (const char c : line)
    if (!isBlankChar(c)) return c == '#';
  return false;
}

}  // namespace chipplan
