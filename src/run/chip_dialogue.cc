/*
 * Fills a job from the operator's answers: the chip count, the base hole, four values for each
 * chip, then a review that repeats until the operator reports no error. A chip's value is stored
 * in the job before its range is checked, so a rejected one stays there until the next answer
 * replaces it. Finishing a request drops the rest of its line, so surplus text does not answer the
 * next prompt.
 */
#include "run/chip_dialogue.h"

#include <string>

#include "text/cp866.h"
#include "text/number_format.h"

namespace chipplan {

namespace {

constexpr std::string_view COUNT_PROMPT = "Введите количество микросхем : "_cp866;
// The Х before " Y" is Cyrillic, the Y Latin.
constexpr std::string_view BASE_HOLE_PROMPT = "Введите координаты базового отверстия Х Y : "_cp866;
constexpr std::string_view CHIP_PROMPT = "Введите координаты микросхемы No"_cp866;
constexpr std::string_view X_PROMPT_END = " по оси X : "_cp866;
constexpr std::string_view Y_PROMPT_END = " по оси Y : "_cp866;
constexpr std::string_view CODE_PROMPT = "Введите кодирование типа ИМС в кодовой планке касеты [0...999] : "_cp866;
constexpr std::string_view KEY_PROMPT = "Микросхема расположена ключом вверх (0) или ключом вниз (1)? "_cp866;
constexpr std::string_view TABLE_TITLE = "           Параметры установки микросхем"_cp866;
constexpr std::string_view TABLE_HEADER = "номер м/с    по X   по Y  код ИМС  угол установки"_cp866;
constexpr std::string_view KEY_DOWN_COLUMN = "       ключ вниз"_cp866;
constexpr std::string_view KEY_UP_COLUMN = "       ключ вверх"_cp866;
constexpr std::string_view ERROR_QUESTION = "Есть ли ошибка в координатах микросхем? (0-нет, 1-да)"_cp866;
constexpr std::string_view CORRECTION_PROMPT = "Введите номер микросхемы с ошибочными параметрами :"_cp866;

constexpr double MAX_COORDINATE = 250;
constexpr double MAX_TYPE_CODE = 999;

// Both ends count as inside: 0 and 250 are accepted as coordinates, and 999 as a type code.
bool outside(double value, double low, double high) { return value < low || value > high; }

// A one-item request whose value is stored (and its target checked) before
// the rest of the line is dropped.
template <typename Store>
void askReal(ConsoleReader& reader, Store store) {
  NumericRequest request(reader);
  store(request.realItem());
  request.finish();
}

Int16 askInt(ConsoleReader& reader) {
  NumericRequest request(reader);
  const Int16 value = request.intItem();
  request.finish();
  return value;
}

// Asks for x, y, type code and key flag in that order. A rejected answer repeats only its own
// question: after 251 for x the x prompt comes again, and y is not asked until x fits.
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
    // The flag is read as a real number, so 0.5 gets this far and is turned away by the loop
    // condition.
    askReal(reader, [&](double v) { job.setups[k].keyFlag = v; });
  } while (job.setups[k].keyFlag != 0 && job.setups[k].keyFlag != 1);
}

// The table and the question after it go out in one write, before the wait
// for the answer: every console write costs system calls.
void reviewTable(const PlacementJob& job, Console& out) {
  std::string table("\n");
  table += TABLE_TITLE;
  table += "\n\n";
  table += TABLE_HEADER;
  table += '\n';
  for (Int16 k = 1; k <= job.chipCount; ++k) {
    table += "   ";
    table += formatInt(k, 2);
    table += "      ";
    table += formatReal(job.sites[k].x, 4, 0);
    table += "     ";
    table += formatReal(job.sites[k].y, 4, 0);
    table += "   ";
    table += formatReal(job.setups[k].typeCode, 4, 0);
    // enterChip lets only 0 and 1 through, so testing for 1 here agrees with buildTableProgram,
    // which tests for 0.
    table += job.setups[k].keyFlag == 1 ? KEY_DOWN_COLUMN : KEY_UP_COLUMN;
    table += '\n';
  }
  table += '\n';
  table += ERROR_QUESTION;
  out.write(table);
}

void correctChip(PlacementJob& job, ConsoleReader& reader) {
  reader.console().write(CORRECTION_PROMPT);
  // The chip number is read before enterChip starts, since it picks the slot to overwrite; the
  // chip's four values are then asked again.
  enterChip(job, reader, askInt(reader));
}

}  // namespace

void chipDialogue(PlacementJob& job, ConsoleReader& reader) {
  Console& out = reader.console();
  out.write(COUNT_PROMPT);
  job.chipCount = askInt(reader);

  out.write(BASE_HOLE_PROMPT);
  {
    // One request covers both numbers, so X and Y can share a line and only what follows Y is
    // dropped.
    NumericRequest request(reader);
    job.sites[0].x = request.realItem();
    job.sites[0].y = request.realItem();
    request.finish();
  }

  for (Int16 k = 1; k <= job.chipCount; ++k) enterChip(job, reader, k);

  for (;;) {
    reviewTable(job, out);
    // Whatever number is not 0 counts as a yes and leads to a correction, after which the table is
    // shown again.
    if (askInt(reader) == 0) return;
    correctChip(job, reader);
  }
}

}  // namespace chipplan
