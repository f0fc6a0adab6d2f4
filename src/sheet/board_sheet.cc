/*
 * Writes a board's jobs as one HTML page: the drawing of all routes, a legend with the totals, and
 * a card for each job. The drawing is made first, because the legend explains leader lines and
 * broken legs only if the drawing reports them. A job's index in board.jobs ties its route,
 * swatch, card and file name together, and is shown counted from 1. The pieces are HTML fragments
 * joined as strings, and the finished page is then handed over for writing in one call.
 */
#include "sheet/board_sheet.h"

#include <algorithm>

#include "sheet/html_text.h"
#include "sheet/sheet_page.h"
#include "text/number_format.h"
#include "text/round_trip_text.h"

namespace chipplan {

namespace {

// The drawing takes the page's width; the jobs' cards follow, three a row,
// none broken over two pages.
constexpr std::string_view STYLE = R"(
.jobs{display:flex;flex-wrap:wrap;gap:0 1.5rem;align-items:flex-start}
.job-card{break-inside:avoid;min-width:0;max-width:100%}
.job-card h3{font-size:1rem;margin:.6rem 0 .2rem}
.order{max-width:24rem}
.swatch{vertical-align:middle;margin-right:.3em}
.swatch line{stroke-width:2px}
.totals td:last-child{font-weight:bold;white-space:nowrap}
.drawing,.summary{break-inside:avoid}
@media print{
svg.board{max-height:170mm}
.jobs{gap:0 6mm}
.job-card{width:58mm}
}
)";

// Millimetres. The height repeats max-height in the print style above, so the two change together.
// Three cards of 58 mm with two gaps of 6 mm take 186 mm and so fit the width.
constexpr double PAGE_WIDTH = 190, PAGE_DRAWING_HEIGHT = 170;

// The job's line as the drawing draws it.
std::string swatch(std::size_t job) {
  // The remainder repeats the drawing's cycle of styles: with six styles, jobs 0 and 6 both get
  // job-1. The picture is hidden from screen readers because text naming the job stands beside it.
  return "<svg class=\"swatch\" width=\"30\" height=\"8\" viewBox=\"0 0 30 8\" aria-hidden=\"true\"><line class=\"leg "
         "job-" +
         std::to_string(job % BOARD_ROUTE_STYLES + 1) + "\" x1=\"0\" y1=\"4\" x2=\"30\" y2=\"4\"/></svg>";
}

std::string jobFile(const BoardSheetFacts& facts, std::size_t job) {
  // Escaped for the page, so the result is text to show and not a name to open a file by. Job 0
  // with the prefix plate gives plate-1.csv.
  return htmlEscaped(facts.prefix) + "-" + std::to_string(job + 1) + ".csv";
}

// Label and value go in as HTML, which lets a value carry markup such as a code element. Callers
// must escape plain text first.
std::string row(std::string_view label, const std::string& value, bool words = false) {
  return "<tr><td class=\"words\">" + std::string(label) + "</td><td" + (words ? " class=\"words order\"" : "") + ">" +
         value + "</td></tr>\n";
}

std::string jobCard(const BoardJobs& board, const BoardSheetFacts& facts, std::size_t j) {
  const BoardJob& job = board.jobs[j];
  std::vector<std::string> codes;
  std::string order = "база";
  // The entries are indices into board.chips and must lie within it. One pass collects each type
  // code once and lists every chip in visiting order.
  for (const std::size_t chip : job.chips) {
    // Copied into a string within the statement, while the temporary field behind the view still
    // exists.
    const std::string code(threeDigitField(board.chips[chip].typeCode).view());
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    order += " → " + htmlEscaped(board.chips[chip].name);
  }
  // The codes have equal width, so sorting them as text puts them in numeric order: 012 before
  // 345.
  std::sort(codes.begin(), codes.end());
  std::string codeList;
  for (const std::string& code : codes) codeList += (codeList.empty() ? "" : ", ") + code;
  return "<section class=\"job-card\">\n<h3>" + swatch(j) + "Задание " + std::to_string(j + 1) + "</h3>\n<table>\n" +
         row("файл", "<code>" + jobFile(facts, j) + "</code>", true) +
         row("микросхем", std::to_string(job.chips.size())) + row("путь стола", rounded(job.travel)) +
         row("коды ИМС", codeList, true) + row("порядок", order + " → база", true) + "</table>\n</section>\n";
}

std::string summary(const BoardJobs& board, const BoardDrawing& drawing) {
  std::string out = "<section class=\"summary\">\n<h2>Задания и итог</h2>\n<ul class=\"legend\">\n";
  for (std::size_t j = 0; j < board.jobs.size(); ++j)
    out += "<li>" + swatch(j) + "задание " + std::to_string(j + 1) + ": " + std::to_string(board.jobs[j].chips.size()) +
           " м/с, у стрелок его номер</li>\n";
  out += "<li><span class=\"sw-approach\">⇢</span>подход от нуля стола к базе, общий для всех заданий</li>\n";
  out += BASE_HOLE_LEGEND;
  out += "<li><span>▭</span>микросхема: обозначение в ней или рядом, рядом код ИМС</li>\n";
  out += KEY_MARK_LEGEND;
  if (drawing.leaders) out += LEADER_LEGEND;
  if (drawing.farPoint) out += BREAK_LEGEND;
  out += "</ul>\n<table class=\"totals\">\n";
  out += row("Путь стола всех заданий\u00A0:", rounded(board.total));
  out += row("Нижняя граница для " + std::to_string(board.jobs.size()) + " заданий\u00A0:", rounded(board.bound));
  // The gap is measured against the bound: a total of 1100 over a bound of 1000 gives 10 %. A
  // bound of zero would be a divisor of zero, so the row is left out then.
  if (board.bound > 0) out += row("Разрыв\u00A0:", rounded(100 * (board.total - board.bound) / board.bound, 1) + " %");
  return out + "</table>\n</section>\n";
}

}  // namespace

std::string writeBoardSheet(const BoardJobs& board, const BoardSheetFacts& facts) {
  BoardPicture picture;
  picture.baseHole = board.baseHole;
  picture.chips = board.chips;
  // Routes keep the order of the jobs, on which the match between swatches and drawn lines rests.
  for (const BoardJob& job : board.jobs) picture.routes.push_back({job.chips});
  picture.pageSize = {PAGE_WIDTH, PAGE_DRAWING_HEIGHT};
  picture.summary = "Плата в координатах стола: базовое отверстие в точке " + roundTripText(board.baseHole.x) + "; " +
                    roundTripText(board.baseHole.y) + ", микросхем: " + std::to_string(board.chips.size()) +
                    ", заданий: " + std::to_string(board.jobs.size()) + ", у каждого свой цвет и своя линия";
  // Must come before summary, which reads the drawing's flags.
  const BoardDrawing drawing = drawBoard(picture);

  // Begins with its own separator because it continues the header's line; without a job file name
  // it stays empty.
  std::string further;
  if (facts.jobFileName) further += " · файл платы: " + htmlEscaped(*facts.jobFileName);
  std::string title = "Лист платы";
  if (facts.jobFileName) title += " " + htmlEscaped(*facts.jobFileName);
  std::string cards;
  for (std::size_t j = 0; j < board.jobs.size(); ++j) cards += jobCard(board, facts, j);
  return sheetPage(title + " — chipplan", STYLE,
                   sheetHeader("Лист платы", facts.runTime, facts.version, further) + "<main>\n" +
                       drawingSection(drawing, "Плата и пути стола заданий") + summary(board, drawing) +
                       "<section class=\"jobs\">\n" + cards + "</section>\n</main>\n");
}

void saveBoardSheet(const BoardJobs& board, const BoardSheetFacts& facts, OutputFile& file, std::string_view name) {
  // The page is complete in memory before writeWholeFile is entered, so an exception while
  // building it comes before that call.
  writeWholeFile(file, name, writeBoardSheet(board, facts));
}

}  // namespace chipplan
