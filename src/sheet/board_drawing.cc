/*
 * Draws a board with its chips and routes as one SVG text. jobPicture turns a placement job into a
 * BoardPicture, and drawBoard chooses a view for a picture and runs one Drawing over it. Layout is
 * done in page millimetres with y upward, and Canvas turns the results into the table units of the
 * SVG. Drawing collects the boxes of chips, points, arrowheads and breaks in symbols_ while it
 * lays out the legs; label placement reads that list, so it has to come after them, and the layers
 * are joined last.
 */
#include "sheet/board_drawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "job/real.h"
#include "job/table_limits.h"
#include "sheet/board_view.h"
#include "sheet/html_text.h"
#include "sheet/label_placement.h"
#include "sheet/text_width.h"
#include "text/number_format.h"
#include "text/round_trip_text.h"

namespace chipplan {

namespace {

// Sizes on the printed page, in millimetres.
constexpr double CHIP_WIDTH = 3.6, CHIP_HEIGHT = 4.8;
// Where chips crowd, each box shrinks to keep clear of its neighbours, to
// this part of its size at least.
constexpr double SMALLEST_CHIP = 0.3;
// A box takes at most this part of the room up to its neighbour, so a tenth is left as a gap.
constexpr double CHIP_CLEARANCE = 0.9;
// Offsets from the chip's centre. At full size the mark reaches 0.95 + 0.45 = 1.4 of the 1.8 mm to
// the side and 1.75 + 0.45 = 2.2 of the 2.4 mm to the top, so it stays inside the box.
constexpr double KEY_MARK_X = 0.95, KEY_MARK_Y = 1.75, KEY_MARK_RADIUS = 0.45;
constexpr double BASE_HOLE_RADIUS = 1.4;
constexpr double ZERO_POINT_RADIUS = 0.7;
// HEAD_GAP is the space between the arrow's tip and the edge of the symbol it points at.
constexpr double HEAD_LENGTH = 2.2, HEAD_HALF_WIDTH = 0.85, HEAD_GAP = 0.25;
// The first is the distance from a far point's drawn centre to the middle of the break; the other
// two are measured along and across the leg.
constexpr double BREAK_FROM_STAND_IN = 5, BREAK_HALF_GAP = 0.5, BREAK_HALF_SPAN = 1.3;
constexpr double NUMBER_SIZE = 2.1, COUNT_SIZE = 1.8, LABEL_SIZE = 2.0, STEP_SIZE = 2.0, AXIS_NAME_SIZE = 2.2;
constexpr double HALO = 0.5;          // white around a label's letters, over the lines it stands on
constexpr double LINE_ADVANCE = 1.2;  // ems from one line of a label to the next
constexpr double INNER_ROOM = 0.3;    // around a number in its box
constexpr double LABEL_OFFSET = 0.6;  // between a symbol and a label beside it
constexpr double LONGEST_LINE = 24;   // a list wraps beyond
constexpr double TABLE_EDGE = TABLE_RANGE;

//=================================================================================================
// Numbers in the SVG.

std::string n(double v) { return roundTripText(plainZero(v)); }

// A number the drawing works out, to so many decimals.
class Fixed {
 public:
  // The wanted count can come out negative when a table unit is tiny on the page; then whole
  // numbers are written.
  explicit Fixed(int digits) : digits_(std::max(0, digits)) {}
  std::string operator()(double v) const {
    char text[64];
    // to_chars writes a point whatever the locale, as SVG needs.
    const auto result = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, digits_);
    std::string out(text, result.ptr);
    // Zeros are cut only behind a point: "12.50" becomes "12.5" and "3.00" becomes "3", but "100"
    // written without decimals keeps its zeros.
    if (out.find('.') != std::string::npos) {
      out.erase(out.find_last_not_of('0') + 1);
      if (out.back() == '.') out.pop_back();
    }
    // A small negative value rounds to "-0.00" and is trimmed to "-0". Drawing::negated also
    // counts on zero being spelt "0".
    return out == "-0" ? "0" : out;
  }

 private:
  int digits_ = 0;
};

//=================================================================================================
// The places of chips: chips at one place share one box.

struct Place {
  SitePoint at;
  // Indexes into the picture's chips, in their order there; at least one, since a place is made
  // for the chip that first needs it.
  std::vector<std::size_t> chips;
  PagePoint centre;
  // In page millimetres. placesOf widens the box of a shared place for its count and shrinks boxes
  // that crowd each other.
  double width = CHIP_WIDTH, height = CHIP_HEIGHT;
};

std::string countText(std::size_t count) { return "×" + std::to_string(count); }

// Works in three steps that build on one another: chips are gathered by place, shared boxes are
// widened, and then the boxes are shrunk by the room they have.
std::vector<Place> placesOf(const BoardPicture& picture, const BoardView& view) {
  std::vector<Place> places;
  for (std::size_t i = 0; i < picture.chips.size(); ++i) {
    const SitePoint& at = picture.chips[i].at;
    // Coordinates are compared exactly, so two chips a hair apart keep boxes of their own and are
    // kept clear of each other by shrinking.
    const auto same = std::find_if(places.begin(), places.end(),
                                   [&at](const Place& place) { return place.at.x == at.x && place.at.y == at.y; });
    if (same != places.end()) {
      same->chips.push_back(i);
    } else {
      places.push_back({at, {i}, view.page(at)});
    }
  }
  // This comes before the shrinking, which has to reckon with the widened boxes.
  for (Place& place : places)
    if (place.chips.size() > 1)
      place.width = std::max(CHIP_WIDTH, textWidth(countText(place.chips.size()), COUNT_SIZE, true) + 2 * INNER_ROOM);
  // Each box no larger than keeps it clear of every other.
  std::vector<double> part(places.size(), 1);
  for (std::size_t i = 0; i < places.size(); ++i)
    for (std::size_t j = i + 1; j < places.size(); ++j) {
      // Two boxes are clear of each other as soon as they are clear along one axis, hence the
      // larger ratio. Boxes 3.6 mm wide, 3 mm apart in x and level in y, give 0.9 * 3 / 3.6 =
      // 0.75: each becomes 2.7 mm wide and 0.3 mm stays between them. Height needs no sum, since
      // it is still the same for every box.
      const double apart = CHIP_CLEARANCE * std::max(std::fabs(places[i].centre.x - places[j].centre.x) /
                                                         (places[i].width / 2 + places[j].width / 2),
                                                     std::fabs(places[i].centre.y - places[j].centre.y) / CHIP_HEIGHT);
      // The nearest neighbour decides. The parts start at 1, so no box grows.
      part[i] = std::min(part[i], apart);
      part[j] = std::min(part[j], apart);
    }
  for (std::size_t i = 0; i < places.size(); ++i) {
    // The floor keeps a box at 1.08 by 1.44 mm or more when its width was the usual one; chips
    // closer than that allows may overlap.
    const double f = std::max(part[i], SMALLEST_CHIP);
    places[i].width *= f;
    places[i].height *= f;
  }
  return places;
}

// The chips' names, runs of three or more numbers in a row as "4–6".
std::vector<std::string> listed(const std::vector<std::string>& names) {
  const auto number = [](const std::string& name) -> std::optional<long> {
    // Nine digits fit a long even where it has 32 bits, so stol cannot overflow. A name such as
    // "C4" is no number and stays out of the runs.
    if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    return std::stol(name);
  };
  std::vector<std::string> items;
  for (std::size_t i = 0; i < names.size();) {
    std::size_t end = i + 1;
    // A name that is no number compares unequal and ends the run. From 4, 5, 6, 9 the loop stops
    // at 9 with a run of three, which gives "4–6" and then "9".
    if (const auto first = number(names[i]))
      while (end < names.size() && number(names[end]) == *first + static_cast<long>(end - i)) ++end;
    if (end - i >= 3) {
      items.push_back(names[i] + "–" + names[end - 1]);
    } else {
      // A run of two is not shortened. Only its first name is taken, and the second is looked at
      // again as a possible start.
      end = i + 1;
      items.push_back(names[i]);
    }
    i = end;
  }
  return items;
}

// The items one after the other, a line broken after a comma where it
// would grow past LONGEST_LINE.
std::vector<std::string> wrapped(const std::vector<std::string>& items, double size, bool bold) {
  // Starting with one empty line keeps back() valid and gives a line even for an empty list, which
  // Label::height needs.
  std::vector<std::string> lines{""};
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The comma is part of the item, so its width counts when the line is measured.
    const std::string item = items[i] + (i + 1 < items.size() ? "," : "");
    const std::string longer = lines.back().empty() ? item : lines.back() + " " + item;
    // An item wider than the limit by itself still goes on the empty first line, so no blank line
    // comes before it.
    if (!lines.back().empty() && textWidth(longer, size, bold) > LONGEST_LINE)
      lines.push_back(item);
    else
      lines.back() = longer;
  }
  return lines;
}

//=================================================================================================
// The labels and where they may stand.

struct Label {
  std::string cls;
  std::vector<std::string> lines;
  double size = LABEL_SIZE;
  bool bold = false;

  double width() const {
    double widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, textWidth(line, size, bold));
    return widest;
  }
  // The first line takes LINE_BOX and each further one adds LINE_ADVANCE. There must be at least
  // one line, as the subtraction is unsigned.
  double height() const { return (LINE_BOX + LINE_ADVANCE * static_cast<double>(lines.size() - 1)) * size; }
};

enum class Side { RIGHT, LEFT, ABOVE, BELOW, ABOVE_RIGHT, ABOVE_LEFT, BELOW_RIGHT, BELOW_LEFT };

// The centres of a label of w by h beside a symbol of the given size, on
// the sides given, in their order.
std::vector<PagePoint> beside(PagePoint c, double symbolWidth, double symbolHeight, double w, double h,
                              std::initializer_list<Side> sides) {
  // Distances from centre to centre: half the symbol, the gap, half the label. A symbol 3.6 mm
  // wide and a label of 4 mm give 1.8 + 0.6 + 2 = 4.4 mm.
  const double dx = symbolWidth / 2 + LABEL_OFFSET + w / 2, dy = symbolHeight / 2 + LABEL_OFFSET + h / 2;
  std::vector<PagePoint> places;
  for (const Side side : sides) {
    switch (side) {
      case Side::RIGHT: places.push_back({c.x + dx, c.y}); break;
      case Side::LEFT: places.push_back({c.x - dx, c.y}); break;
      // The page's y grows upward, so above means adding.
      case Side::ABOVE: places.push_back({c.x, c.y + dy}); break;
      case Side::BELOW: places.push_back({c.x, c.y - dy}); break;
      case Side::ABOVE_RIGHT: places.push_back({c.x + dx, c.y + dy}); break;
      case Side::ABOVE_LEFT: places.push_back({c.x - dx, c.y + dy}); break;
      case Side::BELOW_RIGHT: places.push_back({c.x + dx, c.y - dy}); break;
      case Side::BELOW_LEFT: places.push_back({c.x - dx, c.y - dy}); break;
    }
  }
  return places;
}

// A chip's name or list starts its places above and below, while its codes start theirs to the
// right and left, so the two labels do not begin with the same spot.
constexpr std::initializer_list<Side> ALL_SIDES_ABOVE_FIRST = {Side::ABOVE,       Side::BELOW,       Side::RIGHT,
                                                               Side::LEFT,        Side::ABOVE_RIGHT, Side::ABOVE_LEFT,
                                                               Side::BELOW_RIGHT, Side::BELOW_LEFT};
constexpr std::initializer_list<Side> ALL_SIDES_RIGHT_FIRST = {Side::RIGHT,      Side::LEFT,        Side::ABOVE,
                                                               Side::BELOW,      Side::ABOVE_RIGHT, Side::BELOW_RIGHT,
                                                               Side::ABOVE_LEFT, Side::BELOW_LEFT};

// A leg's label: on the leg's middle, beside it on either side, then the
// same a third of the way from either end.
std::vector<PagePoint> alongLeg(PagePoint from, PagePoint to, double w, double h) {
  // The ends must be apart, since the length is divided by; leg() records no step for a leg
  // without length.
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  const double nx = -(to.y - from.y) / length, ny = (to.x - from.x) / length;
  // Half the label's box as seen across the leg, and the gap. A level leg gives h / 2 + 0.6 and an
  // upright one w / 2 + 0.6, so the label clears the line at any slope.
  const double off = std::fabs(nx) * w / 2 + std::fabs(ny) * h / 2 + LABEL_OFFSET;
  std::vector<PagePoint> places;
  for (const double t : {0.5, 0.35, 0.65}) {
    const PagePoint at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    places.push_back(at);
    places.push_back({at.x + nx * off, at.y + ny * off});
    places.push_back({at.x - nx * off, at.y - ny * off});
  }
  return places;
}

// The two vectors grow together, so the answer of placeLabels at index i belongs to label i.
class LabelSet {
 public:
  void add(Label label, PagePoint anchor, std::vector<PagePoint> ownPlaces,
           std::optional<std::size_t> ownSymbol = std::nullopt) {
    // The sizes are read before the next line moves the label away.
    requests_.push_back({anchor, label.width(), label.height(), std::move(ownPlaces), ownSymbol});
    labels_.push_back(std::move(label));
  }
  std::span<const LabelRequest> requests() const { return requests_; }
  const Label& operator[](std::size_t i) const { return labels_[i]; }

 private:
  std::vector<LabelRequest> requests_;
  std::vector<Label> labels_;
};

//=================================================================================================
// Writing the SVG.

// Draws in table units: the page's millimetres are turned into them here.
class Canvas {
 public:
  // Places the drawing works out are written to a hundredth of a millimetre.
  explicit Canvas(const BoardView& view)
      : view_(view), derived_(static_cast<int>(std::ceil(std::log10(view.scale / 0.01)))) {}

  // The origin is the table position of the frame's lower left corner, and the scale is in
  // millimetres per table unit. At 0.5 mm per unit, 10 mm become 20 units, and the constructor
  // picks two decimals: log10(50) is 1.7, rounded up.
  std::string x(double pageX) const { return derived_(view_.origin.x + pageX / view_.scale); }
  std::string y(double pageY) const { return derived_(view_.origin.y + pageY / view_.scale); }
  // For lengths, which the origin must not shift.
  std::string size(double mm) const { return derived_(mm / view_.scale); }
  std::string point(const PagePoint& p) const { return x(p.x) + " " + y(p.y); }

  std::string line(std::string_view cls, const PagePoint& from, const PagePoint& to) const {
    return "<line class=\"" + std::string(cls) + "\" x1=\"" + x(from.x) + "\" y1=\"" + y(from.y) + "\" x2=\"" +
           x(to.x) + "\" y2=\"" + y(to.y) + "\"/>";
  }
  std::string polygon(std::string_view cls, std::initializer_list<PagePoint> corners) const {
    std::string out = "<path class=\"" + std::string(cls) + "\" d=\"";
    // The first corner moves the pen and the later ones draw lines; "z" closes the outline.
    char command = 'M';
    for (const PagePoint& p : corners) {
      out += command + point(p);
      command = 'L';
    }
    return out + "z\"/>";
  }
  // Text stands upright again inside the upward-turned drawing; its box is
  // centred on the point.
  std::string text(const Label& label, const PagePoint& centre) const {
    // The second flip undoes that of the enclosing group, so inside the text y grows downward and
    // later lines get larger values.
    std::string out = "<text class=\"" + label.cls + "\" transform=\"translate(" + point(centre) +
                      ") scale(1 -1)\" font-size=\"" + size(label.size) + "\"";
    // For one line this comes to BASELINE_BELOW_MIDDLE times the size. Further lines lift the
    // start by half of what they add: two lines of size 2 begin 1.2 mm higher.
    const double firstBaseline = (BASELINE_BELOW_MIDDLE + LINE_BOX / 2) * label.size - label.height() / 2;
    if (label.lines.size() == 1)
      return out + " y=\"" + size(firstBaseline) + "\">" + htmlEscaped(label.lines[0]) + "</text>";
    out += ">";
    for (std::size_t i = 0; i < label.lines.size(); ++i)
      out += "<tspan x=\"0\" y=\"" + size(firstBaseline + LINE_ADVANCE * label.size * static_cast<double>(i)) + "\">" +
             htmlEscaped(label.lines[i]) + "</tspan>";
    return out + "</text>";
  }

 private:
  const BoardView& view_;
  Fixed derived_;
};

//=================================================================================================
// The stops of the routes and the legs between them.

struct Stop {
  PagePoint at;
  // The same text is used for a symbol and for the ends of its legs, so rounding cannot part them.
  std::string x, y;  // where, in the SVG
  SitePoint table;   // compared exactly: a leg between two stops at one place has no length
  // Page millimetres, used to find where a leg meets the symbol; a round stop has its radius in
  // both.
  double halfWidth = 0, halfHeight = 0;
  bool round = false;
  bool far = false;
};

// How far back from a stop's centre a leg coming in along (ux, uy) meets
// its symbol.
double edgeDistance(const Stop& stop, double ux, double uy) {
  // A round symbol is met at its radius from any direction.
  if (stop.round) return stop.halfWidth;
  const double inf = std::numeric_limits<double>::infinity();
  // The leg leaves the box by the side it reaches first. With halves of 1.8 and 2.4 and a
  // direction of (0.8, 0.6) the distances are 2.25 and 4, so 2.25 counts. A leg parallel to a pair
  // of sides does not reach them, hence infinity.
  return std::min(ux == 0 ? inf : stop.halfWidth / std::fabs(ux), uy == 0 ? inf : stop.halfHeight / std::fabs(uy));
}

struct LegStyle {
  std::string line, head, step;
};

LegStyle routeStyle(std::size_t route, std::size_t routes) {
  // A single route gets the plain classes. Several get "job-1", "job-2" and so on, starting again
  // at "job-1" after BOARD_ROUTE_STYLES of them.
  if (routes <= 1) return {"leg", "head", "step"};
  const std::string job = " job-" + std::to_string(route % BOARD_ROUTE_STYLES + 1);
  return {"leg" + job, "head" + job, "step" + job};
}

// Serves for one drawing: draw() adds to the symbols, arrowheads, steps and labels, so a second
// call would have those of the first in it as well.
class Drawing {
 public:
  Drawing(const BoardPicture& picture, const BoardView& view)
      : picture_(picture), view_(view), canvas_(view), places_(placesOf(picture, view)) {
    placeOfChip_.resize(picture.chips.size());
    for (std::size_t p = 0; p < places_.size(); ++p) {
      // The boxes of the places come first in symbols_, so a place and its box share an index;
      // addChipLabels hands that index on as the label's own symbol.
      symbols_.push_back(PageBox::around(places_[p].centre, places_[p].width, places_[p].height));
      for (const std::size_t chip : places_[p].chips) placeOfChip_[chip] = p;
    }
    base_ = pointStop(view.baseHole, BASE_HOLE_RADIUS);
    // Taken just before the push, so it is the index of the box added next. Later boxes go to the
    // end, which leaves this index valid.
    baseSymbol_ = symbols_.size();
    symbols_.push_back(PageBox::around(base_.at, 2 * BASE_HOLE_RADIUS, 2 * BASE_HOLE_RADIUS));
    zero_ = pointStop(view.zeroPoint, ZERO_POINT_RADIUS);
    zeroSymbol_ = symbols_.size();
    symbols_.push_back(PageBox::around(zero_.at, 2 * ZERO_POINT_RADIUS, 2 * ZERO_POINT_RADIUS));
  }

  BoardDrawing draw() {
    BoardDrawing result;
    std::string routes;
    // SVG paints in the order of the text, so the compared route comes first and lies beneath the
    // legs.
    if (picture_.compared) routes += "<g class=\"other-route\">" + comparedLegs(*picture_.compared) + "</g>\n";
    routes += "<g class=\"legs\">" + leg(zero_, base_, {"approach", "approach-head", "step approach-step"}, "0");
    for (std::size_t r = 0; r < picture_.routes.size(); ++r) {
      const std::vector<std::size_t>& chips = picture_.routes[r].chips;
      const LegStyle style = routeStyle(r, picture_.routes.size());
      // A route of n chips has n + 1 legs: stops 0 and n + 1 are the base hole and the chips lie
      // between. An empty route gives one leg from the base hole to itself, which leg() drops.
      const auto stop = [&](std::size_t i) { return i == 0 || i > chips.size() ? base_ : chipStop(chips[i - 1]); };
      for (std::size_t step = 1; step <= chips.size() + 1; ++step)
        routes += leg(stop(step - 1), stop(step), style,
                      picture_.routes.size() > 1 ? std::to_string(r + 1) : std::to_string(step));
    }
    routes += "</g>\n";

    // By now leg() has added the arrowheads and breaks to symbols_, so the labels can be kept off
    // them too. The steps go into the list behind the labels of points and chips.
    addPointLabels();
    addChipLabels();
    for (const PendingStep& step : steps_)
      labels_.add(step.label, step.anchor, alongLeg(step.from, step.to, step.label.width(), step.label.height()));
    const std::vector<LabelPlace> placed = placeLabels(labels_.requests(), symbols_, view_.frame());

    std::string leaders, texts;
    for (std::size_t i = 0; i < placed.size(); ++i) {
      if (!placed[i].placed) {
        // A label without a place is not drawn, but it is counted for the caller.
        ++result.labelsLeftOut;
        continue;
      }
      if (placed[i].leader) {
        leaders += canvas_.line("leader", placed[i].leaderFrom, placed[i].leaderTo);
        result.leaders = true;
      }
      texts += canvas_.text(labels_[i], placed[i].centre);
    }

    std::string& out = result.svg;
    // The group inside turns y over, so the upper edge at table y 120 appears at -120; that is why
    // the top is negated for the view box. Breaks come after the routes to lie over the legs, and
    // labels come last, above everything else.
    out = "<svg class=\"board\" viewBox=\"" + canvas_.x(-view_.marginLeft) + " " +
          negated(canvas_.y(view_.frameHeight + view_.marginTop)) + " " + canvas_.size(view_.width()) + " " +
          canvas_.size(view_.height()) + "\" role=\"img\" aria-label=\"" + htmlEscaped(picture_.summary) + "\">\n" +
          "<g transform=\"scale(1 -1)\">\n" + axes(result) + routes + breaks_ + "<g class=\"marks\">" + heads_ +
          "</g>\n" + points() + "<g class=\"chips\">" + chips() + "</g>\n<g class=\"leaders\">" + leaders +
          "</g>\n<g class=\"labels\" stroke-width=\"" + canvas_.size(HALO) + "\">" + texts + "</g>\n</g>\n</svg>";
    result.sharedPlaces =
        std::any_of(places_.begin(), places_.end(), [](const Place& p) { return p.chips.size() > 1; });
    result.farPoint = view_.baseHole.far || view_.zeroPoint.far;
    return result;
  }

 private:
  struct PendingStep {
    Label label;
    PagePoint anchor, from, to;
  };

  // Works on the written number, so the view box keeps the very digits Canvas gave; "0" stays free
  // of a sign.
  static std::string negated(const std::string& v) {
    if (v == "0") return v;
    return v.front() == '-' ? v.substr(1) : "-" + v;
  }

  Stop pointStop(const ViewedPoint& point, double radius) const {
    Stop stop{point.drawn, "", "", point.at, radius, radius, true, point.far};
    // A far point is drawn nearer than it lies, so its text and its table position are taken from
    // the drawn place. Any other point keeps its coordinates as they were given.
    if (point.far) {
      stop.x = canvas_.x(point.drawn.x);
      stop.y = canvas_.y(point.drawn.y);
      stop.table = view_.table(point.drawn);
    } else {
      stop.x = n(point.at.x);
      stop.y = n(point.at.y);
    }
    return stop;
  }

  // Chips at one place give equal stops, so a leg from one to the other has no length and is
  // dropped.
  Stop chipStop(std::size_t chip) const {
    const Place& place = places_[placeOfChip_[chip]];
    return {place.centre, n(place.at.x), n(place.at.y), place.at, place.width / 2, place.height / 2, false, false};
  }

  std::string lineBetween(std::string_view cls, const Stop& from, const Stop& to) const {
    return "<line class=\"" + std::string(cls) + "\" x1=\"" + from.x + "\" y1=\"" + from.y + "\" x2=\"" + to.x +
           "\" y2=\"" + to.y + "\"/>";
  }

  static bool samePlace(const Stop& a, const Stop& b) { return a.table.x == b.table.x && a.table.y == b.table.y; }

  // The line, its head where it meets the stop it goes to, a break where it
  // leaves or reaches a far point, and its number; nothing for a leg of no
  // length.
  std::string leg(const Stop& from, const Stop& to, const LegStyle& style, const std::string& number) {
    if (samePlace(from, to)) return "";
    const double dx = to.at.x - from.at.x, dy = to.at.y - from.at.y, length = std::hypot(dx, dy);
    // Stops that differ in the table can still meet on the page. There is then no direction to
    // divide out, so the line gets neither a head nor a number.
    if (length == 0) return lineBetween(style.line, from, to);
    const double ux = dx / length, uy = dy / length;
    const double back = edgeDistance(to, ux, uy) + HEAD_GAP;
    // The head is drawn only if it fits between the two symbols. Between full-size chips on one
    // level that takes more than 1.8 + 0.25 + 1.8 + 2.2 = 6.05 mm.
    if (length > back + edgeDistance(from, ux, uy) + HEAD_LENGTH) {
      const PagePoint tip{to.at.x - ux * back, to.at.y - uy * back};
      const PagePoint base{tip.x - ux * HEAD_LENGTH, tip.y - uy * HEAD_LENGTH};
      // (-uy, ux) is the leg's direction turned a quarter to the left; the right corner goes the
      // opposite way.
      const PagePoint left{base.x - uy * HEAD_HALF_WIDTH, base.y + ux * HEAD_HALF_WIDTH};
      const PagePoint right{base.x + uy * HEAD_HALF_WIDTH, base.y - ux * HEAD_HALF_WIDTH};
      heads_ += canvas_.polygon(style.head, {tip, left, right});
      // Labels have to keep clear of the arrowhead as well.
      symbols_.push_back(PageBox::bounding({tip, left, right}));
    }
    // Each break sits 5 mm from its end, so beyond 10 mm the two of a leg with both ends far keep
    // their order.
    if (length > 2 * BREAK_FROM_STAND_IN) {
      if (to.far) addBreak({to.at.x - ux * BREAK_FROM_STAND_IN, to.at.y - uy * BREAK_FROM_STAND_IN}, ux, uy);
      if (from.far) addBreak({from.at.x + ux * BREAK_FROM_STAND_IN, from.at.y + uy * BREAK_FROM_STAND_IN}, ux, uy);
    }
    Label label{style.step, {number}, STEP_SIZE, true};
    // Held back for draw(), which puts the step numbers behind the labels of points and chips.
    steps_.push_back({label, {from.at.x + dx / 2, from.at.y + dy / 2}, from.at, to.at});
    return lineBetween(style.line, from, to);
  }

  // A gap across the leg with two slanted strokes: the leg goes on farther
  // than drawn.
  void addBreak(PagePoint at, double ux, double uy) {
    const double nx = -uy, ny = ux;
    // Measures from the break's middle, along the leg and across it, so the corners below hold for
    // any direction.
    const auto p = [&](double along, double across) {
      return PagePoint{at.x + ux * along + nx * across, at.y + uy * along + ny * across};
    };
    // Leans the strokes: one runs from -0.9 to -0.1 mm along the leg and the other from 0.1 to
    // 0.9, which keeps them parallel and 1 mm apart.
    const double slant = 0.4;
    // The gap's corners; the strokes run from a to d and from c to b.
    const PagePoint a = p(-BREAK_HALF_GAP - slant, -BREAK_HALF_SPAN), b = p(BREAK_HALF_GAP + slant, BREAK_HALF_SPAN);
    const PagePoint c = p(BREAK_HALF_GAP - slant, -BREAK_HALF_SPAN), d = p(-BREAK_HALF_GAP + slant, BREAK_HALF_SPAN);
    // The order a, c, b, d goes round the gap; a, b, c, d would cross it.
    breaks_ += "<g class=\"break\">" + canvas_.polygon("break-gap", {a, c, b, d}) + canvas_.line("break-stroke", a, d) +
               canvas_.line("break-stroke", c, b) + "</g>";
    symbols_.push_back(PageBox::bounding({a, b, c, d}));
  }

  // Plain lines without heads or numbers, which put nothing into symbols_ and so do not push
  // labels aside.
  std::string comparedLegs(const BoardRoute& route) const {
    std::string out;
    Stop from = base_;
    for (std::size_t i = 0; i <= route.chips.size(); ++i) {
      // One pass more than there are chips, so the last leg leads back to the base hole.
      const Stop to = i < route.chips.size() ? chipStop(route.chips[i]) : base_;
      if (!samePlace(from, to)) out += lineBetween("other-leg", from, to);
      from = to;
    }
    return out;
  }

  void addPointLabels() {
    const auto far = [this](const ViewedPoint& point, std::size_t symbol, std::string text) {
      if (!point.far) return;
      Label label{"far-point", {std::move(text)}, LABEL_SIZE, false};
      // The symbol's full width, got back from its box: twice the distance from the centre to the
      // right edge, 2.8 mm for the base hole.
      const double side = 2 * symbols_[symbol].right - 2 * point.drawn.x;
      labels_.add(label, point.drawn,
                  beside(point.drawn, side, side, label.width(), label.height(), ALL_SIDES_RIGHT_FIRST), symbol);
    };
    // The label tells the true coordinates, which the drawn place of a far point does not show;
    // points drawn where they lie get no label.
    far(view_.baseHole, baseSymbol_, "база " + n(view_.baseHole.at.x) + "; " + n(view_.baseHole.at.y));
    far(view_.zeroPoint, zeroSymbol_, "0; 0");
  }

  void addChipLabels() {
    for (std::size_t p = 0; p < places_.size(); ++p) {
      const Place& place = places_[p];
      std::vector<std::string> names;
      std::vector<std::string> codes;
      for (const std::size_t chip : place.chips) {
        names.push_back(picture_.chips[chip].name);
        const std::string code(threeDigitField(picture_.chips[chip].typeCode).view());
        // Codes are compared as they will be shown, so two that look alike on the page are listed
        // once, in the order they first occur.
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
      }
      const auto fitsInside = [&place](const Label& label) {
        // The last condition keeps text out of every box that was shrunk, even if a short label
        // would still fit.
        return label.width() + 2 * INNER_ROOM <= place.width && label.height() + 2 * INNER_ROOM <= place.height &&
               place.height >= CHIP_HEIGHT;
      };
      Label inner = place.chips.size() == 1 ? Label{"number", {names[0]}, NUMBER_SIZE, true}
                                            : Label{"count", {countText(names.size())}, COUNT_SIZE, true};
      if (place.chips.size() == 1) {
        // A number that fits has the centre as its one place; otherwise it goes to one of the
        // sides.
        std::vector<PagePoint> own{place.centre};
        if (!fitsInside(inner))
          own = beside(place.centre, place.width, place.height, inner.width(), inner.height(), ALL_SIDES_ABOVE_FIRST);
        labels_.add(inner, place.centre, own, p);
      } else {
        // The names of a shared place stand beside the box in a list, since the box itself has
        // room for the count at most.
        std::vector<std::string> items = listed(names);
        if (fitsInside(inner))
          labels_.add(inner, place.centre, {place.centre}, p);
        else
          items.insert(items.begin(), countText(names.size()) + ":");
        Label list{"number list", wrapped(items, LABEL_SIZE, true), LABEL_SIZE, true};
        labels_.add(list, place.centre,
                    beside(place.centre, place.width, place.height, list.width(), list.height(), ALL_SIDES_ABOVE_FIRST),
                    p);
      }
      Label code{"code", wrapped(codes, LABEL_SIZE, false), LABEL_SIZE, false};
      labels_.add(code, place.centre,
                  beside(place.centre, place.width, place.height, code.width(), code.height(), ALL_SIDES_RIGHT_FIRST),
                  p);
    }
  }

  std::string points() const {
    const Stop& b = base_;
    std::string out = "<g class=\"base-hole" + std::string(b.far ? " far" : "") + "\" transform=\"translate(" + b.x +
                      " " + b.y + ")\"><circle r=\"" + canvas_.size(BASE_HOLE_RADIUS) + "\"/><path d=\"M-" +
                      canvas_.size(BASE_HOLE_RADIUS) + " 0H" + canvas_.size(BASE_HOLE_RADIUS) + "M0 -" +
                      canvas_.size(BASE_HOLE_RADIUS) + "V" + canvas_.size(BASE_HOLE_RADIUS) + "\"/></g>\n";
    // A zero point at the base hole's place would only be drawn over its symbol, so it is left
    // out.
    if (!samePlace(zero_, base_))
      out += "<circle class=\"zero-point\" cx=\"" + zero_.x + "\" cy=\"" + zero_.y + "\" r=\"" +
             canvas_.size(ZERO_POINT_RADIUS) + "\"/>\n";
    return out;
  }

  std::string chips() const {
    std::string out;
    for (const Place& place : places_) {
      // Taken from the height, which only shrinking changes; the width may also have been widened
      // for a count.
      const double part = place.height / CHIP_HEIGHT;
      out += "<g class=\"chip" + std::string(place.chips.size() > 1 ? " shared" : "") + "\" transform=\"translate(" +
             n(place.at.x) + " " + n(place.at.y) + ")\"><rect x=\"" + canvas_.size(-place.width / 2) + "\" y=\"" +
             canvas_.size(-place.height / 2) + "\" width=\"" + canvas_.size(place.width) + "\" height=\"" +
             canvas_.size(place.height) + "\"/>";
      bool up = false, down = false;
      // Chips sharing a place can differ in their flag, and then both marks are drawn. A flag of 1
      // counts as down and any other value as up.
      for (const std::size_t chip : place.chips) (picture_.chips[chip].keyFlag == 1 ? down : up) = true;
      for (const bool keyUp : {true, false}) {
        if (!(keyUp ? up : down)) continue;
        // The sign turns both offsets: up lies at the upper left, (-0.95, 1.75), and down at the
        // lower right, (0.95, -1.75), so the two marks do not meet.
        const double side = keyUp ? 1 : -1;
        out += "<circle class=\"" + std::string(keyUp ? "key-up" : "key-down") + "\" cx=\"" +
               canvas_.size(-side * KEY_MARK_X * part) + "\" cy=\"" + canvas_.size(side * KEY_MARK_Y * part) +
               "\" r=\"" + canvas_.size(KEY_MARK_RADIUS * part) + "\"/>";
      }
      out += "</g>";
    }
    return out;
  }

  std::string axes(BoardDrawing& result) const {
    const double right = view_.frameWidth, top = view_.frameHeight;
    const SitePoint corner = view_.upperRight();
    // Three texts filled side by side and joined at the end, so the grid lies under the table's
    // edges and both lie under the axes.
    std::string grid = "<g class=\"grid\">", edge = "<g class=\"table-edge\">";
    std::string ticks = "<g class=\"axes\"><rect class=\"axis\" x=\"" + canvas_.x(0) + "\" y=\"" + canvas_.y(0) +
                        "\" width=\"" + canvas_.size(right) + "\" height=\"" + canvas_.size(top) + "\"/>";
    for (const double x : view_.ticksX) {
      // The grid line is written at the tick's own table value, while its mark and number need the
      // place on the page.
      const double at = view_.page({x, 0}).x;
      grid +=
          "<line x1=\"" + n(x) + "\" y1=\"" + canvas_.y(0) + "\" x2=\"" + n(x) + "\" y2=\"" + canvas_.y(top) + "\"/>";
      ticks += canvas_.line("axis", {at, 0}, {at, -TICK_LENGTH});
      const Label number{"tick-x", {n(x)}, TICK_NUMBER_SIZE, false};
      // The number hangs half a millimetre below the end of the mark; half its height is added
      // because text is placed by its centre.
      ticks += canvas_.text(number, {at, -TICK_LENGTH - 0.5 - number.height() / 2});
    }
    for (const double y : view_.ticksY) {
      const double at = view_.page({0, y}).y;
      grid +=
          "<line x1=\"" + canvas_.x(0) + "\" y1=\"" + n(y) + "\" x2=\"" + canvas_.x(right) + "\" y2=\"" + n(y) + "\"/>";
      ticks += canvas_.line("axis", {0, at}, {-TICK_LENGTH, at});
      const Label number{"tick-y", {n(y)}, TICK_NUMBER_SIZE, false};
      ticks += canvas_.text(number, {-TICK_LENGTH - 0.6 - number.width() / 2, at});
    }
    const Label x{"axis-name", {"X"}, AXIS_NAME_SIZE, true}, y{"axis-name", {"Y"}, AXIS_NAME_SIZE, true};
    ticks += canvas_.text(x, {right + view_.marginRight / 2, 0}) + canvas_.text(y, {0, top + view_.marginTop / 2});
    // The table's edges, where they cross the frame.
    for (const double e : {0.0, TABLE_EDGE}) {
      // The edge has to lie within the frame, and the table's side has to share a stretch with the
      // frame in the other direction. A frame from y = -50 to -10 gives max 0 and min -10, so no
      // upright edge is drawn.
      if (e >= view_.origin.x && e <= corner.x && std::max(0.0, view_.origin.y) < std::min(TABLE_EDGE, corner.y)) {
        edge += "<line x1=\"" + n(e) + "\" y1=\"" + y1Clip(0) + "\" x2=\"" + n(e) + "\" y2=\"" + y1Clip(TABLE_EDGE) +
                "\"/>";
        result.tableEdgeInView = true;
      }
      if (e >= view_.origin.y && e <= corner.y && std::max(0.0, view_.origin.x) < std::min(TABLE_EDGE, corner.x)) {
        edge += "<line x1=\"" + x1Clip(0) + "\" y1=\"" + n(e) + "\" x2=\"" + x1Clip(TABLE_EDGE) + "\" y2=\"" + n(e) +
                "\"/>";
        result.tableEdgeInView = true;
      }
    }
    return grid + "</g>\n" + edge + "</g>\n" + ticks + "</g>\n";
  }

  // A table coordinate on the edge, held within the frame.
  std::string x1Clip(double x) const {
    // Inside the frame the value is written as it is; beyond it the line ends on the frame's side.
    const double from = view_.origin.x, to = view_.upperRight().x;
    return x < from ? canvas_.x(0) : x > to ? canvas_.x(view_.frameWidth) : n(x);
  }
  std::string y1Clip(double y) const {
    const double from = view_.origin.y, to = view_.upperRight().y;
    return y < from ? canvas_.y(0) : y > to ? canvas_.y(view_.frameHeight) : n(y);
  }

  // Picture and view are held by reference and have to outlive the drawing, as they do in
  // drawBoard.
  const BoardPicture& picture_;
  const BoardView& view_;
  Canvas canvas_;
  std::vector<Place> places_;
  std::vector<std::size_t> placeOfChip_;
  std::vector<PageBox> symbols_;
  std::size_t baseSymbol_ = 0, zeroSymbol_ = 0;
  Stop base_, zero_;
  // Filled by leg() and addBreak(), so the legs must be built before the SVG is joined together.
  std::string heads_, breaks_;
  std::vector<PendingStep> steps_;
  LabelSet labels_;
};

}  // namespace

BoardPicture jobPicture(const PlacementJob& job, std::span<const Int16> otherRoute) {
  BoardPicture picture;
  picture.baseHole = job.sites[0];
  // The job numbers its chips from 1, with slot 0 for the base hole, while the picture counts from
  // 0; the name keeps the job's number. A count of zero or less gives no chips and one empty
  // route.
  for (Int16 k = 1; k <= job.chipCount; ++k)
    picture.chips.push_back({job.sites[k], std::to_string(k), job.setups[k].typeCode, job.setups[k].keyFlag});
  BoardRoute route;
  for (Int16 step = 1; step <= job.chipCount; ++step)
    route.chips.push_back(static_cast<std::size_t>(job.route[step] - 1));
  picture.routes.push_back(route);
  // An empty route means there is nothing to compare, and `compared` stays unset. Unlike
  // job.route, this list is read from its first element.
  if (!otherRoute.empty()) {
    BoardRoute other;
    for (const Int16 chip : otherRoute) other.chips.push_back(static_cast<std::size_t>(chip - 1));
    picture.compared = other;
  }
  picture.summary = "Плата в координатах стола: базовое отверстие в точке " + n(job.sites[0].x) + "; " +
                    n(job.sites[0].y) + ", микросхем: " + std::to_string(job.chipCount) +
                    "; путь стола от базового отверстия";
  // Names the chips in the order of the route, by the job's numbers. draw() puts the sentence into
  // the SVG as its spoken label.
  for (Int16 step = 1; step <= job.chipCount; ++step)
    picture.summary += (step == 1 ? " через микросхемы " : ", ") + std::to_string(job.route[step]);
  picture.summary += " и обратно";
  return picture;
}

BoardDrawing drawBoard(const BoardPicture& picture) {
  std::vector<SitePoint> sites;
  for (const BoardChip& chip : picture.chips) sites.push_back(chip.at);
  // A page size given with the picture decides the view; without one, viewOf works with its own
  // default.
  const BoardView view = picture.pageSize
                             ? viewOf(sites, picture.baseHole, picture.pageSize->first, picture.pageSize->second)
                             : viewOf(sites, picture.baseHole);
  return Drawing(picture, view).draw();
}

}  // namespace chipplan
