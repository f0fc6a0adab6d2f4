// An in-memory console: scripted input bytes in, everything written kept.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "job/fatal_stop.h"
#include "ports/console.h"

namespace chipplan::support {

class FakeConsole : public Console {
 public:
  explicit FakeConsole(std::string input = {}) : input_(std::move(input)) {}

  void write(std::string_view text) override { output_ += text; }
  void clearScreen() override { output_ += CLEAR_MARK; }
  int readByte() override;
  bool isInteractive() const override { return interactive_; }
  void startNextLineWith(std::string_view text) override { lineStarts_.emplace_back(text); }
  WindowSize windowSize() const override { return windowSize_; }
  // As if a person typed the input at a terminal.
  void setInteractive(bool interactive) { interactive_ = interactive; }
  // As if the output showed in a window of this size.
  void setWindowSize(WindowSize size) { windowSize_ = size; }

  // Written bytes as UTF-8, for readable expectations.
  std::string outputUtf8() const;
  const std::string& output() const { return output_; }
  // What each line was offered to start with, in order.
  const std::vector<std::string>& lineStarts() const { return lineStarts_; }
  // Whether a read has found the end of the input.
  bool inputEnded() const { return inputEnded_; }
  // Input bytes not yet read.
  std::string_view unread() const { return std::string_view(input_).substr(position_); }

  static constexpr std::string_view CLEAR_MARK = "<clear>";

 private:
  std::string input_;
  std::size_t position_ = 0;
  std::string output_;
  bool interactive_ = false;
  WindowSize windowSize_{};
  std::vector<std::string> lineStarts_;
  bool inputEnded_ = false;
};

// The stop that `action` raises, or one of code 0 when it returns.
FatalStop stopOf(const std::function<void()>& action);
// The run-time error code that `action` stops with, or 0 when it returns.
int stopCodeOf(const std::function<void()>& action);

}  // namespace chipplan::support
