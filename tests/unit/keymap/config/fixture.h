#pragma once
// The emulators' example files beside these tests, in fixtures/.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace tarv::keymap::config::testing {

inline std::string fixture(const std::string& name) {
  std::string path = __FILE__;
  path = path.substr(0, path.rfind('/') + 1) + "fixtures/" + name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tarv::keymap::config::testing
