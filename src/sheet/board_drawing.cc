#include "sheet/board_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "job/real.h"
#include "sheet/html_text.h"
#include "text/number_format.h"
#include "text/round_trip_text.h"

namespace chipplan {

namespace {

// Sizes in board units for a board of the chips' own range, 0..TABLE_RANGE; a base
// hole far out widens the board and all of them with it.
constexpr double CHIP_HALF_WIDTH = 4;
constexpr double CHIP_HALF_HEIGHT = 6;
constexpr double KEY_MARK_X = 2;
constexpr double KEY_MARK_Y = 4.4;
constexpr double KEY_MARK_RADIUS = 1.1;
constexpr double BASE_HOLE_RADIUS = 3;
constexpr double HEAD_LENGTH = 5;
constexpr double NUMBER_SIZE = 6;
constexpr double LABEL_SIZE = 5;
constexpr double MARGIN_LEFT = 20, MARGIN_BOTTOM = 14, MARGIN_TOP = 10, MARGIN_RIGHT = 14;
constexpr int MAX_TICKS = 10;

struct Extent {
  double minX = 0, maxX = TABLE_RANGE, minY = 0, maxY = TABLE_RANGE;

  void take(const SitePoint& p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
};

// 1, 2.5 or 5 times a power of ten, the smallest that keeps the ticks of the
// span at MAX_TICKS or fewer.
double tickStep(double span) {
  for (double power = 10;; power *= 10)
    for (const double factor : {1.0, 2.5, 5.0})
      if (span / (power * factor) <= MAX_TICKS) return power * factor;
}

std::string n(double v) { return roundTripText(plainZero(v)); }

std::string point(const SitePoint& p) { return n(p.x) + " " + n(p.y); }

std::string line(std::string_view cls, const SitePoint& from, const SitePoint& to) {
  return "<line class=\"" + std::string(cls) + "\" x1=\"" + n(from.x) + "\" y1=\"" + n(from.y) + "\" x2=\"" + n(to.x) +
         "\" y2=\"" + n(to.y) + "\"/>";
}

// Text stands upright again inside the upward-turned drawing.
std::string label(std::string_view cls, const SitePoint& at, std::string_view text) {
  return "<text class=\"" + std::string(cls) + "\" transform=\"translate(" + point(at) + ") scale(1 -1)\">" +
         std::string(text) + "</text>";
}

std::string arrowHead(std::string_view id, double unit, double setBack) {
  const double scale = 10 / (HEAD_LENGTH * unit);
  return "<marker id=\"" + std::string(id) + "\" viewBox=\"0 0 10 10\" refX=\"" + n(10 + setBack * scale) +
         "\" refY=\"5\" markerUnits=\"userSpaceOnUse\" markerWidth=\"" + n(HEAD_LENGTH * unit) + "\" markerHeight=\"" +
         n(HEAD_LENGTH * unit) + "\" orient=\"auto\"><path d=\"M0 0L10 5L0 10z\"/></marker>";
}

SitePoint midpoint(const SitePoint& a, const SitePoint& b) { return {a.x / 2 + b.x / 2, a.y / 2 + b.y / 2}; }

std::string typeCodeText(double typeCode) {
  Text code = formatReal(typeCode, 3, 0);
  zeroFill(code);
  return std::string(code);
}

std::string axes(const Extent& e, double step, double unit) {
  std::string grid = "<g class=\"grid\">";
  std::string ticks =
      "<g class=\"axes\">" + line("axis", {e.minX, 0}, {e.maxX, 0}) + line("axis", {0, e.minY}, {0, e.maxY});
  const double tick = 1.5 * unit;
  // Counted in whole steps, so no tick drifts by summing.
  for (double i = e.minX / step; i <= e.maxX / step; ++i) {
    const double x = i * step;
    grid += line("grid", {x, e.minY}, {x, e.maxY});
    ticks += line("axis", {x, -tick}, {x, tick}) + label("tick-x", {x, -tick - LABEL_SIZE * unit}, n(x));
  }
  for (double i = e.minY / step; i <= e.maxY / step; ++i) {
    const double y = i * step;
    grid += line("grid", {e.minX, y}, {e.maxX, y});
    ticks += line("axis", {-tick, y}, {tick, y}) + label("tick-y", {-tick - unit, y}, n(y));
  }
  ticks += label("axis-name", {e.maxX + 4 * unit, 0}, "X") + label("axis-name", {0, e.maxY + 4 * unit}, "Y");
  return grid + "</g>" + ticks + "</g>";
}

std::string chip(const PlacementJob& job, Int16 k, double unit) {
  const SitePoint& at = job.sites[k];
  const ChipSetup& setup = job.setups[k];
  const bool keyUp = setup.keyFlag == 0;
  const double side = keyUp ? 1 : -1;
  return "<g class=\"chip\" transform=\"translate(" + point(at) + ")\"><rect x=\"" + n(-CHIP_HALF_WIDTH * unit) +
         "\" y=\"" + n(-CHIP_HALF_HEIGHT * unit) + "\" width=\"" + n(2 * CHIP_HALF_WIDTH * unit) + "\" height=\"" +
         n(2 * CHIP_HALF_HEIGHT * unit) + "\"/><circle class=\"" + (keyUp ? "key-up" : "key-down") + "\" cx=\"" +
         n(-side * KEY_MARK_X * unit) + "\" cy=\"" + n(side * KEY_MARK_Y * unit) + "\" r=\"" +
         n(KEY_MARK_RADIUS * unit) + "\"/>" + "<g font-size=\"" + n(NUMBER_SIZE * unit) + "\">" +
         label("number", {0, 0}, std::to_string(k)) + "</g>" +
         label("code", {(CHIP_HALF_WIDTH + 0.7) * unit, 0}, typeCodeText(setup.typeCode)) + "</g>";
}

std::string summary(const PlacementJob& job) {
  std::string text = "Плата в координатах стола: базовое отверстие в точке " + n(job.sites[0].x) + "; " +
                     n(job.sites[0].y) + ", микросхем: " + std::to_string(job.chipCount) +
                     "; путь стола от базового отверстия";
  for (Int16 step = 1; step <= job.chipCount; ++step)
    text += (step == 1 ? " через микросхемы " : ", ") + std::to_string(job.route[step]);
  return text + " и обратно";
}

}  // namespace

std::string drawBoard(const PlacementJob& job, std::span<const Int16> otherRoute) {
  const Int16 count = job.chipCount;
  const SitePoint& baseHole = job.sites[0];
  Extent e;
  e.take(baseHole);
  for (Int16 k = 1; k <= count; ++k) e.take(job.sites[k]);
  const double tick = tickStep(std::max(e.maxX - e.minX, e.maxY - e.minY));
  e = {std::floor(e.minX / tick) * tick, std::ceil(e.maxX / tick) * tick, std::floor(e.minY / tick) * tick,
       std::ceil(e.maxY / tick) * tick};
  const double unit = std::max(e.maxX - e.minX, e.maxY - e.minY) / TABLE_RANGE;

  std::string out = "<svg class=\"board\" viewBox=\"" + n(e.minX - MARGIN_LEFT * unit) + " " +
                    n(-(e.maxY + MARGIN_TOP * unit)) + " " + n(e.maxX - e.minX + (MARGIN_LEFT + MARGIN_RIGHT) * unit) +
                    " " + n(e.maxY - e.minY + (MARGIN_TOP + MARGIN_BOTTOM) * unit) + "\" role=\"img\" aria-label=\"" +
                    htmlEscaped(summary(job)) + "\">\n<defs>" +
                    arrowHead("leg-head", unit, (CHIP_HALF_HEIGHT + 1) * unit) +
                    arrowHead("approach-head", unit, (BASE_HOLE_RADIUS + 0.5) * unit) +
                    arrowHead("other-head", unit, (CHIP_HALF_HEIGHT + 1) * unit) + "</defs>\n";
  out += "<g transform=\"scale(1 -1)\" font-size=\"" + n(LABEL_SIZE * unit) + "\" stroke-width=\"" + n(unit) + "\">\n" +
         axes(e, tick, unit) + "\n";

  if (!otherRoute.empty()) {
    std::vector<SitePoint> stops{baseHole};
    out += "<g class=\"other-route\">";
    for (const Int16 chip : otherRoute) stops.push_back(job.sites[chip]);
    stops.push_back(baseHole);
    for (std::size_t i = 1; i < stops.size(); ++i) out += line("other-leg", stops[i - 1], stops[i]);
    out += "</g>\n";
  }

  out += line("approach", {0, 0}, baseHole) + "\n<g class=\"legs\">";
  std::string numbers = "<g class=\"steps\">" + label("step approach-step", midpoint({0, 0}, baseHole), "0");
  for (Int16 step = 1; step <= count + 1; ++step) {
    const SitePoint& from = job.sites[job.route[step - 1]];
    const SitePoint& to = step <= count ? job.sites[job.route[step]] : baseHole;
    out += line("leg", from, to);
    numbers += label("step", midpoint(from, to), std::to_string(step));
  }
  out += "</g>\n<g class=\"base-hole\" transform=\"translate(" + point(baseHole) + ")\"><circle r=\"" +
         n(BASE_HOLE_RADIUS * unit) + "\"/><path d=\"M" + n(-BASE_HOLE_RADIUS * unit) + " 0H" +
         n(BASE_HOLE_RADIUS * unit) + "M0 " + n(-BASE_HOLE_RADIUS * unit) + "V" + n(BASE_HOLE_RADIUS * unit) +
         "\"/></g>\n<g class=\"chips\">";
  for (Int16 k = 1; k <= count; ++k) out += chip(job, k, unit);
  out += "</g>\n" + numbers + "</g>\n</g>\n</svg>";
  return out;
}

}  // namespace chipplan
