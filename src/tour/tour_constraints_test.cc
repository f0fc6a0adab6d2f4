#include "tour/tour_constraints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace chipplan::detail {
namespace {

struct Fix {
  int i, j;
  Edge state;  // IN or OUT
};

struct Expected {
  int i, j;
  Edge state;
};

// Fixes edges in turn and checks what propagation made of the others.
TEST(Constraints, PropagatesWhatTheFixedEdgesForce) {
  struct Case {
    std::string name;
    int size;
    std::vector<Fix> fixes;
    bool feasible;  // of the last fix; all before it succeed
    std::vector<Expected> expected;
  };
  const Case cases[] = {
      {"two edges in close a node",
       5,
       {{0, 1, Edge::IN}, {0, 2, Edge::IN}},
       true,
       {{0, 3, Edge::OUT}, {0, 4, Edge::OUT}, {1, 2, Edge::OUT}, {3, 4, Edge::FREE}}},
      {"a path may not close early",
       5,
       {{0, 1, Edge::IN}, {1, 2, Edge::IN}},
       true,
       {{0, 2, Edge::OUT}, {1, 3, Edge::OUT}, {1, 4, Edge::OUT}, {2, 3, Edge::FREE}}},
      {"a path of every node closes",
       4,
       {{0, 1, Edge::IN}, {1, 2, Edge::IN}, {2, 3, Edge::IN}},
       true,
       {{3, 0, Edge::IN}, {0, 2, Edge::OUT}, {1, 3, Edge::OUT}}},
      // Of the three tours of four nodes one avoids 0-1: 0-2-1-3-0.
      {"two edges left are kept",
       4,
       {{0, 1, Edge::OUT}},
       true,
       {{0, 2, Edge::IN}, {0, 3, Edge::IN}, {1, 2, Edge::IN}, {1, 3, Edge::IN}, {2, 3, Edge::OUT}}},
      {"the same fix twice changes nothing",
       5,
       {{0, 1, Edge::IN}, {0, 1, Edge::IN}},
       true,
       {{0, 1, Edge::IN}, {0, 2, Edge::FREE}}},
      {"a third edge in at a node", 5, {{0, 1, Edge::IN}, {0, 2, Edge::IN}, {0, 3, Edge::IN}}, false, {}},
      {"an edge in that propagation fixed out", 5, {{0, 1, Edge::IN}, {1, 2, Edge::IN}, {0, 2, Edge::IN}}, false, {}},
      {"an edge out that propagation fixed in",
       5,
       {{0, 1, Edge::OUT}, {0, 2, Edge::OUT}, {0, 3, Edge::OUT}},
       false,
       {}},
      // 0-1 and 2-3 in, then 1-2 out and 0-3 out leave 1-3 and 0-2 as the
      // only ways to join the two paths, and they make a cycle of all four.
      {"a node left with one edge",
       4,
       {{0, 1, Edge::IN}, {2, 3, Edge::IN}, {1, 2, Edge::OUT}, {1, 3, Edge::OUT}},
       false,
       {}},
  };
  for (const Case& c : cases) {
    Constraints constraints(c.size);
    bool feasible = true;
    for (std::size_t k = 0; k < c.fixes.size(); ++k) {
      const Fix& fix = c.fixes[k];
      feasible = fix.state == Edge::IN ? constraints.fixIn(fix.i, fix.j) : constraints.fixOut(fix.i, fix.j);
      if (k + 1 < c.fixes.size()) {
        ASSERT_TRUE(feasible) << c.name << ", fix " << k;
      }
    }
    EXPECT_EQ(feasible, c.feasible) << c.name;
    for (const Expected& e : c.expected) {
      EXPECT_EQ(constraints.state(e.i, e.j), e.state) << c.name << ": " << e.i << "-" << e.j;
      EXPECT_EQ(constraints.state(e.j, e.i), e.state) << c.name << ": " << e.j << "-" << e.i;
    }
  }
}

}  // namespace
}  // namespace chipplan::detail
