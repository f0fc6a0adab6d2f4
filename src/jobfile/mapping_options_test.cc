/*
 * Checks how option texts become MappingOptions, which message a wrong value gives, and how panel
 * names and chip patterns are read. Most tests build their options through `with`, which sends
 * name and value pairs through setMappingOption in order, as separate options would arrive.
 * Refusals call setMappingOption directly, because there the returned text is what matters.
 */
#include "jobfile/mapping_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace chipplan {
namespace {

using ::testing::ElementsAre;

// Applies the settings in list order to fresh options and reports any refusal as a test failure.
// It uses EXPECT because the ASSERT macros return without a value and so cannot stand in a
// function that returns one; the remaining settings are still applied after a failure.
MappingOptions with(std::initializer_list<std::pair<const char*, const char*>> settings) {
  MappingOptions options;
  for (const auto& [name, value] : settings) {
    const auto error = setMappingOption(options, name, value);
    EXPECT_FALSE(error) << name << "=" << value << ": " << error.value_or("");
  }
  return options;
}

TEST(SetMappingOption, TakesEachOptionsValue) {
  const MappingOptions options = with({{"chips", "U*,IC?"},
                                       {"side", "bottom"},
                                       {"scale", "10"},
                                       {"base-at", "12.5,-3mil"},
                                       {"base-hole", "5,7.5"},
                                       {"rotate", "270"},
                                       {"bottom-x", "negated"},
                                       {"skip-unplaceable", ""}});
  EXPECT_THAT(options.chipPatterns, ElementsAre("U*", "IC?"));
  EXPECT_EQ(options.side, BoardSide::BOTTOM);
  EXPECT_EQ(options.scale, 10);
  ASSERT_TRUE(options.baseAt);
  EXPECT_EQ(options.baseAt->x.value, 12.5);
  // No suffix leaves the unit unset rather than assuming one, while the Y of the same point
  // carries its own mil: each coordinate has a separate unit.
  EXPECT_FALSE(options.baseAt->x.unit);
  EXPECT_EQ(options.baseAt->y.value, -3);
  EXPECT_EQ(options.baseAt->y.unit, LengthUnit::MIL);
  EXPECT_EQ(options.baseHole.x, 5);
  EXPECT_EQ(options.baseHole.y, 7.5);
  EXPECT_EQ(options.rotation, 270);
  EXPECT_TRUE(options.bottomXNegated);
  EXPECT_TRUE(options.skipUnplaceable);
  // The names are kept in the order of the settings, with "--" put in front, and an option whose
  // value is ignored is listed too.
  EXPECT_THAT(options.given, ElementsAre("--chips", "--side", "--scale", "--base-at", "--base-hole", "--rotate",
                                         "--bottom-x", "--skip-unplaceable"));
  // Needs options of its own, since the list above already has a base-at and the two exclude each
  // other.
  EXPECT_EQ(with({{"base-ref", "H1"}}).baseRef, "H1");
}

// Compares whole messages, so a change of wording in setMappingOption has to be made here as well.
// The cases include edges: a trailing comma leaves an empty pattern, a scale of 0 is not above 0,
// and 40x40 makes 1600 copies where 1000 are allowed.
TEST(SetMappingOption, RefusesAWrongValueWithWhatItTakes) {
  struct Case {
    const char* name;
    const char* value;
    const char* error;
  } const cases[] = {
      {"chips", "U*,", "invalid chip patterns 'U*,' (globs such as U*,IC? separated by commas)"},
      {"side", "left", "invalid side 'left' (top or bottom)"},
      {"scale", "0", "invalid scale '0' (table units per millimetre, a number above 0)"},
      {"scale", "10mm", "invalid scale '10mm' (table units per millimetre, a number above 0)"},
      {"base-at", "12", "invalid base position '12' (X,Y in the file's units, such as 12.5,30)"},
      {"base-hole", "1mm,2", "invalid base hole '1mm,2' (X,Y in table units, such as 10,10)"},
      // Numbers the dialogue would not read as the same real, which a saved
      // job could not give back.
      {"base-hole", "1e-300,5", "invalid base hole '1e-300,5' (X,Y in table units, such as 10,10)"},
      {"base-hole", "5,1e-39", "invalid base hole '5,1e-39' (X,Y in table units, such as 10,10)"},
      {"base-at", "5e-324,1", "invalid base position '5e-324,1' (X,Y in the file's units, such as 12.5,30)"},
      {"rotate", "45", "invalid rotation '45' (0, 90, 180 or 270)"},
      {"bottom-x", "mirrored", "invalid bottom X 'mirrored' (negated, for a file that wrote it so)"},
      {"repeat", "3", "invalid repeat '3' (NXxNY copies across and up, such as 3x2, 1000 in all at most)"},
      {"repeat", "0x2", "invalid repeat '0x2' (NXxNY copies across and up, such as 3x2, 1000 in all at most)"},
      {"repeat", "40x40", "invalid repeat '40x40' (NXxNY copies across and up, such as 3x2, 1000 in all at most)"},
      {"pitch", "60", "invalid pitch '60' (DX,DY in table units, such as 60,45)"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so that nothing an earlier one stored can change the outcome, as a
    // base-ref would for base-at.
    MappingOptions options;
    EXPECT_EQ(setMappingOption(options, c.name, c.value), c.error) << c.name;
  }
  MappingOptions options;
  ASSERT_FALSE(setMappingOption(options, "base-ref", "H1"));
  // The value itself is well formed; it is refused only because the base-ref before it was stored.
  EXPECT_EQ(setMappingOption(options, "base-at", "1,2"), "options '--base-ref' and '--base-at' exclude each other");
}

TEST(SetMappingOption, TakesARepeatWithItsPitchAndAPanelsNames) {
  const MappingOptions options = with({{"panel", ""}, {"repeat", "3x2"}, {"pitch", "60,45.5"}});
  EXPECT_TRUE(options.panel);
  EXPECT_EQ(options.repeat, std::pair(3, 2));
  ASSERT_TRUE(options.pitch);
  EXPECT_EQ(options.pitch->y, 45.5);
  EXPECT_FALSE(mappingOptionsError(options));
  // Each setting is accepted by itself, and only the check over all options finds the pitch
  // missing.
  EXPECT_EQ(mappingOptionsError(with({{"repeat", "2x1"}})),
            "options '--repeat' and '--pitch' go together: NXxNY copies, DX,DY apart");

  EXPECT_EQ(panelName("U1", 1), "U1");
  EXPECT_EQ(panelName("U1", 12), "U1@12");
  // Only a whole number from 2 after the last "@" names a copy.
  const std::pair<std::string_view, long> parts[] = {panelPart("H1@2"), panelPart("H1"),    panelPart("H1@"),
                                                     panelPart("@2"),   panelPart("H1@02"), panelPart("A@B@3")};
  EXPECT_EQ(parts[0], std::pair(std::string_view("H1"), 2L));
  EXPECT_EQ(parts[1], std::pair(std::string_view("H1"), 1L));
  // Nothing follows the "@", so the whole text stays the designator.
  EXPECT_EQ(parts[2], std::pair(std::string_view("H1@"), 1L));
  // An "@" at the very start would leave an empty designator, so the name is not split.
  EXPECT_EQ(parts[3], std::pair(std::string_view("@2"), 1L));
  EXPECT_EQ(parts[4], std::pair(std::string_view("H1@02"), 1L));
  EXPECT_EQ(parts[5], std::pair(std::string_view("A@B"), 3L));
}

// By default the letters before the first digit must be exactly U and a digit must follow: "U3A"
// passes because text after that digit is not looked at, while "XU1" has the letters XU.
TEST(IsChip, TakesClassLetterUByDefaultElseThePatterns) {
  const MappingOptions byDefault;
  for (const char* chip : {"U1", "U201", "U3A"}) EXPECT_TRUE(isChip(byDefault, chip)) << chip;
  for (const char* other : {"UART1", "USB1", "U", "R1", "IC1", "XU1", "u1"})
    EXPECT_FALSE(isChip(byDefault, other)) << other;
  // Given patterns replace the default rule: IC12 now counts, and U12 no longer does, as "?"
  // stands for one character and the glob must cover the whole designator.
  const MappingOptions patterns = with({{"chips", "IC*,U?"}});
  EXPECT_TRUE(isChip(patterns, "IC12"));
  EXPECT_TRUE(isChip(patterns, "U1"));
  EXPECT_FALSE(isChip(patterns, "U12"));
}

}  // namespace
}  // namespace chipplan
