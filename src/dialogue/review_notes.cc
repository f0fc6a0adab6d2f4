/*
 * Gathers the warnings about a job's base hole and chips into one CP866 string, a line each, and
 * wraps it only at the end. The base hole in sites[0] is the reference: its own signs are checked
 * first, then each chip is compared with it. A single pass over the chips keeps the notes on one
 * chip together, in the order left, below, type code.
 */
#include "dialogue/review_notes.h"

#include <string>

#include "job/real.h"
#include "text/cp866.h"
#include "text/number_format.h"
#include "text/round_trip_text.h"
#include "text/word_wrap.h"

namespace chipplan {

namespace {

constexpr std::string_view NEGATIVE_X_NOTE =
    "Внимание: координата X базового отверстия отрицательна, стол не может туда переместиться."_cp866;
constexpr std::string_view NEGATIVE_Y_NOTE =
    "Внимание: координата Y базового отверстия отрицательна, стол не может туда переместиться."_cp866;
// Between them the chip number.
constexpr std::string_view CHIP_NOTE_START = "Внимание: микросхема No"_cp866;
constexpr std::string_view LEFT_NOTE_END =
    " левее базового отверстия: если она будет последней, строка возврата уведет стол от отверстия."_cp866;
constexpr std::string_view BELOW_NOTE_END =
    " ниже базового отверстия: если она будет последней, строка возврата уведет стол от отверстия."_cp866;

// Between them the chip number, then the code as typed and as the program
// line will hold it.
constexpr std::string_view CODE_NOTE_START = "Внимание: код ИМС микросхемы No"_cp866;
constexpr std::string_view CODE_NOTE_FRACTION = ") не целый: в программу пойдет "_cp866;

}  // namespace

std::string reviewNotes(const PlacementJob& job, std::size_t width) {
  const SitePoint base = job.sites[0];
  std::string notes;
  const auto note = [&](std::string_view text) {
    notes += text;
    notes += '\n';
  };
  if (base.x < 0) note(NEGATIVE_X_NOTE);
  if (base.y < 0) note(NEGATIVE_Y_NOTE);
  for (Int16 k = 1; k <= job.chipCount; ++k) {
    const SitePoint chip = job.sites[k];
    const Text number = formatInt(k, 0);
    // Both comparisons are strict and independent: with the base hole at 10,10, a chip at 8,10
    // gets only this note, one at 8,9 also the next, and one at 10,10 neither.
    if (chip.x < base.x) note(std::string(CHIP_NOTE_START) + std::string(number.view()) + std::string(LEFT_NOTE_END));
    if (chip.y < base.y) note(std::string(CHIP_NOTE_START) + std::string(number.view()) + std::string(BELOW_NOTE_END));
    const double code = job.setups[k].typeCode;
    // A code of 12.5 differs from its whole part and is noted; 12 is not.
    if (code != wholePart(code)) {
      const Text field = threeDigitField(code);
      note(std::string(CODE_NOTE_START) + std::string(number.view()) + " (" + roundTripText(code) +
           std::string(CODE_NOTE_FRACTION) + std::string(field.view()) + ".");
    }
  }
  return wrappedAtWords(notes, width);
}

}  // namespace chipplan
