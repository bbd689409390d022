/*
 * Answers which keys are down by asking the open keyboards anew at each sensing. open() turns the
 * directory into a source or a reason, and hands the device interface and the open descriptors
 * over together, so the source closes what the scan opened. senseGroup merges the bitmaps of the
 * keyboards that still answer, then lets the terminal's bytes fill in where the real keys leave
 * room.
 */
#include "host/keys/evdev/evdev_held_keys.h"

namespace tarv::host::keys::evdev {

held::HeldKeyOffer EvdevHeldKeySource::open(const std::string& directory, bool overSsh, bool forced,
                                      const machine::KeyboardSide& keyboard, std::unique_ptr<InputDevices> devices) {
  if (overSsh && !forced) {
    return {nullptr, "tarv is reached over ssh, so this machine's keyboards are not the ones typed on"};
  }
  KeyboardScan scan = scanKeyboards(directory, *devices);
  if (!scan.error.empty()) return {nullptr, directory + ": " + scan.error};
  if (scan.keyboards.empty()) {
    std::string why = "no keyboard to read in " + directory + " (" + std::to_string(scan.devices) + " event devices";
    if (scan.unreadable > 0) why += ", " + std::to_string(scan.unreadable) + " not readable: the input group may read them";
    return {nullptr, why + ")"};
  }
  // Worded before the return below, where the move empties the vector this counts.
  const std::string how = std::to_string(scan.keyboards.size()) + " keyboard" +
                          (scan.keyboards.size() == 1 ? "" : "s") + " in " + directory;
  return {std::make_unique<EvdevHeldKeySource>(std::move(devices), std::move(scan.keyboards), keyboard), how};
}

EvdevHeldKeySource::EvdevHeldKeySource(std::unique_ptr<InputDevices> devices, std::vector<int> keyboards,
                                       const machine::KeyboardSide& keyboard)
    : devices_(std::move(devices)), keyboards_(std::move(keyboards)), keyboard_(keyboard) {}

// The body runs before the members are destroyed, so devices_ is still there to close its
// descriptors.
EvdevHeldKeySource::~EvdevHeldKeySource() {
  for (int fd : keyboards_) devices_->close(fd);
}

std::uint8_t EvdevHeldKeySource::senseGroup(int group) {
  const machine::KeyMatrix& bytes = keyboard_.matrix();
  held::KeyGroups real{};
  for (std::size_t i = 0; i < keyboards_.size();) {
    KeyBitmap held{};
    if (!devices_->heldKeys(keyboards_[i], held)) {
      devices_->close(keyboards_[i]);
      keyboards_.erase(keyboards_.begin() + static_cast<std::ptrdiff_t>(i));
      // The erase moves the next keyboard into slot i, so i stays put; stepping on would skip one.
      continue;
    }
    addGroupsFromKeyBitmap(held, real);
    ++i;
  }
  if (keyboards_.empty()) return bytes.group(group);
  // With only SHIFT down and the bytes proving code 0x1D, 0x1D is added; with another ordinary key
  // down, nothing is.
  const bool keyHeld = held::holdsAnyKey(real);
  return held::groupWithStandIns(
      real, bytes, group, [keyHeld](const held::TypedKey&) { return keyHeld; },
      [](const held::TypedKey& key) { return key.code; });
}

}  // namespace tarv::host::keys::evdev
