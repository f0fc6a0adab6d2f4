// What the job's sheet and a whole board's sheet share: the page around
// the body, the style of the page and of the drawing, and the drawing's
// section.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sheet/board_drawing.h"

namespace chipplan {

// A self-contained page that loads nothing, its style the shared one and
// then `style`.
std::string sheetPage(std::string_view title, std::string_view style, std::string_view body);

// The heading and the facts of the run: "Запуск <time> · chipplan VERSION"
// and the further facts given, each after " · ", already HTML.
std::string sheetHeader(std::string_view heading, std::int64_t runTime, std::string_view version,
                        std::string_view furtherFacts);

// The drawing under its heading, and what it could not show.
std::string drawingSection(const BoardDrawing& board, std::string_view heading);

// A length or a share as the sheets print it: whole, or to `decimals` places.
std::string rounded(double v, int decimals = 0);

// The legend's lines for what both drawings mark alike.
inline constexpr char BASE_HOLE_LEGEND[] = "<li><span>⊕</span>база: базовое отверстие</li>\n";
inline constexpr char KEY_MARK_LEGEND[] =
    "<li><span class=\"sw-key\">●</span>метка ключа: вверху — ключ вверх, внизу — ключ вниз</li>\n";
inline constexpr char LEADER_LEGEND[] =
    "<li><span class=\"sw-other\">╱</span>выноска: подпись, отнесённая от своей метки</li>\n";
inline constexpr char BREAK_LEGEND[] = "<li><span>⫽</span>разрыв: точка за краем чертежа, рядом её координаты</li>\n";

}  // namespace chipplan
