// Words that the console, the plot and the job sheet all show, written once
// in UTF-8. The console's and the plot's code page 866 forms, padded or
// labelled as each prints them, are built from these at compile time
// (cp866Joined), and the sheet shows them as they stand.
#pragma once

namespace chipplan {

// The review table: its title, its columns and the key orientations.
inline constexpr char JOB_TABLE_TITLE[] = "Параметры установки микросхем";
inline constexpr char CHIP_NUMBER_COLUMN[] = "номер м/с";
inline constexpr char X_COLUMN[] = "по X";
inline constexpr char Y_COLUMN[] = "по Y";
inline constexpr char TYPE_CODE_COLUMN[] = "код ИМС";
inline constexpr char KEY_COLUMN[] = "угол установки";
inline constexpr char KEY_UP[] = "ключ вверх";
inline constexpr char KEY_DOWN[] = "ключ вниз";

// The route and its lengths.
inline constexpr char ROUTE_HEADING_WORDS[] = "Оптимизированный путь координатного стола";
inline constexpr char PLANNED_LENGTH[] = "Длина оптимизированного пути";
inline constexpr char ENTRY_ORDER_LENGTH[] = "Длина исходного пути";
inline constexpr char TABLE_TRAVEL_LENGTH[] = "Длина пути стола от базового отверстия и обратно";
inline constexpr char GREEDY_TABLE_TRAVEL_LENGTH[] = "Длина пути стола по жадному маршруту";

}  // namespace chipplan
