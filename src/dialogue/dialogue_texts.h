// What the chip dialogue writes, as CP866 bytes. None of the prompts ends
// the line: the answer is typed on the same line.
#pragma once

#include <string_view>

#include "job/table_limits.h"
#include "text/cp866.h"
#include "text/job_words.h"

namespace chipplan {

inline constexpr std::string_view COUNT_PROMPT = "Введите количество микросхем : "_cp866;
// The Х before " Y" is Cyrillic, the Y Latin.
inline constexpr std::string_view BASE_HOLE_PROMPT = "Введите координаты базового отверстия Х Y : "_cp866;
inline constexpr std::string_view CHIP_PROMPT = "Введите координаты микросхемы No"_cp866;
inline constexpr std::string_view X_PROMPT_END = " по оси X : "_cp866;
inline constexpr std::string_view Y_PROMPT_END = " по оси Y : "_cp866;
inline constexpr std::string_view CODE_PROMPT =
    "Введите кодирование типа ИМС в кодовой планке касеты [0...999] : "_cp866;
inline constexpr std::string_view KEY_PROMPT = "Микросхема расположена ключом вверх (0) или ключом вниз (1)? "_cp866;
inline constexpr auto TABLE_TITLE = cp866Joined("           ", JOB_TABLE_TITLE);
inline constexpr auto TABLE_HEADER =
    cp866Joined(CHIP_NUMBER_COLUMN, "    ", X_COLUMN, "   ", Y_COLUMN, "  ", TYPE_CODE_COLUMN, "  ", KEY_COLUMN);
inline constexpr auto KEY_DOWN_COLUMN = cp866Joined("       ", KEY_DOWN);
inline constexpr auto KEY_UP_COLUMN = cp866Joined("       ", KEY_UP);
inline constexpr std::string_view ERROR_QUESTION = "Есть ли ошибка в координатах микросхем? (0-нет, 1-да)"_cp866;
inline constexpr std::string_view CORRECTION_PROMPT = "Введите номер микросхемы с ошибочными параметрами :"_cp866;

// Only on a terminal, each a line of its own before a question is asked
// again: why the answer was not taken.
inline constexpr std::string_view INVALID_NUMBER_LINE = "Неверное число. Повторите ввод."_cp866;
inline constexpr auto CHIP_COUNT_VALUES = cp866Joined("Допустимые значения: от 0 до ", DecimalDigits(MAX_CHIPS), ".");
inline constexpr std::string_view BASE_HOLE_VALUES = "Допустимые значения: от -30000 до 30000."_cp866;
inline constexpr auto COORDINATE_VALUES = cp866Joined("Допустимые значения: от 0 до ", DecimalDigits(TABLE_RANGE), ".");
inline constexpr std::string_view TYPE_CODE_VALUES = "Допустимые значения: от 0 до 999."_cp866;
inline constexpr std::string_view ZERO_OR_ONE_VALUES = "Допустимые значения: 0 или 1."_cp866;
// Followed by the chip count and CHIP_NUMBER_VALUES_END.
inline constexpr std::string_view CHIP_NUMBER_VALUES_START = "Допустимые значения: от 0 до "_cp866;
inline constexpr std::string_view CHIP_NUMBER_VALUES_END = "; 0 - базовое отверстие."_cp866;

// Only on a terminal: chip number 0 of the review is the base hole, named so.
inline constexpr std::string_view BASE_HOLE_NAME = "базовое отверстие"_cp866;
inline constexpr std::string_view BASE_HOLE_X_PROMPT = "Введите координаты базового отверстия по оси X : "_cp866;
inline constexpr std::string_view BASE_HOLE_Y_PROMPT = "Введите координаты базового отверстия по оси Y : "_cp866;
// The base hole's Y, when the line held only its X.
inline constexpr std::string_view BASE_HOLE_SECOND_PROMPT = "Введите координату Y базового отверстия : "_cp866;
// "базовое отверстие: X 10, Y 10", for the base hole typed as "10,10".
inline constexpr std::string_view PAIR_X = ": X "_cp866;
inline constexpr std::string_view PAIR_Y = ", Y "_cp866;
// Followed by what the line held after the answer.
inline constexpr std::string_view REST_IGNORED_START = "Остаток строки не учтен: "_cp866;
// Under a review table too long for the window, laid out several chips to a row.
inline constexpr std::string_view COMPACT_KEY_UP = "вверх"_cp866;
inline constexpr std::string_view COMPACT_KEY_DOWN = "вниз"_cp866;

}  // namespace chipplan
