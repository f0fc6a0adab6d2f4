// A file to read, held in memory: lines as the real adapter gives them.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "ports/input_file.h"

namespace chipplan::support {

class MemoryInputFile : public InputFile {
 public:
  MemoryInputFile() = default;
  MemoryInputFile(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}

  // Takes the name only: the text is the one given.
  void open(std::string_view name) override { name_ = name; }
  std::string_view name() const override { return name_; }
  bool readLine(std::string& line) override {
    if (next_ == text_.size()) return false;
    const std::size_t end = std::min(text_.find('\n', next_), text_.size());
    line = text_.substr(next_, std::min(end - next_, MAX_LINE_BYTES + 1));
    // A cut line is the last.
    next_ = end == text_.size() || line.size() > MAX_LINE_BYTES ? text_.size() : end + 1;
    return true;
  }

 private:
  std::string name_;
  std::string text_;
  std::size_t next_ = 0;
};

}  // namespace chipplan::support
