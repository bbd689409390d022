// The queue of keystrokes waiting for the keyboard side: first in, first out however its
// room is made, and bounded by what it holds at once, not by how many went through it.

#include "host/keys/keystroke_queue.h"

#include <gtest/gtest.h>

#include <deque>

namespace tarv::host::keys {
namespace {

machine::Keystroke numbered(std::size_t n) {
  return machine::Keystroke::press(static_cast<machine::KeyCode>(n % 0x80), static_cast<std::uint8_t>(n),
                                   static_cast<std::uint8_t>(n >> 8));
}

bool same(const machine::Keystroke& a, const machine::Keystroke& b) {
  return a.keyCode == b.keyCode && a.pressed == b.pressed && a.length == b.length && a.bytes == b.bytes;
}

TEST(KeystrokeQueueTest, KeystrokesComeOutInTheOrderTheyWentInWhileItGrowsAndMovesDown) {
  // Bursts of different sizes, each partly taken before the next: the room is made by
  // growing and by moving the waiting keystrokes down, both with keystrokes waiting.
  KeystrokeQueue queue;
  std::deque<machine::Keystroke> expected;
  std::size_t next = 0;
  for (const std::size_t burst : {1u, 300u, 5u, 1000u, 7u, 4000u, 2u, 9000u, 3u}) {
    for (std::size_t i = 0; i < burst; ++i) {
      queue.push(numbered(next));
      expected.push_back(numbered(next++));
    }
    for (std::size_t taken = 0; taken < burst * 2 / 3; ++taken) {
      ASSERT_FALSE(queue.empty());
      ASSERT_TRUE(same(queue.pop(), expected.front())) << "keystroke " << next - expected.size();
      expected.pop_front();
    }
    ASSERT_EQ(queue.size(), expected.size());
  }
  while (!expected.empty()) {
    ASSERT_TRUE(same(queue.pop(), expected.front()));
    expected.pop_front();
  }
  EXPECT_TRUE(queue.empty());
}

TEST(KeystrokeQueueTest, AQueueThatNeverEmptiesDoesNotGrowWithWhatGoesThrough) {
  // A long paste read while the tool is a few keys behind: a million keystrokes go through,
  // never more than 3000 wait at once.
  KeystrokeQueue queue;
  for (std::size_t n = 0; n < 3000; ++n) queue.push(numbered(n));
  for (std::size_t n = 3000; n < 1'000'000; ++n) {
    queue.push(numbered(n));
    ASSERT_TRUE(same(queue.pop(), numbered(n - 3000)));
  }
  EXPECT_EQ(queue.size(), 3000u);
  EXPECT_LE(queue.capacity(), 4 * 3001u) << "the room follows what waits at once, not what went through";
}

}  // namespace
}  // namespace tarv::host::keys
