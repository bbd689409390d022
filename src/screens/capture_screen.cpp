#include "screens/capture_screen.h"

#include <cstdint>
#include <optional>
#include <string>

#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/steps.h"

namespace tarv::screens {

namespace {

using platform::loopFor;
using platform::loopWhile;
using platform::step;

// The capture senses groups 1 to 15; group 0 is never sensed.
constexpr int kFirstSensedGroup = 1;
constexpr int kLastSensedGroup = 15;

struct SensedKey {
  int group = 0;
  std::uint16_t mask = 0;
};

}  // namespace

void CaptureScreen(state::RunState& state) {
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
  platform::KeyString key = platform::keys::kReturn;
  platform::KeyString captured;
  // Found afresh by each capture: a scan that finds no held key leaves it empty, and
  // nothing of an earlier capture is carried over.
  std::optional<SensedKey> sensed;

  step([] { platform::clearScreen(); });
  step([&] {
    // One step: 32 bytes on the first row, the label's full-width spaces included.
    platform::printText(state::playerMarkOf(cursor));
    platform::printText(kPlayerOf);
    platform::printText(label);
    platform::printLine(kWillChange);
  });
  step([] { platform::printLine(kPressKey); });

  // Drain: whatever is pending up to now (repeats of RETURN, keys typed ahead) is
  // discarded, so only a fresh key is captured.
  loopWhile([&] { return !key.empty(); }, [&] { key = platform::pollKey(); });
  // Wait for the new key.
  loopWhile([&] { return key.empty(); }, [&] { key = platform::pollKey(); });
  captured = key;
  // Sense at once, while the new key is still held: the highest group that reports a held
  // key wins, with every key of that group that is held.
  loopFor(kFirstSensedGroup, kLastSensedGroup, [&](int group) {
    const std::uint16_t mask = platform::senseKeyGroup(group);
    if (mask != 0) sensed = SensedKey{group, mask};
  });

  step([] { platform::clearScreen(); });
  step([] { platform::printLine(kKeyPressedIs); });
  step([&] {
    // The key string as it came: the text screen acts on any control byte in it.
    platform::printText(captured.view());
    platform::printLine(kItIs);
  });
  step([] { platform::printLine(kRegistering); });

  // Any key acknowledges; there is no way to decline.
  platform::KeyString acknowledgement;
  loopWhile([&] { return acknowledgement.empty(); },
            [&] { acknowledgement = platform::pollKey(); });

  step([&] {
    // With no held key sensed the row keeps its binding.
    if (!sensed) return;
    state::tableOf(state.keys, cursor.playerColumn)[static_cast<std::size_t>(cursor.row - 1)] =
        keyfile::KeyBinding{static_cast<float>(sensed->group), static_cast<float>(sensed->mask)};
  });
  step([] { platform::clearScreen(); });
}

}  // namespace tarv::screens
