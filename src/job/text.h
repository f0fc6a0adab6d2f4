// A text of the job: 0 to 255 CP866 bytes in fixed storage. Appending past
// 255 keeps the first 255 characters.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace chipplan {

class Text {
 public:
  static constexpr std::size_t MAX_LENGTH = 255;

  constexpr Text() = default;
  constexpr Text(std::string_view s) { append(s); }
  template <std::size_t N>
  constexpr Text(const char (&s)[N]) : Text(std::string_view(s, N - 1)) {}

  constexpr Text& append(std::string_view s) {
    const std::size_t n = std::min(s.size(), MAX_LENGTH - length_);
    std::copy_n(s.begin(), n, bytes_.begin() + static_cast<std::ptrdiff_t>(length_));
    length_ += n;
    return *this;
  }
  constexpr Text& operator+=(std::string_view s) { return append(s); }

  // The stored characters, for changing them in place.
  constexpr std::span<char> chars() { return {bytes_.data(), length_}; }

  constexpr std::string_view view() const { return {bytes_.data(), length_}; }
  constexpr operator std::string_view() const { return view(); }
  constexpr std::size_t size() const { return length_; }
  constexpr bool empty() const { return length_ == 0; }

  friend constexpr bool operator==(const Text& a, const Text& b) { return a.view() == b.view(); }
  friend constexpr bool operator==(const Text& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<char, MAX_LENGTH> bytes_{};
  std::size_t length_ = 0;
};

}  // namespace chipplan
