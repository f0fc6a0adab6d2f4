/*
 * Builds the job sheet's HTML as one string out of a planned job and the facts of its run. The
 * board is drawn before any text is written, because the legend beside it lists some marks only if
 * the drawing came to use them. The sections are then joined in page order and set into the shared
 * page frame. File name, route method, warnings and program lines are escaped where they enter the
 * text, while numbers and the sheet's own wording go in as they are. Chips count from 1 in the
 * sites, setups and route, and site 0 is the base hole.
 */
#include "sheet/sheet.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "job/table_limits.h"
#include "sheet/board_drawing.h"
#include "sheet/html_text.h"
#include "sheet/sheet_page.h"
#include "text/cp866.h"
#include "text/job_words.h"

namespace chipplan {

namespace {

// The job's own layout: the drawing beside the lengths, the tables under them.
constexpr std::string_view STYLE = R"(
main{display:grid;grid-template-columns:minmax(0,3fr) minmax(0,2fr);gap:0 1.5rem;align-items:start}
.tables{grid-column:1/-1;display:flex;flex-wrap:wrap;gap:0 1.5rem;align-items:flex-start}
.tables section{min-width:0;max-width:100%}
@media (max-width:50rem){main{grid-template-columns:minmax(0,1fr)}}
.program table{font-size:.9em}
.program code,.lengths td:last-child{white-space:nowrap}
.lengths td:last-child{font-weight:bold}
.warned{background:#fff4ce}
.warning td{background:#fff4ce;text-align:left;border-bottom-color:#8a5a00}
.mark{color:#8a5a00;font-weight:bold}
@media print{
main{grid-template-columns:110mm minmax(0,1fr);gap:0 6mm}
.tables{gap:0 6mm}
svg.board{max-height:112mm}
}
)";

// The order here must match the order in which jobTable writes its cells: number, X, Y, type code,
// key. Nothing but this order ties a heading to its column.
constexpr std::string_view TABLE_COLUMNS[] = {CHIP_NUMBER_COLUMN, X_COLUMN, Y_COLUMN, TYPE_CODE_COLUMN, KEY_COLUMN};
constexpr std::string_view SAVING = "Экономия";

// The file name is escaped here because sheetPage puts the title into the page unchanged.
std::string title(const SheetFacts& facts) {
  std::string text = "Лист задания";
  if (facts.jobFileName) text += " " + htmlEscaped(*facts.jobFileName);
  return text + " — chipplan";
}

// Each fact brings its own " · ", since sheetHeader appends this text directly after the version
// and does not escape it.
std::string header(const SheetFacts& facts) {
  std::string further = " · метод пути: " + htmlEscaped(facts.routeMethod);
  if (facts.jobFileName) further += " · файл задания: " + htmlEscaped(*facts.jobFileName);
  return sheetHeader("Лист задания", facts.runTime, facts.version, further);
}

// Neither argument is escaped, so callers pass fixed labels and formatted numbers. The no-break
// space keeps the colon on the line of the label's last word.
std::string lengthRow(std::string_view label, const std::string& value) {
  return "<tr><td class=\"words\">" + std::string(label) + "\u00A0:</td><td>" + value + "</td></tr>\n";
}

std::string lengths(const PlacementJob& job, const SheetFacts& facts, const BoardDrawing& board) {
  std::string out = "<section class=\"lengths\">\n<h2>Длины пути</h2>\n<table>\n" +
                    lengthRow(PLANNED_LENGTH, rounded(job.optimisedLength)) +
                    lengthRow(ENTRY_ORDER_LENGTH, rounded(job.entryOrderLength));
  if (job.tableTravelLength) out += lengthRow(TABLE_TRAVEL_LENGTH, rounded(*job.tableTravelLength));
  // The comparison needs both lengths, so without either one neither the greedy row nor the saving
  // is printed.
  if (facts.greedy && job.tableTravelLength) {
    const double greedy = facts.greedy->tableTravel;
    const double saving = greedy - *job.tableTravelLength;
    std::string value = rounded(saving);
    // The share is taken of the greedy travel: 440 against 330 saves 110, printed as "110 (25.0
    // %)". With a greedy travel of 0 the division would have no meaning, so the saving stands
    // alone.
    if (greedy > 0) value += " (" + rounded(100 * saving / greedy, 1) + " %)";
    out += lengthRow(GREEDY_TABLE_TRAVEL_LENGTH, rounded(greedy)) + lengthRow(SAVING, value);
  }
  out += "</table>\n<p>Порядок обхода: база";
  // route is read from 1, as its visiting steps are numbered; the base is written by hand at both
  // ends.
  for (Int16 step = 1; step <= job.chipCount; ++step) out += " → " + std::to_string(job.route[step]);
  out +=
      " → база</p>\n<ul class=\"legend\">\n"
      "<li><span class=\"sw-leg\">→</span>путь стола, у стрелки номер шага</li>\n"
      "<li><span class=\"sw-approach\">⇢</span>шаг 0: подход от нуля стола к базе</li>\n";
  // This line goes by the facts, while the optional lines below go by what drawBoard reports, so
  // that the legend does not explain a mark the drawing lacks.
  if (facts.greedy) out += "<li><span class=\"sw-other\">⇢</span>жадный маршрут, для сравнения</li>\n";
  out += BASE_HOLE_LEGEND;
  out += "<li><span>▭</span>микросхема: номер в ней или рядом, рядом код ИМС</li>\n";
  if (board.sharedPlaces) out += "<li><span>×3</span>микросхемы в одном месте: сколько их, рядом их номера</li>\n";
  out += KEY_MARK_LEGEND;
  if (board.leaders) out += LEADER_LEGEND;
  if (board.tableEdgeInView)
    out += "<li><span class=\"sw-other\">┆</span>край стола: 0 и " + std::to_string(TABLE_RANGE) + " по X и Y</li>\n";
  if (board.farPoint) out += BREAK_LEGEND;
  return out + "</ul>\n</section>\n";
}

// Rows stand in the order of the chip numbers, not in visiting order; a row's number is the one
// that the route and the program table refer to.
std::string jobTable(const PlacementJob& job) {
  std::string out = "<section class=\"job\">\n<h2>" + std::string(JOB_TABLE_TITLE) + "</h2>\n<table>\n<thead><tr>";
  for (const std::string_view column : TABLE_COLUMNS) out += "<th scope=\"col\">" + std::string(column) + "</th>";
  out += "</tr></thead>\n<tbody>\n";
  for (Int16 k = 1; k <= job.chipCount; ++k) {
    // Only a keyFlag of exactly 1 reads as key down; any other value prints as key up.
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
    // The warnings are gathered before the row is written, since the row's class and mark depend
    // on whether there are any. They are appended after it, one row for each warning.
    std::string notes;
    for (const ProgramLineWarning& warning : facts.warnings)
      if (warning.line == line)
        notes += "<tr class=\"warning\"><td></td><td colspan=\"3\"><span class=\"mark\">⚠</span> " +
                 htmlEscaped(warning.text) + "</td></tr>\n";
    // route is looked up only for the steps between the first and the last, which visit no chip.
    const std::string where = step == 0          ? "подход"
                              : step == lastStep ? "возврат"
                                                 : "м/с " + std::to_string(job.route[step]);
    // Program lines are held in CP866 while the page declares UTF-8, so each is converted before
    // it is escaped.
    out += std::string(notes.empty() ? "<tr>" : "<tr class=\"warned\">") + "<td>" +
           (notes.empty() ? "" : "<span class=\"mark\">⚠</span> ") + std::to_string(line) + "</td><td>" +
           std::to_string(step) + "</td><td class=\"words\">" + where + "</td><td class=\"words\"><code>" +
           htmlEscaped(cp866ToUtf8(job.programLines[step])) + "</code></td></tr>\n" + notes;
  }
  return out + "</tbody>\n</table>\n</section>\n";
}

}  // namespace

std::string writeSheet(const PlacementJob& job, const SheetFacts& facts) {
  // The greedy route is passed as a view into facts, which outlives the drawing; an empty view
  // stands for no second route.
  const BoardDrawing board =
      drawBoard(jobPicture(job, facts.greedy ? std::span<const Int16>(facts.greedy->route) : std::span<const Int16>()));
  return sheetPage(title(facts), STYLE,
                   header(facts) + "<main>\n" + drawingSection(board, "Плата и путь стола") +
                       lengths(job, facts, board) + "<div class=\"tables\">\n" + jobTable(job) +
                       programTable(job, facts) + "</div>\n</main>\n");
}

// The whole sheet is built before writeWholeFile is called, so a failure while building it happens
// before this function has touched the file.
void saveSheet(const PlacementJob& job, const SheetFacts& facts, OutputFile& file, std::string_view name) {
  writeWholeFile(file, name, writeSheet(job, facts));
}

}  // namespace chipplan
