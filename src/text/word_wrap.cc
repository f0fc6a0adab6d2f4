/*
 * Splits text at its line ends and wraps each line on its own, so existing breaks stay where they
 * are.
 */
#include "text/word_wrap.h"

namespace chipplan {

namespace {

void appendWrapped(std::string& out, std::string_view line, std::size_t width) {
  while (line.size() > width) {
    // The search includes index width itself, so a blank right after a full line counts: "one two
    // three" at width 7 cuts at 7.
    std::size_t cut = line.rfind(' ', width);
    // A blank at 0 is refused, as cutting there would put out an empty line.
    const bool atBlank = cut != std::string_view::npos && cut > 0;
    if (!atBlank) cut = width;
    out += line.substr(0, cut);
    out += '\n';
    line.remove_prefix(atBlank ? cut + 1 : cut);
  }
  out += line;
}

}  // namespace

std::string wrappedAtWords(std::string_view text, std::size_t width) {
  if (width == 0) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / width + 1);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    appendWrapped(out, text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), width);
    if (end == std::string_view::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace chipplan
