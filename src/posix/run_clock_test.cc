#include "posix/run_clock.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace chipplan {
namespace {

// Sets SOURCE_DATE_EPOCH, or unsets it, for one test.
class SourceDateEpoch {
 public:
  explicit SourceDateEpoch(const char* value) {
    if (const char* old = getenv(NAME)) saved_ = old;
    if (value != nullptr)
      setenv(NAME, value, 1);
    else
      unsetenv(NAME);
  }
  ~SourceDateEpoch() {
    if (saved_)
      setenv(NAME, saved_->c_str(), 1);
    else
      unsetenv(NAME);
  }

 private:
  static constexpr const char* NAME = "SOURCE_DATE_EPOCH";
  std::optional<std::string> saved_;
};

std::int64_t clockNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

TEST(RunTime, SourceDateEpochFixesTheMoment) {
  const SourceDateEpoch fixed("1766670000");
  EXPECT_EQ(runTime(), 1766670000);
}

TEST(RunTime, WithoutSourceDateEpochTheClockTells) {
  const SourceDateEpoch unset(nullptr);
  const std::int64_t before = clockNow();
  const std::optional<std::int64_t> time = runTime();
  ASSERT_TRUE(time);
  EXPECT_GE(*time, before);
  EXPECT_LE(*time, clockNow());
}

TEST(RunTime, ASourceDateEpochThatIsNoCountOfSecondsIsRefused) {
  for (const char* value : {"", "-5", "+5", "12x", " 12", "1.5", "99999999999999999999"}) {
    const SourceDateEpoch wrong(value);
    EXPECT_EQ(runTime(), std::nullopt) << '"' << value << '"';
  }
}

}  // namespace
}  // namespace chipplan
