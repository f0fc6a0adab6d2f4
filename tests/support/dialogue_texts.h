// What the program writes to the operator, in UTF-8 for readable
// expectations; the program itself writes code page 866.
#pragma once

#include <string>

namespace chipplan::support {

inline const std::string COUNT_PROMPT = "Введите количество микросхем : ";
inline const std::string BASE_PROMPT = "Введите координаты базового отверстия Х Y : ";
inline std::string xPrompt(int k) { return "Введите координаты микросхемы No" + std::to_string(k) + " по оси X : "; }
inline std::string yPrompt(int k) { return "Введите координаты микросхемы No" + std::to_string(k) + " по оси Y : "; }
inline const std::string CODE_PROMPT = "Введите кодирование типа ИМС в кодовой планке касеты [0...999] : ";
inline const std::string KEY_PROMPT = "Микросхема расположена ключом вверх (0) или ключом вниз (1)? ";
inline const std::string TABLE_TOP =
    "\n           Параметры установки микросхем\n\nномер м/с    по X   по Y  код ИМС  угол установки\n";
// The error question as it is asked again on a terminal; ERROR_QUESTION has
// the table's empty line before it.
inline const std::string REVIEW_QUESTION = "Есть ли ошибка в координатах микросхем? (0-нет, 1-да)";
inline const std::string ERROR_QUESTION = "\n" + REVIEW_QUESTION;
inline const std::string CORRECTION_PROMPT = "Введите номер микросхемы с ошибочными параметрами :";
// Only on a terminal, the line before a question is asked again.
inline const std::string INVALID_NUMBER_LINE = "Неверное число. Повторите ввод.\n";
inline std::string acceptedValuesLine(const std::string& values) { return "Допустимые значения: " + values + ".\n"; }
inline const std::string ROUTE_HEADING = "      Оптимизированный путь координатного стола\n";

}  // namespace chipplan::support
