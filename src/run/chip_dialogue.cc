#include "run/chip_dialogue.h"

#include "run/dialogue_texts.h"
#include "text/number_format.h"

namespace chipplan {

namespace {

constexpr double MAX_COORDINATE = 250;
constexpr double MAX_TYPE_CODE = 999;

bool outside(double value, double low, double high) { return value < low || value > high; }

// A one-item request whose value is stored (and its target checked) before
// the rest of the line is dropped.
template <typename Store>
void askReal(ConsoleReader& reader, Store store) {
  NumericRequest request(reader);
  store(request.realItem());
  request.finish();
}

Int16 askInt(ConsoleReader& reader, EndOfInput atEnd = EndOfInput::STOPS) {
  NumericRequest request(reader, atEnd);
  const Int16 value = request.intItem();
  request.finish();
  return value;
}

void enterChip(PlacementJob& job, ConsoleReader& reader, Int16 k) {
  Console& out = reader.console();
  // Each prompt goes out in one write: a rejected answer repeats it, and a
  // console write costs system calls.
  const Text number = formatInt(k, 0);
  Text xPrompt(CHIP_PROMPT);
  xPrompt += number;
  xPrompt += X_PROMPT_END;
  Text yPrompt(CHIP_PROMPT);
  yPrompt += number;
  yPrompt += Y_PROMPT_END;
  do {
    out.write(xPrompt);
    askReal(reader, [&](double v) { job.sites[k].x = v; });
  } while (outside(job.sites[k].x, 0, MAX_COORDINATE));
  do {
    out.write(yPrompt);
    askReal(reader, [&](double v) { job.sites[k].y = v; });
  } while (outside(job.sites[k].y, 0, MAX_COORDINATE));
  do {
    out.write(CODE_PROMPT);
    askReal(reader, [&](double v) { job.setups[k].typeCode = v; });
  } while (outside(job.setups[k].typeCode, 0, MAX_TYPE_CODE));
  do {
    out.write(KEY_PROMPT);
    askReal(reader, [&](double v) { job.setups[k].keyFlag = v; });
  } while (job.setups[k].keyFlag != 0 && job.setups[k].keyFlag != 1);
}

void reviewTable(const PlacementJob& job, Console& out) {
  out.write("\n");
  out.write(TABLE_TITLE);
  out.write("\n\n");
  out.write(TABLE_HEADER);
  out.write("\n");
  for (Int16 k = 1; k <= job.chipCount; ++k) {
    Text row("   ");
    row += formatInt(k, 2);
    row += "      ";
    row += formatReal(job.sites[k].x, 4, 0);
    row += "     ";
    row += formatReal(job.sites[k].y, 4, 0);
    row += "   ";
    row += formatReal(job.setups[k].typeCode, 4, 0);
    row += job.setups[k].keyFlag == 1 ? KEY_DOWN_COLUMN : KEY_UP_COLUMN;
    row += "\n";
    out.write(row);
  }
  out.write("\n");
}

void correctChip(PlacementJob& job, ConsoleReader& reader) {
  reader.console().write(CORRECTION_PROMPT);
  enterChip(job, reader, askInt(reader));
}

}  // namespace

void chipDialogue(PlacementJob& job, ConsoleReader& reader) {
  Console& out = reader.console();
  out.write(COUNT_PROMPT);
  job.chipCount = askInt(reader);

  out.write(BASE_HOLE_PROMPT);
  {
    NumericRequest request(reader);
    job.sites[0].x = request.realItem();
    job.sites[0].y = request.realItem();
    request.finish();
  }

  for (Int16 k = 1; k <= job.chipCount; ++k) enterChip(job, reader, k);

  for (;;) {
    reviewTable(job, out);
    out.write(ERROR_QUESTION);
    // A job file may end with the table: no error then.
    if (askInt(reader, EndOfInput::READS_AS_ZERO) == 0) return;
    correctChip(job, reader);
  }
}

}  // namespace chipplan
