// The raster graphics facility the plot draws on and the snapshot reads
// back: a 640 by 480 surface of colour numbers, background 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace chipplan {

class GraphicsScreen {
 public:
  static constexpr int WIDTH = 640;
  static constexpr int HEIGHT = 480;

  // The colour numbers of a surface that a screen keeps in memory, four bits
  // to a pixel (16 colours): row y is the ROW_BYTES bytes from y * ROW_BYTES,
  // and each byte holds two pixels, the left one in its low four bits.
  // Reading a pixel here is the surface's own read, inline, with no call per
  // pixel.
  class Pixels {
   public:
    static constexpr int ROW_BYTES = WIDTH / 2;
    static constexpr std::size_t SIZE = std::size_t{ROW_BYTES} * HEIGHT;

    // One row read pixel by pixel from the left, at most WIDTH of them.
    // Walking the bytes in turn, rather than working out each pixel's place,
    // lets the compiler read a whole row with vector instructions.
    class Row {
     public:
      explicit Row(const std::uint8_t* bytes) : next_(bytes) {}

      std::uint8_t next() {
        const std::uint8_t pair = *next_;
        const auto pixel = static_cast<std::uint8_t>(high_ ? pair >> 4 : pair & 0x0F);
        if (high_) ++next_;
        high_ = !high_;
        return pixel;
      }

     private:
      const std::uint8_t* next_;
      bool high_ = false;
    };

    explicit Pixels(const std::uint8_t* bytes) : bytes_(bytes) {}

    static std::size_t offset(int x, int y) {
      return static_cast<std::size_t>(y) * ROW_BYTES + static_cast<std::size_t>(x) / 2;
    }
    static int shift(int x) { return x % 2 * 4; }

    // (x, y) must lie on the surface.
    std::uint8_t getPixel(std::int16_t x, std::int16_t y) const {
      return static_cast<std::uint8_t>(bytes_[offset(x, y)] >> shift(x) & 0x0F);
    }
    Row row(std::int16_t y) const { return Row(bytes_ + offset(0, y)); }

   private:
    const std::uint8_t* bytes_;
  };

  virtual ~GraphicsScreen() = default;

  // Enters graphics mode on the detected display; 0 on success, else a
  // negative status that errorMessage explains. The surface starts cleared,
  // drawing in maxColour().
  virtual std::int16_t open() = 0;
  virtual std::string errorMessage(std::int16_t status) const = 0;
  virtual std::int16_t maxY() const = 0;
  virtual int maxColour() const = 0;

  // Points outside the surface are not drawn and are no error.
  virtual void drawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) = 0;
  virtual void drawRectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) = 0;
  virtual void putPixel(std::int16_t x, std::int16_t y, int colour) = 0;
  virtual std::uint8_t getPixel(std::int16_t x, std::int16_t y) const = 0;
  // CP866 text, character k in the 8 by 8 cell at (x + 8k, y).
  virtual void drawText(std::int16_t x, std::int16_t y, std::string_view text) = 0;

  // Back to the text console.
  virtual void close() = 0;

  // Whether an operator can see the surface; an off-screen one cannot.
  virtual bool isShown() const { return false; }

  // Where the surface is kept in memory, for reading every pixel without a
  // call for each; nothing when the screen keeps none (not yet opened, or
  // drawn elsewhere).
  virtual std::optional<Pixels> pixels() const { return std::nullopt; }
};

}  // namespace chipplan
