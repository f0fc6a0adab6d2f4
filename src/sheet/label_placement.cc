#include "sheet/label_placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace chipplan {

namespace {

// Room kept clear between a label and whatever is next to it.
constexpr double GAP = 0.4;
// The rings around an anchor: how far apart, how far out at most, and
// roughly how far apart the places on one ring are.
constexpr double RING_STEP = 1.2;
constexpr double REACH = 40;
constexpr double RING_SPACING = 1.2;
constexpr int PASSES = 4;
// The side of the cells that keep what is placed, so that a place is held
// against what lies near it only: a whole board has thousands of labels.
constexpr double CELL = 4;

struct Segment {
  PagePoint from, to;
};

PageBox grown(const PageBox& box, double by) { return {box.left - by, box.bottom - by, box.right + by, box.top + by}; }

// Whether the segment passes through the inside of the box (Liang-Barsky).
bool crosses(const Segment& s, const PageBox& box) {
  const double dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
  double enter = 0, leave = 1;
  const auto clip = [&](double p, double q) {
    if (p == 0) return q > 0;
    const double t = q / p;
    if (p < 0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
    return enter < leave;
  };
  return clip(-dx, s.from.x - box.left) && clip(dx, box.right - s.from.x) && clip(-dy, s.from.y - box.bottom) &&
         clip(dy, box.top - s.from.y);
}

PagePoint nearestOnBox(PagePoint p, const PageBox& box) {
  return {std::clamp(p.x, box.left, box.right), std::clamp(p.y, box.bottom, box.top)};
}

// Centres on the rings around the anchor, nearest ring first; on each, the
// place to the right first, then alternately above and below it.
std::vector<PagePoint> ringPlaces(const LabelRequest& label) {
  std::vector<PagePoint> places;
  for (double r = RING_STEP; r <= REACH; r += RING_STEP) {
    const int count = std::max(8, static_cast<int>(std::lround(2 * std::numbers::pi * r / RING_SPACING)));
    for (int i = 0; i < count; ++i) {
      const int turn = i % 2 == 0 ? i / 2 : -(i + 1) / 2;
      const double angle = 2 * std::numbers::pi * turn / count;
      places.push_back({label.anchor.x + std::cos(angle) * (r + label.width / 2),
                        label.anchor.y + std::sin(angle) * (r + label.height / 2)});
    }
  }
  return places;
}

// Where the segment from inside the box leaves it.
PagePoint leaving(const PageBox& box, PagePoint from, PagePoint to) {
  double leave = 1;
  const auto clip = [&leave](double p, double q) {
    if (p > 0) leave = std::min(leave, q / p);
  };
  const double dx = to.x - from.x, dy = to.y - from.y;
  clip(-dx, from.x - box.left);
  clip(dx, box.right - from.x);
  clip(-dy, from.y - box.bottom);
  clip(dy, box.top - from.y);
  leave = std::max(leave, 0.0);
  return {from.x + dx * leave, from.y + dy * leave};
}

// What stands where: each thing by the cells of the area its box touches,
// a thing outside the area by the nearest cells.
class Cells {
 public:
  explicit Cells(const PageBox& area)
      : area_(area),
        columns_(std::max(1, static_cast<int>(std::ceil((area.right - area.left) / CELL)))),
        rows_(std::max(1, static_cast<int>(std::ceil((area.top - area.bottom) / CELL)))),
        cells_(static_cast<std::size_t>(columns_ * rows_)) {}

  void add(const PageBox& box, std::size_t id) {
    forEachCell(box, [&](std::vector<std::size_t>& cell) {
      cell.push_back(id);
      return false;
    });
  }
  // Whether hit(id) holds for anything whose cells the box touches.
  template <typename Hit>
  bool any(const PageBox& box, Hit hit) const {
    return const_cast<Cells*>(this)->forEachCell(
        box, [&](const std::vector<std::size_t>& cell) { return std::any_of(cell.begin(), cell.end(), hit); });
  }

 private:
  int clamped(double v, double from, int count) const {
    return std::clamp(static_cast<int>(std::floor((v - from) / CELL)), 0, count - 1);
  }
  template <typename Visit>
  bool forEachCell(const PageBox& box, Visit visit) {
    const int x0 = clamped(box.left, area_.left, columns_), x1 = clamped(box.right, area_.left, columns_);
    const int y0 = clamped(box.bottom, area_.bottom, rows_), y1 = clamped(box.top, area_.bottom, rows_);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (visit(cells_[static_cast<std::size_t>(y * columns_ + x)])) return true;
    return false;
  }

  PageBox area_;
  int columns_, rows_;
  std::vector<std::vector<std::size_t>> cells_;
};

PageBox boundsOf(const Segment& s) {
  return {std::min(s.from.x, s.to.x), std::min(s.from.y, s.to.y), std::max(s.from.x, s.to.x),
          std::max(s.from.y, s.to.y)};
}

class Pass {
 public:
  Pass(std::span<const LabelRequest> labels, std::span<const PageBox> symbols, const PageBox& area,
       const std::vector<std::vector<PagePoint>>& rings)
      : labels_(labels),
        symbols_(symbols),
        area_(area),
        rings_(rings),
        places_(labels.size()),
        symbolCells_(area),
        takenCells_(area),
        leaderCells_(area) {
    for (std::size_t s = 0; s < symbols.size(); ++s) symbolCells_.add(symbols[s], s);
  }

  // A leader over a symbol it does not name is taken only where every
  // place within reach has one.
  void place(std::size_t i) {
    const LabelRequest& label = labels_[i];
    for (const PagePoint& centre : label.ownPlaces)
      if (fits(i, centre, false) == Fit::CLEAR) return take(i, centre, false);
    std::optional<PagePoint> overSymbol;
    for (const PagePoint& centre : rings_[i]) {
      const Fit fit = fits(i, centre, true);
      if (fit == Fit::CLEAR) return take(i, centre, true);
      if (fit == Fit::OVER_SYMBOL && !overSymbol) overSymbol = centre;
    }
    if (overSymbol) return take(i, *overSymbol, true);
    ++missing_;
  }

  std::vector<LabelPlace> places() const { return places_; }
  int missing() const { return missing_; }
  double leaderLength() const { return leaderLength_; }

 private:
  enum class Fit { CLEAR, OVER_SYMBOL, NO };

  Segment leaderTo(std::size_t i, const PageBox& box) const {
    const LabelRequest& label = labels_[i];
    const PagePoint end = nearestOnBox(label.anchor, box);
    if (!label.ownSymbol) return {end, label.anchor};
    return {end, leaving(symbols_[*label.ownSymbol], label.anchor, end)};
  }

  Fit fits(std::size_t i, PagePoint centre, bool leader) const {
    const LabelRequest& label = labels_[i];
    const PageBox box = PageBox::around(centre, label.width, label.height);
    if (!area_.holds(box)) return Fit::NO;
    const PageBox spaced = grown(box, GAP);
    if (takenCells_.any(spaced, [&](std::size_t t) { return spaced.overlaps(taken_[t]); })) return Fit::NO;
    if (symbolCells_.any(
            spaced, [&](std::size_t s) { return (leader || label.ownSymbol != s) && spaced.overlaps(symbols_[s]); }))
      return Fit::NO;
    if (leaderCells_.any(spaced, [&](std::size_t l) { return crosses(leaders_[l], spaced); })) return Fit::NO;
    if (!leader) return Fit::CLEAR;
    const Segment line = leaderTo(i, box);
    const PageBox reach = boundsOf(line);
    if (takenCells_.any(reach, [&](std::size_t t) { return crosses(line, taken_[t]); })) return Fit::NO;
    if (symbolCells_.any(reach, [&](std::size_t s) {
          return label.ownSymbol != s && !symbols_[s].contains(label.anchor) && crosses(line, symbols_[s]);
        }))
      return Fit::OVER_SYMBOL;
    return Fit::CLEAR;
  }

  void take(std::size_t i, PagePoint centre, bool leader) {
    const LabelRequest& label = labels_[i];
    const PageBox box = PageBox::around(centre, label.width, label.height);
    LabelPlace& place = places_[i];
    place = {true, centre, leader, {}, {}};
    if (leader) {
      const Segment line = leaderTo(i, box);
      place.leaderFrom = line.from;
      place.leaderTo = line.to;
      leaderCells_.add(boundsOf(line), leaders_.size());
      leaders_.push_back(line);
      leaderLength_ += std::hypot(line.to.x - line.from.x, line.to.y - line.from.y);
    }
    takenCells_.add(box, taken_.size());
    taken_.push_back(box);
  }

  std::span<const LabelRequest> labels_;
  std::span<const PageBox> symbols_;
  PageBox area_;
  const std::vector<std::vector<PagePoint>>& rings_;
  std::vector<LabelPlace> places_;
  std::vector<PageBox> taken_;
  std::vector<Segment> leaders_;
  Cells symbolCells_, takenCells_, leaderCells_;
  int missing_ = 0;
  double leaderLength_ = 0;
};

}  // namespace

std::vector<LabelPlace> placeLabels(std::span<const LabelRequest> labels, std::span<const PageBox> symbols,
                                    const PageBox& area) {
  std::vector<std::vector<PagePoint>> rings;
  rings.reserve(labels.size());
  for (const LabelRequest& label : labels) rings.push_back(ringPlaces(label));

  std::vector<std::size_t> order(labels.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::vector<LabelPlace> best;
  int bestMissing = -1;
  double bestLength = 0;
  for (int pass = 0; pass < PASSES; ++pass) {
    Pass attempt(labels, symbols, area, rings);
    for (const std::size_t i : order) attempt.place(i);
    const bool better = bestMissing < 0 || attempt.missing() < bestMissing ||
                        (attempt.missing() == bestMissing && attempt.leaderLength() < bestLength);
    if (better) {
      best = attempt.places();
      bestMissing = attempt.missing();
      bestLength = attempt.leaderLength();
    }
    if (attempt.missing() == 0) break;
    // Those left out go first next time, the others keep their order.
    const std::vector<LabelPlace> got = attempt.places();
    std::stable_partition(order.begin(), order.end(), [&got](std::size_t i) { return !got[i].placed; });
  }
  return best;
}

}  // namespace chipplan
