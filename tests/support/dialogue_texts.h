// What the program writes to the operator, in UTF-8 for readable
// expectations (the program itself writes code page 866), and a job
// answered as the operator would.
#pragma once

#include <string>

#include "support/answer_script.h"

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
// Only on a terminal that draws its own lines: an answer typed with an
// arrow or another control key.
inline const std::string CONTROL_KEYS_LINE = "Клавиши управления в ответе не действуют. Повторите ввод.\n";
inline std::string acceptedValuesLine(const std::string& values) { return "Допустимые значения: " + values + ".\n"; }
// Only on a terminal, under the review table: what the program will get wrong.
inline const std::string NEGATIVE_Y_NOTE =
    "Внимание: координата Y базового отверстия отрицательна, стол не может туда переместиться.\n";
inline std::string chipLeftNote(int k) {
  return "Внимание: микросхема No" + std::to_string(k) +
         " левее базового отверстия: если она будет последней, строка возврата уведет стол от отверстия.\n";
}
inline std::string chipBelowNote(int k) {
  return "Внимание: микросхема No" + std::to_string(k) +
         " ниже базового отверстия: если она будет последней, строка возврата уведет стол от отверстия.\n";
}
inline std::string fractionalCodeNote(int k, const std::string& code, const std::string& field) {
  return "Внимание: код ИМС микросхемы No" + std::to_string(k) + " (" + code + ") не целый: в программу пойдет " +
         field + ".\n";
}
inline const std::string ROUTE_HEADING = "      Оптимизированный путь координатного стола\n";
// Drawn on the screen once the snapshot is saved.
inline const std::string SNAPSHOT_MESSAGE = "report saved to file qorv.bmp. Press Enter key to exit and enjoy... ;)";

// Every answer of a two-chip run but the final Enter: base hole (35, 16);
// chip 1 at (200, 10), code 12, key up; chip 2 at (40, 30), code 345, key
// down; no correction; Enter at the report.
inline const std::string TWO_CHIP_ANSWERS =
    AnswerScript(2, "35 16").chip(200, 10, 12, 0).chip(40, 30, 345, 1).noError().enter();

}  // namespace chipplan::support
