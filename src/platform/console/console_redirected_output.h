#pragma once
// The console's texts when standard output is not the console: the bytes go to standard
// output as they are, each line end as CR LF, and a line end comes first once a line holds
// 80 or more columns.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/run/console_state.h"
#include "platform/run/host.h"

namespace tarv::platform::console {

class RedirectedTextWriter {
 public:
  // echo, when given, collects the same bytes for the printer echo, each line end as CR.
  RedirectedTextWriter(run::ConsoleState& state, run::Host& host, std::string* echo)
      : state_(state), host_(host), echo_(echo) {}

  void write(std::string_view text);
  void lineEnd();
  // Hands what was written on to standard output, in one write.
  void flush();

 private:
  void put(std::uint8_t b);

  run::ConsoleState& state_;
  run::Host& host_;
  std::string* echo_;
  std::string out_;
};

}  // namespace tarv::platform::console
