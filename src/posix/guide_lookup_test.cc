#include "posix/guide_lookup.h"

#include <gtest/gtest.h>

#include <set>

namespace chipplan {
namespace {

TEST(GuideLookup, NamesOnlyAGuideThatExists) {
  struct Case {
    const char* executable;
    std::set<std::string> files;
    Documentation wanted;
  };
  const Case cases[] = {
      // A build tree: its docs/ were written at configure time.
      {"/home/op/chipplan/build/chipplan",
       {"/home/op/chipplan/build/docs/guide.md", "/home/op/chipplan/build/docs/chipplan.1"},
       {"man -l /home/op/chipplan/build/docs/chipplan.1", "/home/op/chipplan/build/docs/guide.md"}},
      // Installed with --prefix ~/.local, not where the build was configured for.
      {"/home/op/.local/bin/chipplan",
       {"/home/op/.local/share/doc/chipplan/guide.md"},
       {"man chipplan", "/home/op/.local/share/doc/chipplan/guide.md"}},
      // The configured install, reached through a link from elsewhere.
      {"/opt/tools/chipplan",
       {"/usr/local/share/doc/chipplan/guide.md"},
       {"man chipplan", "/usr/local/share/doc/chipplan/guide.md"}},
      // A program copied away from everything: no guide is named.
      {"/tmp/chipplan", {}, {"man chipplan", ""}},
      // The system gave no path.
      {"", {}, {"man chipplan", ""}},
  };
  for (const Case& c : cases) {
    const Documentation found =
        findDocumentation(c.executable, "../share/doc/chipplan/guide.md", "/usr/local/share/doc/chipplan/guide.md",
                          [&](const std::string& path) { return c.files.contains(path); });
    EXPECT_EQ(found.manual, c.wanted.manual) << c.executable;
    EXPECT_EQ(found.guide, c.wanted.guide) << c.executable;
  }
}

}  // namespace
}  // namespace chipplan
