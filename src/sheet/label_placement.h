// Labels of a drawing placed so that none covers another label, a symbol it
// does not name, or another label's leader line; in millimetres of the
// printed page, y upwards.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace chipplan {

struct PagePoint {
  double x = 0;
  double y = 0;
};

struct PageBox {
  double left = 0, bottom = 0, right = 0, top = 0;

  static PageBox around(PagePoint centre, double width, double height) {
    return {centre.x - width / 2, centre.y - height / 2, centre.x + width / 2, centre.y + height / 2};
  }
  // The least box holding the points, which are at least one.
  static PageBox bounding(std::initializer_list<PagePoint> points) {
    const PagePoint first = *points.begin();
    PageBox box{first.x, first.y, first.x, first.y};
    for (const PagePoint& p : points) {
      box.left = std::min(box.left, p.x);
      box.bottom = std::min(box.bottom, p.y);
      box.right = std::max(box.right, p.x);
      box.top = std::max(box.top, p.y);
    }
    return box;
  }
  bool overlaps(const PageBox& other) const {
    return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
  }
  bool contains(PagePoint p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
  bool holds(const PageBox& inner) const {
    return inner.left >= left && inner.right <= right && inner.bottom >= bottom && inner.top <= top;
  }
};

struct LabelRequest {
  PagePoint anchor;  // what the label names: a chip's centre, a leg's middle
  double width = 0;
  double height = 0;
  // Centres next to the anchor, best first, where the label needs no leader.
  std::vector<PagePoint> ownPlaces;
  // The symbol the label names, which it may cover (a chip's number in its box).
  std::optional<std::size_t> ownSymbol;
};

struct LabelPlace {
  bool placed = false;
  PagePoint centre;
  // Away from its own places: a line ties the label to what it names, from
  // the label's nearest edge to the anchor, or to the edge of the label's
  // own symbol where it has one.
  bool leader = false;
  PagePoint leaderFrom, leaderTo;
};

// Takes the labels, the symbols already drawn and the area every label must
// lie in; gives a place for each label, or none (placed false) where no free
// place is left within reach of its anchor. Labels keep a small gap
// between them. Each label takes the first free place of its own, else the
// nearest free place on rings around its anchor whose leader crosses no
// label, and of those the nearest whose leader crosses no symbol either, if
// there is one: in a tight cluster a leader may have to pass over a
// neighbour to reach its own symbol, but never through a label. The labels are
// taken in their order; when some find no place, the pass is repeated a few
// times with those first, and the pass that leaves the fewest out is kept.
// The same input always gives the same places.
std::vector<LabelPlace> placeLabels(std::span<const LabelRequest> labels, std::span<const PageBox> symbols,
                                    const PageBox& area);

}  // namespace chipplan
