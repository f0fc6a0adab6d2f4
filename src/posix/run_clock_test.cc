/*
 * Checks runTime through the environment variable it reads. Each case sets or unsets the variable
 * before the call, because runTime reads it afresh every time.
 */
#include "posix/run_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/scoped_environment.h"

namespace chipplan {
namespace {

// SOURCE_DATE_EPOCH as a test sets it, or unset for a null value.
support::ScopedEnvironment sourceDateEpoch(const char* value) { return {"SOURCE_DATE_EPOCH", value}; }

std::int64_t clockNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

TEST(RunTime, SourceDateEpochFixesTheMoment) {
  const auto fixed = sourceDateEpoch("1766670000");
  EXPECT_EQ(runTime().seconds, 1766670000);
  EXPECT_EQ(runTime().error, "");
  // The largest count taken; one second more, 253402300800, is among the refused values below.
  const auto last = sourceDateEpoch("253402300799");
  EXPECT_EQ(runTime().seconds, 253402300799);
}

TEST(RunTime, WithoutSourceDateEpochTheClockTells) {
  const auto unset = sourceDateEpoch(nullptr);
  // Readings before and after bracket the call, so a second that turns over in between does no
  // harm.
  const std::int64_t before = clockNow();
  const RunTime time = runTime();
  EXPECT_EQ(time.error, "");
  EXPECT_GE(time.seconds, before);
  EXPECT_LE(time.seconds, clockNow());
}

TEST(RunTime, ASourceDateEpochThatIsNoCountOfSecondsIsRefused) {
  // "12x" parses as 12 but stops before the x; the twenty nines overflow 64 bits, which from_chars
  // reports as an error.
  for (const char* value : {"", "-5", "+5", "12x", " 12", "1.5", "253402300800", "99999999999999999999"}) {
    const auto wrong = sourceDateEpoch(value);
    EXPECT_EQ(runTime().error,
              "chipplan: SOURCE_DATE_EPOCH '" + std::string(value) + "' is not a count of seconds from 1970 to 9999");
  }
}

}  // namespace
}  // namespace chipplan
