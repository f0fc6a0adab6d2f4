// Cost of the shortest tour of 30 chips, in process: the random boards in
// whole units and in hundredths and each degenerate family, solved in turn,
// and each board of the hard families alone. Every run reports the boards
// whose budget ran out.
#include <benchmark/benchmark.h>

#include <vector>

#include "tour/shortest_tour.h"
#include "tour_boards.h"

namespace chipplan::bench {
namespace {

void solveInTurn(benchmark::State& state, const std::vector<TourBoard>& boards) {
  std::size_t next = 0;
  long unproved = 0;
  for (auto _ : state) {
    const TourBoard& board = boards[next++ % boards.size()];
    const ShortestTour tour = findShortestTour(board.baseHole, board.chips);
    unproved += tour.proved ? 0 : 1;
    benchmark::DoNotOptimize(tour.length);
  }
  state.counters["unproved"] = static_cast<double>(unproved);
}

std::vector<TourBoard> everyOther(const std::vector<TourBoard>& boards, std::size_t first) {
  std::vector<TourBoard> chosen;
  for (std::size_t k = first; k < boards.size(); k += 2) chosen.push_back(boards[k]);
  return chosen;
}

}  // namespace
}  // namespace chipplan::bench

int main(int argc, char** argv) {
  using namespace chipplan::bench;
  const std::vector<TourBoard> random = randomBoards();
  const std::vector<TourBoard> wholeUnits = everyOther(random, 0), hundredths = everyOther(random, 1);
  const std::vector<TourBoard> hard = hardBoards();
  benchmark::RegisterBenchmark("BM_ShortestTour/random/whole units",
                               [&wholeUnits](benchmark::State& state) { solveInTurn(state, wholeUnits); });
  benchmark::RegisterBenchmark("BM_ShortestTour/random/hundredths",
                               [&hundredths](benchmark::State& state) { solveInTurn(state, hundredths); });
  const std::vector<TourFamily> families = degenerateFamilies();
  for (const TourFamily& family : families)
    benchmark::RegisterBenchmark(("BM_ShortestTour/" + family.name).c_str(),
                                 [&family](benchmark::State& state) { solveInTurn(state, family.boards); });
  for (const TourBoard& board : hard)
    benchmark::RegisterBenchmark(("BM_ShortestTour/" + board.name).c_str(), [&board](benchmark::State& state) {
      solveInTurn(state, std::vector<TourBoard>{board});
    });
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
