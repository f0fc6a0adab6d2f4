// What must hold for a whole run whatever the operator types: shared by the
// fuzzer and by the test suite, which replays the fuzzer's seeds and findings.
#pragma once

#include <string>
#include <string_view>

namespace chipplan::fuzz {

// Runs one job with `input` as every byte typed on the console, on an
// in-memory console and snapshot file and the off-screen surface, three
// times: as a scripted run and as typed at a terminal with the greedy route,
// and as a scripted run with the shortest route. Gives the first rule a run
// broke, or an empty text when all kept them all.
std::string checkRun(std::string_view input);

// How far the moves of a program line may reach: between points of the board
// (0..250) or, from or back to a base hole off it, any distance.
enum class Reach { WITHIN_BOARD, ANY };

// The three kinds of table program line, as CP866 bytes.
bool isApproachLine(std::string_view line);
bool isChipLine(std::string_view line, Reach reach);
bool isReturnLine(std::string_view line, Reach reach);

}  // namespace chipplan::fuzz
