#include <gtest/gtest.h>

#include "plot/graphics_error.h"

namespace chipplan {
namespace {

// A fixed text, one of each text that names a file, and the number of a
// status without a text of its own: in a gap of the table, below and above it.
TEST(GraphicsErrorMessage, ExplainsAStatusByItsTextOrItsNumber) {
  const struct {
    std::int16_t status;
    const char* message;
  } cases[] = {
      {-2, "Graphics hardware not detected"},
      {-3, "Device driver file not found (D.DRV)"},
      {-5, "Not enough memory to load driver"},
      {-8, "Font file not found (F.FNT)"},
      {-15, "Graphics error (-15)"},
      {-19, "Graphics error (-19)"},
      {32767, "Graphics error (32767)"},
  };
  for (const auto& c : cases) EXPECT_EQ(graphicsErrorMessage(c.status, "D.DRV", "F.FNT"), c.message) << c.status;
}

}  // namespace
}  // namespace chipplan
