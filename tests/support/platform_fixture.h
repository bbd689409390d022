#pragma once
// A fresh PC-9801 with a headless host and a bound platform session, for each test.

#include <gtest/gtest.h>

#include <string>

#include "headless_machine.h"

namespace tarv::testing {

class PlatformFixture : public ::testing::Test, protected HeadlessMachine {};

}  // namespace tarv::testing
