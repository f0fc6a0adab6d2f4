/*
 * Supplies the frame that the sheets share: the document with its style, the header with the run's
 * facts, the drawing's section and the way numbers are printed. Each function returns a piece of
 * HTML, and sheetPage wraps the joined pieces last. Of the texts passed in, only the version is
 * escaped here, so titles, headings, bodies and further facts must arrive as finished HTML. The
 * shared style also covers the classes used inside the drawing, so a class renamed there has to be
 * renamed here too.
 */
#include "sheet/sheet_page.h"

#include "sheet/html_text.h"
#include "text/number_format.h"

namespace chipplan {

namespace {

// Colours keep WCAG AA contrast on white: 4.5:1 for text, 3:1 for lines; a
// whole board's jobs are told apart by their lines' dashes too, in grey print.
constexpr std::string_view SHARED_STYLE = R"(
:root{color:#1a1a1a;background:#fff;font-family:"DejaVu Sans",sans-serif}
body{margin:0 auto;padding:1rem;max-width:80rem;font-size:.95rem;line-height:1.35}
h1{font-size:1.35rem;margin:0}
h2{font-size:1.05rem;margin:.7rem 0 .3rem}
p{margin:.2rem 0}
.facts{color:#595959}
table{border-collapse:collapse}
th,td{padding:.05rem .45rem;text-align:right;border-bottom:1px solid #d6d6d6;vertical-align:top}
th{border-bottom-color:#1a1a1a}
.words{text-align:left}
code{font-family:"DejaVu Sans Mono",monospace}
.legend{list-style:none;padding:0;margin:.3rem 0}
.legend span{display:inline-block;width:1.6em;font-weight:bold;text-align:center}
.notice{color:#8a5a00;font-weight:bold}
@page{size:A4;margin:10mm}
@media print{
body{max-width:none;padding:0;font-size:7.5pt;line-height:1.2}
h1{font-size:12pt}
h2{font-size:9pt;margin:2mm 0 1mm}
th,td{padding:0 .35em}
}
svg.board{display:block;width:100%;height:auto;max-height:85vh}
.board line,.board path,.board rect,.board circle{vector-effect:non-scaling-stroke}
.board .grid line{stroke:#e6e6e6;stroke-width:1px}
.board .table-edge line{stroke:#8c8c8c;stroke-width:1px;stroke-dasharray:5 3}
.board .axis{fill:none;stroke:#1a1a1a;stroke-width:1px}
.board text{fill:#1a1a1a;text-anchor:middle}
.board .labels text{stroke:#fff;paint-order:stroke;stroke-linejoin:round}
.board .axis-name,.board .number,.board .count,.board .step{font-weight:bold}
.leg{stroke:#0b5394;stroke-width:1.6px}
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
.leg.job-2{stroke:#7a1f6e;stroke-dasharray:7 3}
.leg.job-3{stroke:#1e6b30;stroke-dasharray:2 2}
.leg.job-4{stroke:#8a5a00;stroke-dasharray:9 3 2 3}
.leg.job-5{stroke:#0e6b75;stroke-dasharray:12 4}
.leg.job-6{stroke:#4d4d4d;stroke-dasharray:4 4}
.board .job-2{fill:#7a1f6e}
.board .job-3{fill:#1e6b30}
.board .job-4{fill:#8a5a00}
.board .job-5{fill:#0e6b75}
.board .job-6{fill:#4d4d4d}
)";

}  // namespace

// The page's own style follows the shared one, so where two rules are equally specific the page's
// rule wins. title, style and body are inserted unchanged; a closing style tag within style would
// end the style element early.
std::string sheetPage(std::string_view title, std::string_view style, std::string_view body) {
  // The charset is declared ahead of the title and the long style, because browsers look for it
  // only near the start of the document. The policy's 'unsafe-inline' for styles is what lets the
  // style element below work, as default-src 'none' alone would refuse it.
  return "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         // The page loads nothing: whatever would try is refused and shows in the console.
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
         "<title>" +
         std::string(title) + "</title>\n<style>" + std::string(SHARED_STYLE) + std::string(style) +
         "</style>\n</head>\n<body>\n" + std::string(body) + "</body>\n</html>\n";
}

std::string sheetHeader(std::string_view heading, std::int64_t runTime, std::string_view version,
                        std::string_view furtherFacts) {
  // One string serves both as the machine-readable attribute and as the visible text, so the two
  // cannot differ.
  const std::string time = isoUtcTime(runTime);
  return "<header>\n<h1>" + std::string(heading) + "</h1>\n<p class=\"facts\">Запуск <time datetime=\"" + time + "\">" +
         time + "</time> · chipplan " + htmlEscaped(version) + std::string(furtherFacts) + "</p>\n</header>\n";
}

// Where some label found no free place, the drawing says so: the tables are
// the whole record.
std::string drawingSection(const BoardDrawing& board, std::string_view heading) {
  // The SVG goes in as markup, inline, so the page's style rules reach its elements; an image
  // loaded from a file would not take them.
  std::string out = "<section class=\"drawing\">\n<h2>" + std::string(heading) + "</h2>\n" + board.svg + "\n";
  // With every label placed the count is 0 and the paragraph is absent altogether. With 3 left out
  // it reads "(не показано: 3)". The wording is matched by a pattern in the sheet's tests.
  if (board.labelsLeftOut > 0)
    out += "<p class=\"notice\">На чертеже не нашлось места для части подписей (не показано: " +
           std::to_string(board.labelsLeftOut) + "); все сведения — в таблицах.</p>\n";
  return out + "</section>\n";
}

// With the default of no decimals 359.75 gives "360"; with one decimal a share of 25 gives "25.0",
// its zero kept. The result is copied into a string of its own, so callers can join it freely.
std::string rounded(double v, int decimals) { return std::string(formatReal(v, 0, decimals)); }

}  // namespace chipplan
