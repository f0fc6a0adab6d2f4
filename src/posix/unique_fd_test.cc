/*
 * Exercises UniqueFd on real pipe descriptors, asking the kernel through fcntl whether each number
 * is still open. It covers the move constructor, move assignment, close, release and reset.
 */
#include "posix/unique_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>

namespace chipplan {
namespace {

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) >= 0; }

TEST(UniqueFd, ClosesWhatItHoldsOnceOnEveryWayOut) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const int reader = ends[0];
  const int writer = ends[1];
  {
    UniqueFd held(reader);
    UniqueFd moved = std::move(held);
    EXPECT_EQ(moved.get(), reader);
    EXPECT_TRUE(isOpen(reader));
  }
  EXPECT_FALSE(isOpen(reader)) << "closed when its owner goes";

  UniqueFd writing(writer);
  UniqueFd other;
  other = std::move(writing);
  EXPECT_EQ(other.close(), 0);
  EXPECT_FALSE(isOpen(writer));
  EXPECT_EQ(other.close(), 0) << "nothing held, nothing closed";

  ASSERT_EQ(::pipe(ends), 0);
  UniqueFd kept(ends[0]);
  const int given = kept.release();
  // release left kept empty, so this reset closes nothing and the next one closes only ends[1].
  kept.reset(ends[1]);
  kept.reset();
  EXPECT_TRUE(isOpen(given));
  EXPECT_FALSE(isOpen(ends[1]));
  ::close(given);
}

}  // namespace
}  // namespace chipplan
