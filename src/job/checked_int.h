// Whole-number arithmetic of the job: 16-bit signed unless 32-bit is asked
// for. Every result is checked; an overflow is a fatal stop, never a silent
// wrap that would move the table somewhere else.
#pragma once

#include <cstdint>

#include "job/fatal_stop.h"

namespace chipplan {

using Int16 = std::int16_t;
using Int32 = std::int32_t;

namespace detail {
template <typename T>
constexpr T checkedResult(std::int64_t value) {
  if (value < INT64_C(-1) * (std::int64_t{1} << (sizeof(T) * 8 - 1)) ||
      value > (std::int64_t{1} << (sizeof(T) * 8 - 1)) - 1)
    fatalStop(ARITHMETIC_OVERFLOW);
  return static_cast<T>(value);
}
}  // namespace detail

constexpr Int16 add16(Int16 a, Int16 b) { return detail::checkedResult<Int16>(std::int64_t{a} + b); }
constexpr Int16 sub16(Int16 a, Int16 b) { return detail::checkedResult<Int16>(std::int64_t{a} - b); }
constexpr Int16 mul16(Int16 a, Int16 b) { return detail::checkedResult<Int16>(std::int64_t{a} * b); }
constexpr Int32 add32(Int32 a, Int32 b) { return detail::checkedResult<Int32>(std::int64_t{a} + b); }
constexpr Int32 sub32(Int32 a, Int32 b) { return detail::checkedResult<Int32>(std::int64_t{a} - b); }

// Storing a wider whole number into an integer: outside its range is a
// range error, not an overflow.
constexpr Int16 narrowTo16(std::int64_t value) {
  if (value < INT16_MIN || value > INT16_MAX) fatalStop(RANGE_ERROR);
  return static_cast<Int16>(value);
}

// Truncation of a real toward zero; it must fit 32 bits.
inline Int32 truncateTo32(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) fatalStop(INVALID_FLOAT_OPERATION);
  return static_cast<Int32>(value);
}

}  // namespace chipplan
