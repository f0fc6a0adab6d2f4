// An external program start that only tells the test which file it was,
// or, given no listener, is ignored.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ports/external_program.h"

namespace chipplan::support {

class RecordingPrograms : public ExternalProgram {
 public:
  RecordingPrograms() = default;
  explicit RecordingPrograms(std::function<void(const std::string&)> onStart) : onStart_(std::move(onStart)) {}
  void startExternalProgram(std::string_view fileName) override {
    if (onStart_) onStart_(std::string(fileName));
  }

 private:
  std::function<void(const std::string&)> onStart_;
};

}  // namespace chipplan::support
