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

  // The colour numbers of a surface that a screen keeps in memory, in one of
  // two forms. While every pixel drawn has the same colour, a bit a pixel:
  // BIT_ROW_BYTES to a row, the leftmost pixel in the high bit, set for that
  // colour. From the first pixel of a second colour on, four bits a pixel (16
  // colours): NIBBLE_ROW_BYTES to a row, the left pixel of each byte in its
  // low four bits. Reading a pixel here is the surface's own read, inline,
  // with no call per pixel.
  class Pixels {
   public:
    static constexpr int BIT_ROW_BYTES = WIDTH / 8;
    static constexpr int NIBBLE_ROW_BYTES = WIDTH / 2;
    static constexpr std::size_t BITS_SIZE = std::size_t{BIT_ROW_BYTES} * HEIGHT;
    static constexpr std::size_t NIBBLES_SIZE = std::size_t{NIBBLE_ROW_BYTES} * HEIGHT;

    static std::size_t bitOffset(int x, int y) {
      return static_cast<std::size_t>(y) * BIT_ROW_BYTES + static_cast<std::size_t>(x) / 8;
    }
    static std::uint8_t bitMask(int x) { return static_cast<std::uint8_t>(0x80 >> x % 8); }
    static std::size_t nibbleOffset(int x, int y) {
      return static_cast<std::size_t>(y) * NIBBLE_ROW_BYTES + static_cast<std::size_t>(x) / 2;
    }
    static int nibbleShift(int x) { return x % 2 * 4; }

    // Rows read pixel by pixel from the left, at most WIDTH of them. Walking
    // the bytes in turn, rather than working out each pixel's place, lets the
    // compiler read a whole row with vector instructions. Always inline: a
    // sanitizer's checks would otherwise make next() a call for every pixel.
    class BitRow {
     public:
      BitRow(const std::uint8_t* bytes, std::uint8_t colour) : next_(bytes), colour_(colour) {}
      [[gnu::always_inline]] std::uint8_t next() {
        if (mask_ == 0) {
          bits_ = *next_++;
          mask_ = 0x80;
        }
        const bool set = (bits_ & mask_) != 0;
        mask_ = static_cast<std::uint8_t>(mask_ >> 1);
        return set ? colour_ : 0;
      }

     private:
      const std::uint8_t* next_;
      std::uint8_t colour_;
      std::uint8_t bits_ = 0;
      std::uint8_t mask_ = 0;
    };
    class NibbleRow {
     public:
      explicit NibbleRow(const std::uint8_t* bytes) : next_(bytes) {}
      [[gnu::always_inline]] std::uint8_t next() {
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

    static Pixels ofBits(const std::uint8_t* bits, std::uint8_t colour) { return {bits, colour, true}; }
    static Pixels ofNibbles(const std::uint8_t* nibbles) { return {nibbles, 0, false}; }

    // (x, y) must lie on the surface.
    std::uint8_t getPixel(std::int16_t x, std::int16_t y) const {
      if (oneColour_) return (bytes_[bitOffset(x, y)] & bitMask(x)) != 0 ? colour_ : 0;
      return static_cast<std::uint8_t>(bytes_[nibbleOffset(x, y)] >> nibbleShift(x) & 0x0F);
    }
    // Calls read(row) with a reader of row y, a BitRow or a NibbleRow.
    template <class Read>
    void readRow(std::int16_t y, Read read) const {
      if (oneColour_)
        read(BitRow(bytes_ + bitOffset(0, y), colour_));
      else
        read(NibbleRow(bytes_ + nibbleOffset(0, y)));
    }

   private:
    Pixels(const std::uint8_t* bytes, std::uint8_t colour, bool oneColour)
        : bytes_(bytes), colour_(colour), oneColour_(oneColour) {}

    const std::uint8_t* bytes_;
    std::uint8_t colour_;
    bool oneColour_;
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
