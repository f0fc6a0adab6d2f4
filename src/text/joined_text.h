// Literals laid end to end at compile time, so that a text which names
// something defined elsewhere (an option's name in another option's help)
// is built from that one definition.
#pragma once

#include <cstddef>
#include <string_view>

namespace chipplan {

template <std::size_t N>
struct JoinedText {
  char chars[N]{};
  std::size_t size = 0;

  constexpr void append(std::string_view piece) {
    for (const char c : piece) chars[size++] = c;
  }
  constexpr std::string_view view() const { return {chars, size}; }
  constexpr operator std::string_view() const { return view(); }
};

// Each piece is a string literal or a constant array of one.
template <std::size_t... N>
consteval auto joinedText(const char (&... pieces)[N]) {
  JoinedText<(N + ... + 0)> text;
  (text.append(std::string_view(pieces, N - 1)), ...);
  return text;
}

}  // namespace chipplan
