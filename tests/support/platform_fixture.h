#pragma once
// A fresh PC-9801 with a headless host and a bound platform session, for each test.

#include <gtest/gtest.h>

#include <string>

#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "platform/run/platform_context.h"

namespace tarv::testing {

class PlatformFixture : public ::testing::Test {
 protected:
  machine::Machine machine;
  host::HeadlessHost host{machine};
  platform::PlatformSession session{machine, host};

  machine::TextVram& vram() { return machine.vram; }
};

}  // namespace tarv::testing
