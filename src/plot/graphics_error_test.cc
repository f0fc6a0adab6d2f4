#include <gtest/gtest.h>

#include "plot/graphics_error.h"

namespace chipplan {
namespace {

TEST(GraphicsErrorMessage, ExplainsEveryStatus) {
  const struct {
    std::int16_t status;
    const char* message;
  } cases[] = {
      {0, "No error"},
      {-1, "Graphics error (-1)"},
      {-2, "Graphics hardware not detected"},
      {-3, "Device driver file not found (D.DRV)"},
      {-4, "Invalid device driver file (D.DRV)"},
      {-5, "Not enough memory to load driver"},
      {-6, "Out of memory in scan fill"},
      {-7, "Out of memory in flood fill"},
      {-8, "Font file not found (F.FNT)"},
      {-9, "Not enough memory to load font"},
      {-10, "Invalid graphics mode for selected driver"},
      {-11, "Graphics error"},
      {-12, "Graphics I/O error"},
      {-13, "Invalid font file (F.FNT)"},
      {-14, "Invalid font number"},
      {-15, "Graphics error (-15)"},
      {-16, "Graphics error (-16)"},
      {-17, "Graphics error (-17)"},
      {-18, "Invalid version"},
      {-19, "Graphics error (-19)"},
      {-32768, "Graphics error (-32768)"},
      {5, "Graphics error (5)"},
      {32767, "Graphics error (32767)"},
  };
  for (const auto& c : cases) EXPECT_EQ(graphicsErrorMessage(c.status, "D.DRV", "F.FNT"), c.message) << c.status;
}

}  // namespace
}  // namespace chipplan
