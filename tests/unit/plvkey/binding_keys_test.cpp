/*
 * Checks how a binding, a group and a mask stored as floats, is turned into key codes and then
 * into readable legends. Each set mask bit gives the code group * 8 + bit, which goes to one list
 * if the keyboard has that key and to another if not.
 */
#include "plvkey/binding_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarv::plvkey {
namespace {

struct BindingCase {
  float group;
  float mask;
  bool namesKeys;
  std::string legends;
  const char* why;
};

TEST(PlvkeyBindingKeys, WhatABindingNames) {
  // A single bit without a key is enough to make namesKeys false: mask 129 sets bits 0 and 7, and
  // in group 10 these are 0x50, a key, and 0x57, which is none. Numbers that are not whole or out
  // of range give one "?" for the whole binding.
  const BindingCase cases[] = {
      {5, 2, true, "Z", "one bit, one key"},
      {7, 36, true, "↑ + ↓", "two bits of one group: both keys, lowest code first"},
      {14, 17, true, "SHIFT + CTRL", "the shift keys of group 14"},
      {0, 1, true, "ESC", "group 0 is a group, though the tool never captures it"},
      {12, 4, true, "f·1", "f·1 by its key-cap legend"},
      {5, 0, false, "(none)", "a mask of 0 names no key"},
      {11, 1, false, "?", "group 11 holds no key at all"},
      {10, 129, false, "KP . + ?", "bit 7 of group 10 (0x57) has no key; bit 0 is KP ."},
      {15, 255, false, "? + ? + ? + ? + ? + ? + ? + ?", "group 15 holds no key"},
      {3.5f, 2, false, "?", "a group that is not whole"},
      {16, 1, false, "?", "a group above 15"},
      {-1, 1, false, "?", "a negative group"},
      {3, 256, false, "?", "a mask above 255"},
      {3, 0.5f, false, "?", "a mask that is not whole"},
      {-0.0f, 1, true, "ESC", "negative zero is group 0"},
      {1E+07f, 1, false, "?", "a huge group"},
      {std::numeric_limits<float>::quiet_NaN(), 1, false, "?", "no file holds a NaN, but nothing breaks"},
  };
  for (const BindingCase& c : cases) {
    const BindingKeys keys = bindingKeys({c.group, c.mask});
    EXPECT_EQ(keys.namesKeys(), c.namesKeys) << c.why;
    EXPECT_EQ(bindingLegends(keys), c.legends) << c.why;
  }
}

// 0xC1 is 128 + 64 + 1, so bits 7, 6 and 0 are set.
TEST(PlvkeyBindingKeys, KeysAndKeylessCodes) {
  // Group 10, bits 0, 6 and 7: KP . (0x50), vf·5 (0x56) and 0x57, which is no key.
  const BindingKeys keys = bindingKeys({10, 0xC1});
  EXPECT_EQ(keys.keys, (std::vector<machine::KeyCode>{0x50, 0x56}));
  EXPECT_EQ(keys.keyless, (std::vector<machine::KeyCode>{0x57}));
}

}  // namespace
}  // namespace tarv::plvkey
