// The board of a job, or of a whole board's jobs, as an inline SVG drawing
// in table coordinates, drawn to the chips' extent.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "job/placement_job.h"

namespace chipplan {

struct BoardChip {
  SitePoint at;
  std::string name;  // the chip's number, or its designator
  double typeCode = 0;
  double keyFlag = 0;
};

inline constexpr std::size_t BOARD_ROUTE_STYLES = 6;

// A route from the base hole through chips and back.
struct BoardRoute {
  std::vector<std::size_t> chips;  // indices into BoardPicture::chips, in visiting order
};

// What the drawing shows; routes.size() > 1 draws each route in a style of
// its own (the styles job-1 … job-BOARD_ROUTE_STYLES, again from the first
// after the last), its number (counted from 1) on each of its legs.
struct BoardPicture {
  SitePoint baseHole;
  std::vector<BoardChip> chips;
  std::vector<BoardRoute> routes;
  std::optional<BoardRoute> compared;  // drawn faintly beside, unnumbered
  std::string summary;                 // what the drawing shows, for a reader that cannot see it
  // The printed drawing's width and the height it may take at most, in
  // millimetres; none for the job sheet's column.
  std::optional<std::pair<double, double>> pageSize;
};

struct BoardDrawing {
  std::string svg;
  int labelsLeftOut = 0;  // found no free place: the tables have them
  bool sharedPlaces = false;
  bool leaders = false;
  bool tableEdgeInView = false;
  bool farPoint = false;
};

// A job's chips by their numbers, its route, and otherRoute (the chips in
// visiting order) as the compared one when given.
BoardPicture jobPicture(const PlacementJob& job, std::span<const Int16> otherRoute = {});

// Axes with the ticks' numbers, the table's edge faintly where it is in
// view, the base hole, every place of chips as a box with its key marks,
// the approach from the table's zero point, and each route as arrows; the
// chips' numbers (in their box where they fit, else beside it), the type
// codes, the steps' numbers and a far point's coordinates placed where they
// cover no other text and no symbol, with a leader line where they stand
// away. Chips at one place are one box with their count and one label
// listing them; a leg of no length draws nothing. Places of chips and of a
// near base hole are the chips' own reals, exactly; the y axis is turned
// upwards once for the whole drawing.
BoardDrawing drawBoard(const BoardPicture& picture);

}  // namespace chipplan
