// The bitmap snapshot: the last stage, which encodes the surface as qorv.bmp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ports/graphics_screen.h"
#include "ports/output_file.h"

namespace chipplan {

inline constexpr std::string_view SNAPSHOT_FILE_NAME = "qorv.bmp";

// File header, information header and the black-and-white palette of a
// 640 by 480 bitmap at one bit per pixel, bottom row first.
inline constexpr std::array<std::uint8_t, 62> SNAPSHOT_HEADER = {
    0x42, 0x4D, 0x3E, 0x96, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3E, 0x00, 0x00, 0x00,  // file header
    0x28, 0x00, 0x00, 0x00, 0x80, 0x02, 0x00, 0x00, 0xE0, 0x01, 0x00, 0x00,              // 40, 640, 480
    0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x96, 0x00, 0x00,              // 1 plane, 1 bit
    0xC4, 0x0E, 0x00, 0x00, 0xC4, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // palette 0: black, for drawn pixels
    0xFF, 0xFF, 0xFF, 0x00,              // palette 1: white, for the background
};

// The header, then 80 bytes for each of the 480 rows.
inline constexpr std::size_t SNAPSHOT_SIZE =
    SNAPSHOT_HEADER.size() + GraphicsScreen::WIDTH / 8 * GraphicsScreen::HEIGHT;
static_assert(SNAPSHOT_SIZE == 38462);
static_assert(SNAPSHOT_HEADER[2] + (SNAPSHOT_HEADER[3] << 8) + (SNAPSHOT_HEADER[4] << 16) +
                      (SNAPSHOT_HEADER[5] << 24) ==
                  SNAPSHOT_SIZE,
              "the header's size field names the file's size");

// Encodes the whole surface as a bitmap into the file named fileName and
// closes it; the file's own stops (a full disk, a short write) come from
// the port.
void writeSnapshot(GraphicsScreen& screen, OutputFile& file, std::string_view fileName = SNAPSHOT_FILE_NAME);

}  // namespace chipplan
