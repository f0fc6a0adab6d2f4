// What the chip dialogue writes, as CP866 bytes. None of the prompts ends
// the line: the answer is typed on the same line.
#pragma once

#include <string_view>

#include "text/cp866.h"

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
inline constexpr std::string_view TABLE_TITLE = "           Параметры установки микросхем"_cp866;
inline constexpr std::string_view TABLE_HEADER = "номер м/с    по X   по Y  код ИМС  угол установки"_cp866;
inline constexpr std::string_view KEY_DOWN_COLUMN = "       ключ вниз"_cp866;
inline constexpr std::string_view KEY_UP_COLUMN = "       ключ вверх"_cp866;
inline constexpr std::string_view ERROR_QUESTION = "Есть ли ошибка в координатах микросхем? (0-нет, 1-да)"_cp866;
inline constexpr std::string_view CORRECTION_PROMPT = "Введите номер микросхемы с ошибочными параметрами :"_cp866;

// Only on a terminal, each a line of its own before a question is asked
// again: why the answer was not taken.
inline constexpr std::string_view INVALID_NUMBER_LINE = "Неверное число. Повторите ввод."_cp866;
inline constexpr std::string_view CHIP_COUNT_VALUES = "Допустимые значения: от 0 до 30."_cp866;
inline constexpr std::string_view BASE_HOLE_VALUES = "Допустимые значения: от -30000 до 30000."_cp866;
inline constexpr std::string_view COORDINATE_VALUES = "Допустимые значения: от 0 до 250."_cp866;
inline constexpr std::string_view TYPE_CODE_VALUES = "Допустимые значения: от 0 до 999."_cp866;
inline constexpr std::string_view ZERO_OR_ONE_VALUES = "Допустимые значения: 0 или 1."_cp866;
// Followed by the chip count and ".".
inline constexpr std::string_view CHIP_NUMBER_VALUES_START = "Допустимые значения: от 0 до "_cp866;

}  // namespace chipplan
