#include "platform/keyboard/keyboard.h"

#include <array>

#include "encoding/shift_jis.h"
#include "machine/key_codes.h"
#include "platform/run/platform_context.h"
#include "platform/run/program_end.h"
#include "platform/steps/step_boundary.h"

namespace tarv::platform::keyboard {

namespace {

using PumpPoint = run::Host::PumpPoint;

// Second byte -> special-key code for pairs led by 0x80 (function keys and ALT letters) and
// by 0xFF (editing keys); 0 where the list has no entry.
using TranslationList = std::array<std::uint8_t, 256>;

constexpr TranslationList functionKeyList() {
  TranslationList list{};
  for (int i = 0; i < 10; ++i) {
    list[0x20 + i] = static_cast<std::uint8_t>(59 + i);  // F1-F10
    list[0x2A + i] = static_cast<std::uint8_t>(84 + i);  // SHIFT+F1-F10
  }
  // ALT with a letter, as the IBM PC keyboard BIOS numbers it.
  constexpr std::array<std::uint8_t, 26> kAltLetters{30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  for (int i = 0; i < 26; ++i) list['A' + i] = kAltLetters[static_cast<std::size_t>(i)];
  return list;
}

constexpr TranslationList editingKeyList() {
  TranslationList list{};
  list[0x0B] = 71;   // HOME/CLR, SHIFT+HOME/CLR
  list[0x0E] = 79;   // HELP (stored as 0x01)
  list[0x12] = 82;   // INS
  list[0x18] = 81;   // ROLL UP
  list[0x19] = 73;   // ROLL DOWN
  list[0x1C] = 77;   // right
  list[0x1D] = 75;   // left
  list[0x1E] = 72;   // up
  list[0x1F] = 80;   // down
  list[0x7F] = 83;   // DEL
  // Never stored by the table this system loads; a console that delivers them by other
  // means gets their codes.
  list[0x02] = 115;
  list[0x05] = 117;
  list[0x06] = 116;
  list[0x0C] = 119;
  list[0x1A] = 118;
  list[0xFE] = 3;
  return list;
}

constexpr TranslationList kFunctionKeyList = functionKeyList();
constexpr TranslationList kEditingKeyList = editingKeyList();

bool grphHeld(const machine::KeyboardSide& keyboard) { return (keyboard.shiftState() & machine::shift::kGrph) != 0; }
bool ctrlOrGrphHeld(const machine::KeyboardSide& keyboard) {
  return (keyboard.shiftState() & (machine::shift::kCtrl | machine::shift::kGrph)) != 0;
}

KeyString pollConsole(run::PlatformContext& ctx) {
  machine::KeyboardSide& keyboard = ctx.machine.keyboard;
  machine::KeyBuffer& buffer = keyboard.buffer();
  for (;;) {
    std::uint8_t first = 0;
    do {
      if (buffer.empty()) return {};
      first = buffer.popFront();
    } while (first == 0x00);

    if (grphHeld(keyboard) &&
        (first == 0x1B || first == 0x08 || first == 0x09 || first == 0x0D)) {
      continue;
    }

    if (first != 0x80 && first != 0xFF && !encoding::isShiftJisLeadByte(first)) return KeyString(first);

    // The console stores both bytes of a pair together, and the keyboard side stores
    // keystrokes whole, so the second byte is always there. Should it ever be missing, the
    // lone first byte is dropped like any keystroke that yields no key string: waiting for
    // it would block the tool's polling loop.
    if (buffer.empty()) return {};
    std::uint8_t second = buffer.popFront();
    if (first == 0xFF && second == 0x01) second = 0x0E;
    if (first == 0xFF && ctrlOrGrphHeld(keyboard)) continue;

    if (encoding::isShiftJisLeadByte(first)) return KeyString(first, second);
    if (first == 0x80 && second == 0x80) return KeyString(0x80);
    if (first == 0xFF && second == 0xFF) return KeyString(0xFF);
    if (first == 0xFF && second == 0x10) return KeyString(0xFE);
    const TranslationList& list = first == 0x80 ? kFunctionKeyList : kEditingKeyList;
    const std::uint8_t code = list[second];
    if (code != 0) return KeyString::special(code);
    // Not a pair of either list: the keystroke is gone, and the next one is tried.
  }
}

// The next byte of standard input. The wait for it is a waiting loop like any other: what
// the keyboard records meanwhile (STOP, the pause, the echo switch) is acted on at once.
std::uint8_t readStandardInput(run::PlatformContext& ctx) {
  using Kind = run::Host::StandardInputRead::Kind;
  for (;;) {
    const run::Host::StandardInputRead read = ctx.host.readStandardInputByte();
    switch (read.kind) {
      case Kind::Byte: return read.byte;
      case Kind::End: run::endRun(run::ProgramEnd{0});
      case Kind::KeyboardEvent: steps::pollEvents(); break;
      case Kind::NotYet: steps::waitForInput(); break;
    }
  }
}

KeyString pollStandardInput(run::PlatformContext& ctx) {
  const std::uint8_t first = readStandardInput(ctx);
  if (!encoding::isShiftJisLeadByte(first)) return KeyString(first);
  const std::uint8_t second = readStandardInput(ctx);
  return KeyString(first, second);
}

}  // namespace

void initKeyboard() {
  // The special-key table this system loads is the machine's data
  // (machine/console_key_table.h); what is left to ask is where standard input comes from.
  run::context().keyboard.inputIsConsole = run::context().host.startKeyboard();
}

KeyString pollKey() {
  run::PlatformContext& ctx = run::context();
  steps::pumpInput(PumpPoint::PollKey);
  if (!ctx.keyboard.inputIsConsole) return pollStandardInput(ctx);
  const KeyString key = pollConsole(ctx);
  run::KeyboardState& state = ctx.keyboard;
  if (key.empty()) {
    // A loop that keeps finding nothing and draws nothing is waiting: its next step
    // boundary blocks until input may have come.
    const std::uint64_t generation = ctx.machine.vram.generation;
    if (state.lastPollEmpty && state.lastEmptyPollGeneration == generation) state.idle = true;
    state.lastPollEmpty = true;
    state.lastEmptyPollGeneration = generation;
  } else {
    state.lastPollEmpty = false;
    state.idle = false;
  }
  return key;
}

std::uint16_t senseKeyGroup(int group) {
  const int g = group & 0xFF;
  if (g > 15) return 0;
  return run::context().host.senseKeyGroup(g);
}

}  // namespace tarv::platform::keyboard
