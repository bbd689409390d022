// What the tool reads with pollKey for each host key: the terminal's bytes through the input
// path into the machine, then the platform's own reader.

#include <gtest/gtest.h>

#include "host/keys/terminal_input.h"
#include "platform/keyboard/keyboard.h"
#include "support/input_test_support.h"
#include "support/platform_fixture.h"

namespace tarv::testing {
namespace {

// Joins the terminal's input path to the fixture's machine. The base class is built first, so the
// keyboard exists when input takes hold of it.
class KeyStringsTest : public PlatformFixture {
 protected:
  host::keys::TerminalInput input{machine.keyboard};

  // Takes the bytes of one key through the whole path and returns what a single pollKey call
  // gives, in hexadecimal. A result of "82 a0" therefore shows that both bytes came in one string,
  // and an empty result that the key gave nothing.
  std::string read(const std::vector<std::uint8_t>& bytes) {
    input.feed(bytes, kT0);
    // A lone 0x1B might still be the start of a sequence such as 1b 5b 41. Moving the time on by
    // 50 ms lets it be settled as Esc.
    input.expire(kT0 + milliseconds(50));
    input.handOver(platform::run::Host::PumpPoint::PollKey);  // the terminal host's pump in pollKey
    std::vector<std::uint8_t> out;
    const platform::keyboard::KeyString k = platform::keyboard::pollKey();
    for (std::size_t i = 0; i < k.size(); ++i) out.push_back(k[i]);
    return hexOf(out);
  }
};

TEST_F(KeyStringsTest, EachHostKeyReadsAsThePc98KeysString) {
  struct Row {
    const char* sent;
    const char* bytes;
    const char* keyString;  // 00 then the special-key code in hexadecimal here
    const char* why;
  };
  // The second byte of a special key is its code in hexadecimal: 0x48 is 72, 0x3b is 59 and 0x54
  // is 84. Rows with an empty string are keys that never reach the tool, either because nothing is
  // stored or because the reader drops them.
  const std::vector<Row> rows = {
      {"Up", "1b 5b 41", "00 48", "cursor up is special key 72"},
      {"Down", "1b 5b 42", "00 50", "80"},
      {"Left", "1b 5b 44", "00 4b", "75"},
      {"Right", "1b 5b 43", "00 4d", "77"},
      {"F1", "1b 4f 50", "00 3b", "59: the tool's save key"},
      {"F2", "1b 4f 51", "00 3c", "60: the tool's quit key"},
      {"Shift+F1", "1b 5b 31 3b 32 50", "00 54", "84: the SHIFT row"},
      {"rxvt F13", "1b 5b 32 35 7e", "00 56", "SHIFT+F3 is 86"},
      {"End", "1b 5b 34 7e", "00 4f", "HELP's FF 01 is read as 79"},
      {"Home", "1b 5b 31 7e", "00 47", "HOME/CLR is 71"},
      {"Shift+Home", "1b 5b 31 3b 32 48", "00 47", "SHIFT+HOME/CLR is 71 too"},
      {"Page Down", "1b 5b 36 7e", "00 51", "ROLL UP is 81"},
      {"Page Up", "1b 5b 35 7e", "00 49", "ROLL DOWN is 73"},
      {"Insert", "1b 5b 32 7e", "00 52", "82"},
      {"Delete", "1b 5b 33 7e", "00 53", "83"},
      {"Enter", "0d", "0d", "RETURN is one byte"},
      {"Backspace", "7f", "08", "BS"},
      {"Esc", "1b", "1b", "ESC"},
      {"a", "61", "61", "a letter"},
      {"Ctrl+A", "01", "01", "a control byte"},
      {"Alt+x", "1b 78", "78", "GRPH with a letter keeps its byte"},
      {"あ", "e3 81 82", "82 a0", "a double-byte character in one call"},
      {"ｱ", "ef bd b1", "b1", "half-width katakana"},
      {"Ctrl+Up", "1b 5b 31 3b 35 41", "", "the reader drops a 0xFF pair while CTRL is held"},
      {"Alt+Up", "1b 5b 31 3b 33 41", "", "and while GRPH is held"},
      {"Alt+Enter", "1b 0d", "", "the reader drops CR while GRPH is held"},
      {"Ctrl+F1", "1b 5b 31 3b 35 50", "", "no CTRL row in the console's table: nothing stored"},
      {"F11", "1b 5b 32 33 7e", "", "vf·1 stores nothing"},
      {"Ctrl+C", "03", "", "STOP stores no keystroke"},
  };
  for (const Row& row : rows) {
    // Needed before each row: CTRL or GRPH still held from the row before would make the reader
    // drop this row's key, and a keystroke left unread would be returned in its place.
    input.releaseHeldKeys();
    machine.keyboard.reset();
    EXPECT_EQ(read(hex(row.bytes)), row.keyString) << row.sent << ": " << row.why;
  }
}

}  // namespace
}  // namespace tarv::testing
