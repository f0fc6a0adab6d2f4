#include "sheet/sheet.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "job/table_limits.h"
#include "sheet/board_drawing.h"
#include "sheet/html_text.h"
#include "text/cp866.h"
#include "text/job_words.h"
#include "text/number_format.h"

namespace chipplan {

namespace {

// Colours keep WCAG AA contrast on white: 4.5:1 for text, 3:1 for lines.
constexpr std::string_view STYLE = R"(
:root{color:#1a1a1a;background:#fff;font-family:"DejaVu Sans",sans-serif}
body{margin:0 auto;padding:1rem;max-width:80rem;font-size:.95rem;line-height:1.35}
h1{font-size:1.35rem;margin:0}
h2{font-size:1.05rem;margin:.7rem 0 .3rem}
p{margin:.2rem 0}
.facts{color:#595959}
main{display:grid;grid-template-columns:minmax(0,3fr) minmax(0,2fr);gap:0 1.5rem;align-items:start}
.tables{grid-column:1/-1;display:flex;flex-wrap:wrap;gap:0 1.5rem;align-items:flex-start}
.tables section{min-width:0;max-width:100%}
@media (max-width:50rem){main{grid-template-columns:minmax(0,1fr)}}
table{border-collapse:collapse}
th,td{padding:.05rem .45rem;text-align:right;border-bottom:1px solid #d6d6d6;vertical-align:top}
th{border-bottom-color:#1a1a1a}
.words{text-align:left}
code{font-family:"DejaVu Sans Mono",monospace}
.program table{font-size:.9em}
.program code,.lengths td:last-child{white-space:nowrap}
.lengths td:last-child{font-weight:bold}
.legend{list-style:none;padding:0;margin:.3rem 0}
.legend span{display:inline-block;width:1.6em;font-weight:bold;text-align:center}
.warned{background:#fff4ce}
.warning td{background:#fff4ce;text-align:left;border-bottom-color:#8a5a00}
.mark{color:#8a5a00;font-weight:bold}
svg.board{display:block;width:100%;height:auto;max-height:85vh}
.board line,.board path,.board rect,.board circle{vector-effect:non-scaling-stroke}
.board .grid line{stroke:#e6e6e6;stroke-width:1px}
.board .table-edge line{stroke:#8c8c8c;stroke-width:1px;stroke-dasharray:5 3}
.board .axis{fill:none;stroke:#1a1a1a;stroke-width:1px}
.board text{fill:#1a1a1a;text-anchor:middle}
.board .labels text{stroke:#fff;paint-order:stroke;stroke-linejoin:round}
.board .axis-name,.board .number,.board .count,.board .step{font-weight:bold}
.board .leg{stroke:#0b5394;stroke-width:1.6px}
.board .head,.sw-leg{fill:#0b5394;color:#0b5394}
.board .approach{stroke:#a63d00;stroke-width:1.4px;stroke-dasharray:6 4}
.board .approach-head,.sw-approach{fill:#a63d00;color:#a63d00}
.board .other-leg{stroke:#767676;stroke-width:1px;stroke-dasharray:3 3}
.sw-other{color:#767676}
.board .leader{stroke:#595959;stroke-width:.8px}
.board .break-gap{fill:#fff}
.board .break-stroke{stroke:#1a1a1a;stroke-width:1px}
.chip rect{fill:#fff;stroke:#1a1a1a;stroke-width:1.2px}
.chip.shared rect{stroke-width:2.4px}
.key-up,.key-down,.sw-key{fill:#b00020;color:#b00020}
.base-hole circle{fill:#fff;stroke:#1a1a1a;stroke-width:1.4px}
.base-hole path{stroke:#1a1a1a;stroke-width:1px}
.zero-point{fill:#fff;stroke:#a63d00;stroke-width:1.4px}
.board .step{fill:#0b5394}
.board .approach-step{fill:#a63d00}
.notice{color:#8a5a00;font-weight:bold}
@page{size:A4;margin:10mm}
@media print{
body{max-width:none;padding:0;font-size:7.5pt;line-height:1.2}
h1{font-size:12pt}
h2{font-size:9pt;margin:2mm 0 1mm}
main{grid-template-columns:110mm minmax(0,1fr);gap:0 6mm}
.tables{gap:0 6mm}
svg.board{max-height:112mm}
th,td{padding:0 .35em}
}
)";

constexpr std::string_view TABLE_COLUMNS[] = {CHIP_NUMBER_COLUMN, X_COLUMN, Y_COLUMN, TYPE_CODE_COLUMN, KEY_COLUMN};
constexpr std::string_view SAVING = "Экономия";

std::string rounded(double v, int decimals = 0) { return std::string(formatReal(v, 0, decimals)); }

std::string title(const SheetFacts& facts) {
  std::string text = "Лист задания";
  if (facts.jobFileName) text += " " + htmlEscaped(*facts.jobFileName);
  return text + " — chipplan";
}

std::string header(const SheetFacts& facts) {
  const std::string time = isoUtcTime(facts.runTime);
  std::string out = "<header>\n<h1>Лист задания</h1>\n<p class=\"facts\">Запуск <time datetime=\"" + time + "\">" +
                    time + "</time> · chipplan " + htmlEscaped(facts.version) +
                    " · метод пути: " + htmlEscaped(facts.routeMethod);
  if (facts.jobFileName) out += " · файл задания: " + htmlEscaped(*facts.jobFileName);
  return out + "</p>\n</header>\n";
}

std::string lengthRow(std::string_view label, const std::string& value) {
  return "<tr><td class=\"words\">" + std::string(label) + "\u00A0:</td><td>" + value + "</td></tr>\n";
}

std::string lengths(const PlacementJob& job, const SheetFacts& facts, const BoardDrawing& board) {
  std::string out = "<section class=\"lengths\">\n<h2>Длины пути</h2>\n<table>\n" +
                    lengthRow(PLANNED_LENGTH, rounded(job.optimisedLength)) +
                    lengthRow(ENTRY_ORDER_LENGTH, rounded(job.entryOrderLength));
  if (job.tableTravelLength) out += lengthRow(TABLE_TRAVEL_LENGTH, rounded(*job.tableTravelLength));
  if (facts.greedy && job.tableTravelLength) {
    const double greedy = facts.greedy->tableTravel;
    const double saving = greedy - *job.tableTravelLength;
    std::string value = rounded(saving);
    if (greedy > 0) value += " (" + rounded(100 * saving / greedy, 1) + " %)";
    out += lengthRow(GREEDY_TABLE_TRAVEL_LENGTH, rounded(greedy)) + lengthRow(SAVING, value);
  }
  out += "</table>\n<p>Порядок обхода: база";
  for (Int16 step = 1; step <= job.chipCount; ++step) out += " → " + std::to_string(job.route[step]);
  out +=
      " → база</p>\n<ul class=\"legend\">\n"
      "<li><span class=\"sw-leg\">→</span>путь стола, у стрелки номер шага</li>\n"
      "<li><span class=\"sw-approach\">⇢</span>шаг 0: подход от нуля стола к базе</li>\n";
  if (facts.greedy) out += "<li><span class=\"sw-other\">⇢</span>жадный маршрут, для сравнения</li>\n";
  out +=
      "<li><span>⊕</span>база: базовое отверстие</li>\n"
      "<li><span>▭</span>микросхема: номер в ней или рядом, рядом код ИМС</li>\n";
  if (board.sharedPlaces) out += "<li><span>×3</span>микросхемы в одном месте: сколько их, рядом их номера</li>\n";
  out += "<li><span class=\"sw-key\">●</span>метка ключа: вверху — ключ вверх, внизу — ключ вниз</li>\n";
  if (board.leaders) out += "<li><span class=\"sw-other\">╱</span>выноска: подпись, отнесённая от своей метки</li>\n";
  if (board.tableEdgeInView)
    out += "<li><span class=\"sw-other\">┆</span>край стола: 0 и " + std::to_string(TABLE_RANGE) + " по X и Y</li>\n";
  if (board.farPoint) out += "<li><span>⫽</span>разрыв: точка за краем чертежа, рядом её координаты</li>\n";
  return out + "</ul>\n</section>\n";
}

std::string jobTable(const PlacementJob& job) {
  std::string out = "<section class=\"job\">\n<h2>" + std::string(JOB_TABLE_TITLE) + "</h2>\n<table>\n<thead><tr>";
  for (const std::string_view column : TABLE_COLUMNS) out += "<th scope=\"col\">" + std::string(column) + "</th>";
  out += "</tr></thead>\n<tbody>\n";
  for (Int16 k = 1; k <= job.chipCount; ++k) {
    out += "<tr><td>" + std::to_string(k) + "</td><td>" + rounded(job.sites[k].x) + "</td><td>" +
           rounded(job.sites[k].y) + "</td><td>" + rounded(job.setups[k].typeCode) + "</td><td class=\"words\">" +
           std::string(job.setups[k].keyFlag == 1 ? KEY_DOWN : KEY_UP) + "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n<p>Базовое отверстие: X " + rounded(job.sites[0].x) + ", Y " + rounded(job.sites[0].y) +
         "</p>\n</section>\n";
  return out;
}

std::string programTable(const PlacementJob& job, const SheetFacts& facts) {
  std::string out =
      "<section class=\"program\">\n<h2>Программа стола</h2>\n<table>\n<thead><tr><th scope=\"col\">строка</th>"
      "<th scope=\"col\">шаг</th><th scope=\"col\" class=\"words\">ход</th>"
      "<th scope=\"col\" class=\"words\">команда</th></tr></thead>\n<tbody>\n";
  const Int16 lastStep = add16(job.chipCount, 1);
  for (Int16 step = 0; step <= lastStep; ++step) {
    const int line = step + 1;
    std::string notes;
    for (const ProgramLineWarning& warning : facts.warnings)
      if (warning.line == line)
        notes += "<tr class=\"warning\"><td></td><td colspan=\"3\"><span class=\"mark\">⚠</span> " +
                 htmlEscaped(warning.text) + "</td></tr>\n";
    const std::string where = step == 0          ? "подход"
                              : step == lastStep ? "возврат"
                                                 : "м/с " + std::to_string(job.route[step]);
    out += std::string(notes.empty() ? "<tr>" : "<tr class=\"warned\">") + "<td>" +
           (notes.empty() ? "" : "<span class=\"mark\">⚠</span> ") + std::to_string(line) + "</td><td>" +
           std::to_string(step) + "</td><td class=\"words\">" + where + "</td><td class=\"words\"><code>" +
           htmlEscaped(cp866ToUtf8(job.programLines[step])) + "</code></td></tr>\n" + notes;
  }
  return out + "</tbody>\n</table>\n</section>\n";
}

// Where some label found no free place, the drawing says so: the tables are
// the whole record.
std::string drawing(const BoardDrawing& board) {
  std::string out = "<section class=\"drawing\">\n<h2>Плата и путь стола</h2>\n" + board.svg + "\n";
  if (board.labelsLeftOut > 0)
    out += "<p class=\"notice\">На чертеже не нашлось места для части подписей (не показано: " +
           std::to_string(board.labelsLeftOut) + "); все сведения — в таблицах.</p>\n";
  return out + "</section>\n";
}

}  // namespace

std::string writeSheet(const PlacementJob& job, const SheetFacts& facts) {
  const BoardDrawing board =
      drawBoard(jobPicture(job, facts.greedy ? std::span<const Int16>(facts.greedy->route) : std::span<const Int16>()));
  return "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         // The page loads nothing: whatever would try is refused and shows in the console.
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
         "<title>" +
         title(facts) + "</title>\n<style>" + std::string(STYLE) + "</style>\n</head>\n<body>\n" + header(facts) +
         "<main>\n" + drawing(board) + lengths(job, facts, board) + "<div class=\"tables\">\n" + jobTable(job) +
         programTable(job, facts) + "</div>\n</main>\n</body>\n</html>\n";
}

void saveSheet(const PlacementJob& job, const SheetFacts& facts, OutputFile& file, std::string_view name) {
  writeWholeFile(file, name, writeSheet(job, facts));
}

}  // namespace chipplan
