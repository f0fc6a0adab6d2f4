// The measure the tour solver counts in: whole millionths of a unit, so that
// every comparison of lengths is exact.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "job/placement_job.h"

namespace chipplan::detail {

using Units = std::int64_t;

inline constexpr double UNITS_PER_LENGTH = 1e6;

// The leg between two points, their coordinates rounded to whole millionths
// first, so that legs are whole numbers and keep the triangle inequality.
Units legUnits(const SitePoint& a, const SitePoint& b);

// Symmetric costs between nodes 0..size-1.
class Costs {
 public:
  explicit Costs(int size) : size_(size), cost_(static_cast<std::size_t>(size * size)) {}
  int size() const { return size_; }
  Units operator()(int i, int j) const { return cost_[index(i, j)]; }
  const Units* row(int i) const { return &cost_[index(i, 0)]; }
  void set(int i, int j, Units cost) {
    cost_[index(i, j)] = cost;
    cost_[index(j, i)] = cost;
  }

 private:
  std::size_t index(int i, int j) const { return static_cast<std::size_t>(i * size_ + j); }
  int size_;
  std::vector<Units> cost_;
};

// Node 0 is the base hole, node k chip k.
Costs boardCosts(const SitePoint& baseHole, std::span<const SitePoint> chips);

// The greatest common divisor of all costs: every tour length is a multiple
// of it, so a lower bound may be rounded up to it.
Units lengthQuantum(const Costs& costs);

// `tour` lists nodes from 0 and closes back to 0.
Units tourCost(const Costs& costs, const std::vector<int>& tour);

}  // namespace chipplan::detail
