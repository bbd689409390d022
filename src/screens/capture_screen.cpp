#include "screens/capture_screen.h"

#include <cstdint>
#include <optional>
#include <string>

#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"
#include "platform/steps/steps.h"

namespace tarv::screens {

namespace {

using platform::steps::loopFor;
using platform::steps::loopWhile;
using platform::steps::step;

// The capture senses groups 1 to 15; group 0 is never sensed.
constexpr int kFirstSensedGroup = 1;
constexpr int kLastSensedGroup = 15;

struct SensedKey {
  int group = 0;
  std::uint16_t mask = 0;
};

}  // namespace

void runCaptureScreen(state::RunState& state) {
  static const std::string kPlayerOf = encoding::sjis("Ｐの");
  static const std::string kWillChange = encoding::sjis("のキーを変更します");
  static const std::string kPressKey = encoding::sjis("登録したいキーを押してください");
  static const std::string kKeyPressedIs = encoding::sjis("押されたキーは");
  static const std::string kItIs = encoding::sjis("です。");
  static const std::string kRegistering = encoding::sjis("登録します。");

  const state::Cursor cursor = state.cursor;
  const std::string& label = state::labelOf(state.actionNames, cursor.row);

  // The key string still holds the RETURN that started the capture, so the drain polls at
  // least once.
  platform::keyboard::KeyString key = platform::keyboard::keys::kReturn;
  platform::keyboard::KeyString captured;
  // Found afresh by each capture: a scan that finds no held key leaves it empty, and
  // nothing of an earlier capture is carried over.
  std::optional<SensedKey> sensed;

  step([] { platform::console::clearScreen(); });
  step([&] {
    // One step: 32 bytes on the first row, the label's full-width spaces included.
    platform::console::printText(state::playerMarkOf(cursor));
    platform::console::printText(kPlayerOf);
    platform::console::printText(label);
    platform::console::printLine(kWillChange);
  });
  step([] { platform::console::printLine(kPressKey); });

  // Drain: whatever is pending up to now (repeats of RETURN, keys typed ahead) is
  // discarded, so only a fresh key is captured.
  loopWhile([&] { return !key.empty(); }, [&] { key = platform::keyboard::pollKey(); });
  // Wait for the new key.
  loopWhile([&] { return key.empty(); }, [&] { key = platform::keyboard::pollKey(); });
  captured = key;
  // Sense at once, while the new key is still held: the highest group that reports a held
  // key wins, with every key of that group that is held.
  loopFor(kFirstSensedGroup, kLastSensedGroup, [&](int group) {
    const std::uint16_t mask = platform::keyboard::senseKeyGroup(group);
    if (mask != 0) sensed = SensedKey{group, mask};
  });

  step([] { platform::console::clearScreen(); });
  step([] { platform::console::printLine(kKeyPressedIs); });
  step([&] {
    // The key string as it came: the text screen acts on any control byte in it.
    platform::console::printText(captured.view());
    platform::console::printLine(kItIs);
  });
  step([] { platform::console::printLine(kRegistering); });

  // Any key acknowledges; there is no way to decline.
  platform::keyboard::KeyString acknowledgement;
  loopWhile([&] { return acknowledgement.empty(); },
            [&] { acknowledgement = platform::keyboard::pollKey(); });

  step([&] {
    // With no held key sensed the row keeps its binding.
    if (!sensed) return;
    state::tableOf(state.keys, cursor.playerColumn)[static_cast<std::size_t>(cursor.row - 1)] =
        keyfile::KeyBinding{static_cast<float>(sensed->group), static_cast<float>(sensed->mask)};
  });
  step([] { platform::console::clearScreen(); });
}

}  // namespace tarv::screens
