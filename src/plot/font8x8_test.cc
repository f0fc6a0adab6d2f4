#include "plot/font8x8.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "text/cp866.h"

namespace chipplan {
namespace {

struct Glyph {
  std::array<std::uint8_t, 8> rows;
  bool operator==(const Glyph&) const = default;
};

// A failing comparison shows the glyphs as pictures.
void PrintTo(const Glyph& g, std::ostream* out) {
  for (const auto bits : g.rows) {
    *out << '\n';
    for (unsigned mask = 0x80; mask != 0; mask >>= 1) *out << ((bits & mask) ? '#' : '.');
  }
}

Glyph glyphOf(int code) {
  Glyph g{};
  for (int row = 0; row < 8; ++row)
    g.rows[static_cast<std::size_t>(row)] = fontRow(static_cast<unsigned char>(code), row);
  return g;
}

bool blank(const Glyph& g) {
  for (const auto bits : g.rows)
    if (bits != 0) return false;
  return true;
}

int inkCount(const Glyph& g) {
  int n = 0;
  for (const auto bits : g.rows)
    for (unsigned b = bits; b != 0; b >>= 1) n += static_cast<int>(b & 1u);
  return n;
}

std::string named(int code) {
  return cp866ToUtf8(std::string(1, static_cast<char>(code))) + " (" + std::to_string(code) + ")";
}

// Every letter and digit of the code page, Latin and Cyrillic.
std::vector<int> lettersAndDigits() {
  std::vector<int> codes;
  const auto add = [&](int from, int to) {
    for (int c = from; c <= to; ++c) codes.push_back(c);
  };
  add('0', '9');
  add('A', 'Z');
  add('a', 'z');
  add(0x80, 0xAF);  // А..Я, а..п
  add(0xE0, 0xF7);  // р..я, Ё ё Є є Ї ї Ў ў
  return codes;
}

TEST(Font8x8, InvisibleCharactersAreBlank) {
  for (const int code : {0x00, 0x20, 0xFF}) EXPECT_TRUE(blank(glyphOf(code))) << named(code);
  // Rows outside the cell are blank too, even in the full block.
  EXPECT_EQ(fontRow(0xDB, -1), 0);
  EXPECT_EQ(fontRow(0xDB, 8), 0);
}

// Texts are drawn in 8-pixel cells with no gap: the right column is the
// only space between neighbours.
TEST(Font8x8, LettersAndDigitsAreInkedAndLeaveTheRightColumnClear) {
  for (const int code : lettersAndDigits()) {
    const Glyph g = glyphOf(code);
    EXPECT_FALSE(blank(g)) << named(code);
    for (int row = 0; row < 8; ++row)
      EXPECT_EQ(g.rows[static_cast<std::size_t>(row)] & 1u, 0u) << named(code) << " row " << row;
  }
}

// The program mixes Latin and Cyrillic in one line (X+0080Y+0032SСУ2ПСПУС),
// so only letters that look alike in print may share a glyph.
TEST(Font8x8, LettersAndDigitsAreDistinctExceptPrintedLookAlikes) {
  const std::set<std::pair<int, int>> lookAlikes = {
      {'A', 0x80}, {'B', 0x82}, {'C', 0x91}, {'E', 0x85}, {'H', 0x8D}, {'K', 0x8A},
      {'M', 0x8C}, {'O', 0x8E}, {'P', 0x90}, {'T', 0x92}, {'X', 0x95}, {'a', 0xA0},
      {'c', 0xE1}, {'e', 0xA5}, {'o', 0xAE}, {'p', 0xE0}, {'x', 0xE5}, {'y', 0xE3},
  };
  const auto codes = lettersAndDigits();
  for (std::size_t i = 0; i < codes.size(); ++i)
    for (std::size_t j = i + 1; j < codes.size(); ++j) {
      if (lookAlikes.count({codes[i], codes[j]}) != 0) continue;
      EXPECT_NE(glyphOf(codes[i]), glyphOf(codes[j])) << named(codes[i]) << " vs " << named(codes[j]);
    }
}

// Where a box line leaves the cell: nowhere, a single line at column (or
// row) 3, or a double line at 2 and 4.
std::uint8_t edgeBits(int weight) { return weight == 0 ? 0x00 : weight == 1 ? 0x10 : 0x28; }

std::uint8_t column(const Glyph& g, int col) {
  unsigned bits = 0;
  for (const auto row : g.rows) bits = (bits << 1) | ((row >> (7 - col)) & 1u);
  return static_cast<std::uint8_t>(bits);
}

TEST(Font8x8, BoxLinesLeaveEveryCellEdgeAtTheSamePlace) {
  struct Box {
    int code;
    int up, down, left, right;
  };
  const Box boxes[] = {
      {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0}, {0xB7, 0, 2, 1, 0},
      {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0}, {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0},
      {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0}, {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1},
      {0xC2, 0, 1, 1, 1}, {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
      {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2}, {0xCB, 0, 2, 2, 2},
      {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2}, {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1},
      {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1}, {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2},
      {0xD6, 0, 2, 0, 1}, {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
  };
  for (const Box& box : boxes) {
    const Glyph g = glyphOf(box.code);
    EXPECT_EQ(g.rows[0], edgeBits(box.up)) << named(box.code) << " top";
    EXPECT_EQ(g.rows[7], edgeBits(box.down)) << named(box.code) << " bottom";
    EXPECT_EQ(column(g, 0), edgeBits(box.left)) << named(box.code) << " left";
    EXPECT_EQ(column(g, 7), edgeBits(box.right)) << named(box.code) << " right";
  }
}

TEST(Font8x8, BlocksFillTheirPartOfTheCellExactly) {
  struct Block {
    int code;
    Glyph rows;
  };
  const Block blocks[] = {
      {0xDB, {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}},  // full
      {0xDC, {{0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}}},  // lower half
      {0xDD, {{0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}}},  // left half
      {0xDE, {{0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}}},  // right half
      {0xDF, {{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}}},  // upper half
  };
  for (const Block& block : blocks) EXPECT_EQ(glyphOf(block.code), block.rows) << named(block.code);
}

TEST(Font8x8, ShadesDarkenFromLightToDark) {
  const int light = inkCount(glyphOf(0xB0));
  const int medium = inkCount(glyphOf(0xB1));
  const int dark = inkCount(glyphOf(0xB2));
  EXPECT_GT(light, 0);
  EXPECT_LT(light, medium);
  EXPECT_EQ(medium, 32);
  EXPECT_LT(medium, dark);
  EXPECT_LT(dark, 64);
}

}  // namespace
}  // namespace chipplan
