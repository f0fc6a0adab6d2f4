/*
 * Replays scripted input byte by byte and turns a thrown FatalStop into a returned value.
 */
#include "support/fake_console.h"

#include "text/cp866.h"

namespace chipplan::support {

int FakeConsole::readByte() {
  if (position_ >= input_.size()) {
    inputEnded_ = true;
    return END_OF_INPUT;
  }
  // Without the cast, byte 0x82 could come back negative instead of 130.
  return static_cast<unsigned char>(input_[position_++]);
}

std::string FakeConsole::outputUtf8() const { return cp866ToUtf8(output_); }

FatalStop stopOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalStop& stop) {
    return stop;
  }
  // Through stopCodeOf(), a thrown stop of code 0 looks the same.
  return {StopKind::PROGRAM, 0};
}

int stopCodeOf(const std::function<void()>& action) { return stopOf(action).code; }

}  // namespace chipplan::support
