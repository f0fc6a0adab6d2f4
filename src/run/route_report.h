// The route as the console shows it once a planner has filled it in.
#pragma once

#include <string_view>

#include "job/placement_job.h"
#include "planning/shortest_route.h"
#include "ports/console.h"
#include "text/cp866.h"
#include "text/job_words.h"

namespace chipplan {

// The heading above the route numbers, whichever way the route is planned.
inline constexpr auto ROUTE_HEADING = cp866Joined("      ", ROUTE_HEADING_WORDS);
inline constexpr std::string_view NOT_PROVED_LINE =
    "Поиск прерван: путь стола может быть не кратчайшим из возможных."_cp866;

// Writes the heading, the route numbers on one line (four places each) and,
// for a route not proved the shortest, the line that says so.
void printRoute(const PlacementJob& job, Console& console, TourProof proof = TourProof::PROVED);

}  // namespace chipplan
