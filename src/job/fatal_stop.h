// The one way a run ends early. A failed check raises a FatalStop carrying
// the run-time error code; only the run driver turns it into the message line
// and the exit code, so the core can run many jobs in one process.
#pragma once

#include <string>
#include <utility>

namespace chipplan {

inline constexpr int RANGE_ERROR = 201;
inline constexpr int INVALID_NUMBER = 106;
inline constexpr int ARITHMETIC_OVERFLOW = 215;
inline constexpr int INVALID_FLOAT_OPERATION = 207;
inline constexpr int REAL_OVERFLOW = 205;
inline constexpr int SHORT_WRITE = 101;
// The job's own data was cut short: the input ended before an answer.
inline constexpr int READ_PAST_END = 100;

// Memory ran out: a request of the C++ library could not be granted.
inline constexpr int OUT_OF_MEMORY = 203;
// Something the program never meant to throw reached the driver: a fault of
// the program itself.
inline constexpr int INTERNAL_ERROR = 217;
// --strict refused a program that has warnings.
inline constexpr int PROGRAM_WARNED = 65;

// Exit code after the operator's interrupt key.
inline constexpr int INTERRUPT_EXIT_CODE = 255;

// The program's own codes above and the system's error numbers share the
// exit code's range (100 is also ENETDOWN), so a stop says which it is.
enum class StopKind {
  PROGRAM,
  // The error number of an operation of the system that failed.
  SYSTEM,
};

struct FatalStop {
  StopKind kind;
  // The exit code.
  int code;
  // What failed, in plain English, for the stop's line on standard error,
  // such as "qorv.bmp: No space left on device"; when empty, the driver
  // says it from the stage and the code.
  std::string reason = {};
};

// The operator pressed the interrupt key; the console has already shown it.
struct Interrupted {};

[[noreturn]] inline void fatalStop(int code) { throw FatalStop{StopKind::PROGRAM, code}; }
[[noreturn]] inline void fatalStop(int code, std::string reason) {
  throw FatalStop{StopKind::PROGRAM, code, std::move(reason)};
}
[[noreturn]] inline void systemStop(int error) { throw FatalStop{StopKind::SYSTEM, error}; }
[[noreturn]] inline void systemStop(int error, std::string reason) {
  throw FatalStop{StopKind::SYSTEM, error, std::move(reason)};
}

}  // namespace chipplan
