// The Linux input device source: evdev key codes to PC-9801 keys, an EVIOCGKEY answer read
// into groups, the scan of a device directory (stand-in files read by stand-in devices, as
// this machine has no /dev/input), the source sensing several keyboards, and what it senses
// when a key's bytes come while a keyboard holds keys.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/keys/evdev/evdev_devices.h"
#include "host/keys/evdev/evdev_held_keys.h"
#include "host/keys/evdev/evdev_keys.h"
#include "host/keys/terminal_input.h"
#include "machine/key_legends.h"
#include "support/scratch_directory.h"
#include "typed_while_held.h"

namespace tarv::host::keys::evdev {
namespace {

using machine::KeyCode;
// Follows held keys from the kernel's key codes and bitmaps to the PC-9801 key groups that a
// capture senses. The lower tests check the code table and the bitmap conversion alone; the scan
// tests put FileDevices over a scratch directory, let scanKeyboards pick the keyboards, and hand
// both the devices and the open descriptors to an EvdevHeldKeySource. That source also looks at a
// KeyboardSide, which carries what the terminal's bytes typed, and the later tests check which of
// the two wins. ScriptedKeyboard skips the scan and supplies a bitmap directly.
constexpr KeyCode kNone = machine::key::kNone;
namespace fs = std::filesystem;


// Hex bytes, # comments to the end of a line.
KeyBitmap bitmapFromHex(std::istream& in) {
  // Starts all zero, so a listing may stop after its last held key. In "00 00 00 40", byte 3 has
  // bit 6 set, which is evdev code 3 * 8 + 6 = 30, KEY_A.
  KeyBitmap bits{};
  std::string line;
  std::size_t i = 0;
  while (std::getline(in, line)) {
    // Without a '#', find gives npos and substr keeps the whole line. A line that is only a
    // comment becomes empty and adds no bytes.
    line = line.substr(0, line.find('#'));
    std::istringstream bytes(line);
    unsigned value = 0;
    while (bytes >> std::hex >> value && i < bits.size()) bits[i++] = static_cast<std::uint8_t>(value);
  }
  return bits;
}

// The fixture is looked for beside this source file through __FILE__, so the source tree must
// still be at its compiled path when the test runs. An unreadable file fails the expectation and
// yields an empty bitmap.
KeyBitmap fixtureBitmap() {
  std::string path = __FILE__;
  path = path.substr(0, path.rfind('/') + 1) + "evdev_held_keys.hex";
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  return bitmapFromHex(in);
}

TEST(EvdevKeys, AnEviocgkeyAnswerSensesItsKeysByGroup) {
  held::KeyGroups groups{};
  addGroupsFromKeyBitmap(fixtureBitmap(), keymap::pc98Keymap(), keymap::usLayout(), groups);
  const held::KeyGroups expected{0, 0, 0, 32 | 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  EXPECT_EQ(groups, expected) << "A and RETURN in group 3; two Shift keys are one SHIFT bit";
}

// Stand-in devices: the files of a directory, whose first line says what the device is
// ("keyboard", "mouse", "denied": cannot be opened, "gone": unplugged when asked) and
// whose following lines are the keys held, in hex.
class FileDevices : public InputDevices {
 public:
  int open(const std::string& path) override {
    std::ifstream in(path);
    std::string kind;
    std::getline(in, kind);
    // Fails as a device node without read permission would, with errno set for the caller. It
    // returns before the real open, so no descriptor needs closing.
    if (kind == "denied") {
      errno = EACCES;
      return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Counts successful opens alone, to pair with the decrement in close.
    if (fd >= 0) ++openNow;
    return fd;
  }
  void close(int fd) override {
    --openNow;
    ::close(fd);
  }
  // A "gone" device still passes as a keyboard, so the scan keeps it and the failure comes later,
  // when its held keys are asked for.
  bool isKeyboard(int fd) override {
    const std::string kind = firstLine(fd);
    return kind == "keyboard" || kind == "gone";
  }
  // Returning false stands for an unplugged device and leaves held untouched. Otherwise the kind
  // line has already been consumed, and the rest of the file is parsed as the bitmap.
  bool heldKeys(int fd, KeyBitmap& held) override {
    std::istringstream content(contentOf(fd));
    std::string kind;
    std::getline(content, kind);
    if (kind == "gone") return false;
    held = bitmapFromHex(content);
    return true;
  }
  // Opens less closes. Tests read it to see that descriptors which are not kept are given back.
  int openNow = 0;

 private:
  static std::string contentOf(int fd) {
    std::string s;
    char buffer[512];
    ssize_t n;
    off_t at = 0;
    // pread takes an explicit offset and does not move the descriptor's own position, so
    // isKeyboard and repeated heldKeys calls each see the file from its start. The loop ends at
    // end of file or on an error.
    while ((n = ::pread(fd, buffer, sizeof buffer, at)) > 0) {
      s.append(buffer, static_cast<std::size_t>(n));
      at += n;
    }
    return s;
  }
  static std::string firstLine(int fd) {
    const std::string s = contentOf(fd);
    return s.substr(0, s.find('\n'));
  }
};

class EvdevScanTest : public ::testing::Test {
 protected:
  testing::ScratchDirectory dir;
  machine::KeyboardSide keyboard;

  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before a scan can read it.
  void device(const std::string& name, const std::string& content) { std::ofstream(dir / name) << content; }
};

TEST_F(EvdevScanTest, KeepsTheKeyboardsAmongTheEventDevicesAndSensesThemAll) {
  device("event0", "keyboard\n00 00 00 40\n");        // A held
  device("event1", "mouse\n");
  device("event2", "denied\n");
  device("event10", "keyboard\n00 00 00 00 00 04\n");  // Left Shift held
  device("mouse0", "keyboard\n");                       // not an event device's name
  device("event", "keyboard\n");
  device("event3x", "keyboard\n");
  auto devices = std::make_unique<FileDevices>();
  FileDevices* files = devices.get();

  const KeyboardScan scan = scanKeyboards(dir.path(), *devices);
  EXPECT_EQ(scan.devices, 4) << "event0, event1, event2, event10";
  EXPECT_EQ(scan.unreadable, 1);
  EXPECT_EQ(scan.notKeyboards, 1);
  ASSERT_EQ(scan.keyboards.size(), 2u);
  EXPECT_EQ(files->openNow, 2) << "what is no keyboard is closed again";

  EvdevHeldKeySource source(std::move(devices), scan.keyboards, keyboard, keymap::pc98Keymap(), keymap::usLayout());
  EXPECT_EQ(source.senseGroup(3), 32) << "A on the first keyboard";
  EXPECT_EQ(source.senseGroup(14), 1) << "SHIFT on the other";
  keyboard.matrix().press(0x1E);
  EXPECT_EQ(source.senseGroup(3), 32)
      << "not S from the terminal's bytes: a keyboard holds a key, taken to be what sent them";
}

TEST_F(EvdevScanTest, AKeyboardThatGoesAwayIsDroppedAndTheRestStillSense) {
  device("event0", "gone\n");
  device("event1", "keyboard\n00 00 00 40\n");
  auto devices = std::make_unique<FileDevices>();
  FileDevices* files = devices.get();
  const KeyboardScan scan = scanKeyboards(dir.path(), *devices);
  ASSERT_EQ(scan.keyboards.size(), 2u);
  EvdevHeldKeySource source(std::move(devices), scan.keyboards, keyboard, keymap::pc98Keymap(), keymap::usLayout());
  EXPECT_EQ(source.senseGroup(3), 32);
  EXPECT_EQ(files->openNow, 1) << "the keyboard that could not answer was closed";
}

TEST_F(EvdevScanTest, KeysOfTheSameReadAreNotSensedBeforeTheirTurnUnlessReallyHeld) {
  // a, then F11, in one read of the terminal; the capture takes a and senses. F11 counts
  // only if the keyboard really holds it at that moment, as a PC-9801's matrix would.
  struct Case {
    const char* device;
    int group, mask;
    const char* why;
  };
  const Case cases[] = {
      {"keyboard\n", 3, 32, "nothing held any more: a, from its own keystroke"},
      {"keyboard\n00 00 00 00 00 00 00 00 00 00 80\n", 10, 4, "F11 really held at the sense: vf·1 wins"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    device("event0", c.device);
    machine::KeyboardSide side;
    TerminalInput input(side);
    auto devices = std::make_unique<FileDevices>();
    const KeyboardScan scan = scanKeyboards(dir.path(), *devices);
    EvdevHeldKeySource source(std::move(devices), scan.keyboards, side, keymap::pc98Keymap(), keymap::usLayout());
    const auto now = std::chrono::steady_clock::now();
    input.feed(std::vector<std::uint8_t>{'a', 0x1b, '[', '2', '3', '~'}, now);
    input.handOver(platform::run::Host::PumpPoint::PollKey);
    ASSERT_EQ(side.buffer().popFront(), 'a');
    int group = 0, mask = 0;
    for (int g = 1; g <= 15; ++g) {
      input.handOver(platform::run::Host::PumpPoint::StepBoundary);
      if (const int m = source.senseGroup(g)) {
        group = g;
        mask = m;
      }
    }
    EXPECT_EQ(group, c.group);
    EXPECT_EQ(mask, c.mask);
  }
}

// One keyboard whose held keys are set here.
class ScriptedKeyboard : public InputDevices {
 public:
  explicit ScriptedKeyboard(const std::vector<unsigned>& held) {
    // Same layout as the kernel's bitmap: code k is bit k % 8 of byte k / 8.
    for (unsigned k : held) held_[k / 8] |= static_cast<std::uint8_t>(1u << (k % 8));
  }
  // Not needed for sensing, since the test passes the source a ready list of descriptors.
  int open(const std::string&) override { return -1; }
  // Must do nothing: the descriptor given to the source is a made-up number, and really closing it
  // could close a file of the test process.
  void close(int) override {}
  bool isKeyboard(int) override { return true; }
  bool heldKeys(int, KeyBitmap& held) override {
    held = held_;
    return true;
  }

 private:
  KeyBitmap held_{};
};

TEST(EvdevKeys, ACaptureSensesTheKeysTheKeyboardHoldsWithTheBytesOnlyForATap) {
  struct Case {
    const char* what;
    const char* bytes;  // what a terminal sends for it on a US layout
    std::vector<unsigned> held;
    std::set<KeyCode> sensed;
  };
  namespace key = machine::key;
  constexpr KeyCode kCaret = 0x0C, kYen = 0x0D, kAt = 0x1A, kBracket = 0x1B, kSemicolon = 0x26, kColon = 0x27,
                    kCloseBracket = 0x28, kKpMinus = 0x40, kKpSlash = 0x41, kKp8 = 0x43, kKpStar = 0x45,
                    kKpPlus = 0x49, kKpEqual = 0x4D, kKpDot = 0x50;
  const std::vector<Case> cases = {
      {"KP *", "2a", {KEY_KPASTERISK}, {kKpStar}},
      {"Shift+KP *", "2a", {KEY_LEFTSHIFT, KEY_KPASTERISK}, {key::kShift, kKpStar}},
      {"KP +", "2b", {KEY_KPPLUS}, {kKpPlus}},
      {"Shift+KP +", "2b", {KEY_LEFTSHIFT, KEY_KPPLUS}, {key::kShift, kKpPlus}},
      {"KP -", "2d", {KEY_KPMINUS}, {kKpMinus}},
      {"Shift+KP -", "2d", {KEY_RIGHTSHIFT, KEY_KPMINUS}, {key::kShift, kKpMinus}},
      {"KP /", "2f", {KEY_KPSLASH}, {kKpSlash}},
      {"Shift+KP /", "2f", {KEY_LEFTSHIFT, KEY_KPSLASH}, {key::kShift, kKpSlash}},
      {"KP =", "3d", {KEY_KPEQUAL}, {kKpEqual}},
      {"Shift+KP =", "3d", {KEY_LEFTSHIFT, KEY_KPEQUAL}, {key::kShift, kKpEqual}},
      {"KP .", "2e", {KEY_KPDOT}, {kKpDot}},
      {"Shift+KP . (Delete)", "1b 5b 33 7e", {KEY_LEFTSHIFT, KEY_KPDOT}, {key::kShift, kKpDot}},
      {"KP , (X's default us layout names it KP_Decimal, . )", "2e", {KEY_KPCOMMA}, {kKpDot}},
      {"Shift+KP ,", "2e", {KEY_LEFTSHIFT, KEY_KPCOMMA}, {key::kShift, kKpDot}},
      {"KP 8 with Num Lock off: Up", "1b 5b 41", {KEY_KP8}, {kKp8}},
      // US keys whose legends differ from JIS: read on the US layout taken for the keyboard,
      // each plays the PC-9801 key of the sign it types, as X's keysyms name them.
      {"US =", "3d", {KEY_EQUAL}, {kCaret}},
      {"US Shift+= (+)", "2b", {KEY_LEFTSHIFT, KEY_EQUAL}, {key::kShift, kCaret}},
      {"US '", "27", {KEY_APOSTROPHE}, {kColon}},
      {"US Shift+' (\")", "22", {KEY_LEFTSHIFT, KEY_APOSTROPHE}, {key::kShift, kColon}},
      {"US `: read by position as @", "60", {KEY_GRAVE}, {kAt}},
      {"US Shift+` (~)", "7e", {KEY_LEFTSHIFT, KEY_GRAVE}, {key::kShift, kAt}},
      {"US [", "5b", {KEY_LEFTBRACE}, {kBracket}},
      {"US Shift+[ ({)", "7b", {KEY_LEFTSHIFT, KEY_LEFTBRACE}, {key::kShift, kBracket}},
      {"US ]", "5d", {KEY_RIGHTBRACE}, {kCloseBracket}},
      {"US Shift+] (})", "7d", {KEY_LEFTSHIFT, KEY_RIGHTBRACE}, {key::kShift, kCloseBracket}},
      {"US \\ plays ¥", "5c", {KEY_BACKSLASH}, {kYen}},
      {"US Shift+\\ (|)", "7c", {KEY_LEFTSHIFT, KEY_BACKSLASH}, {key::kShift, kYen}},
      {"US ;", "3b", {KEY_SEMICOLON}, {kSemicolon}},
      {"US Shift+; (:)", "3a", {KEY_LEFTSHIFT, KEY_SEMICOLON}, {key::kShift, kSemicolon}},
      // Modifiers count while a keyboard holds them, and only then.
      {"Ctrl+A", "01", {KEY_LEFTCTRL, KEY_A}, {key::kCtrl, key::kA}},
      {"Alt+a", "1b 61", {KEY_LEFTALT, KEY_A}, {key::kGrph, key::kA}},
      // A quick tap, up before the sense: the bytes' key stands in, without their modifiers.
      {"US = tapped: the key that types = on the layout stands in", "3d", {}, {kCaret}},
      {"US ' tapped", "27", {}, {kColon}},
      {"Shift+a tapped, both up", "41", {}, {key::kA}},
      {"Shift+a tapped, SHIFT still down", "41", {KEY_RIGHTSHIFT}, {key::kShift, key::kA}},
      {"a tapped while S is held: the held key is taken for the keystroke's", "61", {KEY_S}, {key::kS}},
  };
  for (const Case& c : cases) {
    testing::TypedWhileHeld rig;
    EvdevHeldKeySource source(std::make_unique<ScriptedKeyboard>(c.held), {3}, rig.keyboard, keymap::pc98Keymap(),
                              keymap::usLayout());
    rig.prepareFor(source);
    EXPECT_NE(rig.type(testing::hex(c.bytes)), "") << c.what << ": the bytes make a key string";
    const std::set<KeyCode> sensed = testing::TypedWhileHeld::sensed(source);
    EXPECT_EQ(sensed, c.sensed) << c.what << "\n  sensed: " << testing::describeKeys(sensed)
                                << "\n  stored: " << testing::TypedWhileHeld::bindingOf(sensed);
  }
}

TEST(EvdevKeys, OnAJapaneseLayoutEachPlaceIsTheJisKeyThere) {
  // A Japanese keyboard, on the jp layout: the keys sit where the PC-9801's do, ro and ¥
  // apart, though both type a backslash.
  struct Case {
    const char* what;
    const char* bytes;  // what a terminal sends for it on the jp layout
    std::vector<unsigned> held;
    std::set<KeyCode> sensed;
  };
  constexpr KeyCode kYen = 0x0D, kAt = 0x1A, kBracket = 0x1B, kColon = 0x27, kCloseBracket = 0x28, kRo = 0x33,
                    kXfer = 0x35, kNfer = 0x51, kCaret = 0x0C, kZ = 0x29;
  const std::vector<Case> cases = {
      {"@", "40", {KEY_LEFTBRACE}, {kAt}},
      {"[", "5b", {KEY_RIGHTBRACE}, {kBracket}},
      {"]", "5d", {KEY_BACKSLASH}, {kCloseBracket}},
      {":", "3a", {KEY_APOSTROPHE}, {kColon}},
      {"^", "5e", {KEY_EQUAL}, {kCaret}},
      {"¥", "5c", {KEY_YEN}, {kYen}},
      {"ro: a backslash too, but its own key", "5c", {KEY_RO}, {kRo}},
      {"ro tapped: the ¥ key stands in, as the bytes cannot tell", "5c", {}, {kYen}},
      {"Henkan held with z", "7a", {KEY_HENKAN, KEY_Z}, {kXfer, kZ}},
      {"Muhenkan held with z", "7a", {KEY_MUHENKAN, KEY_Z}, {kNfer, kZ}},
  };
  for (const Case& c : cases) {
    testing::TypedWhileHeld rig;
    EvdevHeldKeySource source(std::make_unique<ScriptedKeyboard>(c.held), {3}, rig.keyboard, keymap::pc98Keymap(),
                              keymap::jpLayout());
    rig.prepareFor(source, keymap::pc98Keymap(), keymap::jpLayout());
    EXPECT_NE(rig.type(testing::hex(c.bytes)), "") << c.what << ": the bytes make a key string";
    const std::set<KeyCode> sensed = testing::TypedWhileHeld::sensed(source);
    EXPECT_EQ(sensed, c.sensed) << c.what << "\n  sensed: " << testing::describeKeys(sensed);
  }
}

TEST_F(EvdevScanTest, TheOfferSaysWhyThereIsNoKeyboard) {
  device("event0", "denied\n");
  device("event1", "mouse\n");
  const held::HeldKeyOffer none = EvdevHeldKeySource::open(dir.path(), false, false, keyboard, keymap::pc98Keymap(), keymap::usLayout(),
                                                           std::make_unique<FileDevices>());
  EXPECT_EQ(none.source, nullptr);
  EXPECT_NE(none.why.find("2 event devices, 1 not readable"), std::string::npos) << none.why;

  device("event2", "keyboard\n");
  const held::HeldKeyOffer overSsh = EvdevHeldKeySource::open(dir.path(), true, false, keyboard, keymap::pc98Keymap(), keymap::usLayout(),
                                                              std::make_unique<FileDevices>());
  EXPECT_EQ(overSsh.source, nullptr) << "over ssh the machine's keyboards are not the user's";
  const held::HeldKeyOffer forced = EvdevHeldKeySource::open(dir.path(), true, true, keyboard, keymap::pc98Keymap(), keymap::usLayout(),
                                                             std::make_unique<FileDevices>());
  EXPECT_NE(forced.source, nullptr) << "unless the user asks for them";

  const held::HeldKeyOffer missing = EvdevHeldKeySource::open(dir / "none", false, false, keyboard, keymap::pc98Keymap(), keymap::usLayout(),
                                                              std::make_unique<FileDevices>());
  EXPECT_EQ(missing.source, nullptr);
  EXPECT_NE(missing.why.find("No such file"), std::string::npos) << missing.why;
}

TEST_F(EvdevScanTest, TheKernelsDevicesDoNotTakeAPlainFileForAKeyboard) {
  device("event0", "keyboard\n");
  // The real device layer ignores the word in the file, which means something to FileDevices
  // alone. The name still counts as one device.
  const KeyboardScan scan = scanKeyboards(dir.path(), *systemInputDevices());
  EXPECT_EQ(scan.devices, 1);
  EXPECT_TRUE(scan.keyboards.empty()) << "the ioctls fail on a file that is no device";
}

}  // namespace
}  // namespace tarv::host::keys::evdev
