#include "host/keys/evdev/evdev_held_keys.h"

namespace tarv::host::keys::evdev {

held::HeldKeyOffer EvdevHeldKeySource::open(const std::string& directory, bool overSsh, bool forced,
                                            const machine::KeyboardSide& keyboard, const keymap::Keymap& keymap,
                                            const keymap::HostLayout& layout, std::unique_ptr<InputDevices> devices) {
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
  const std::string how = std::to_string(scan.keyboards.size()) + " keyboard" +
                          (scan.keyboards.size() == 1 ? "" : "s") + " in " + directory + ", read as the " +
                          std::string(layout.name()) + " layout";
  return {std::make_unique<EvdevHeldKeySource>(std::move(devices), std::move(scan.keyboards), keyboard, keymap, layout),
          how};
}

EvdevHeldKeySource::EvdevHeldKeySource(std::unique_ptr<InputDevices> devices, std::vector<int> keyboards,
                                       const machine::KeyboardSide& keyboard, const keymap::Keymap& keymap,
                                       const keymap::HostLayout& layout)
    : devices_(std::move(devices)),
      keyboards_(std::move(keyboards)),
      keyboard_(keyboard),
      keymap_(keymap),
      layout_(layout) {}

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
      continue;
    }
    addGroupsFromKeyBitmap(held, keymap_, layout_, real);
    ++i;
  }
  // With no keyboard left the terminal's bytes are all there is: each key stands in, and the
  // modifiers they prove are held.
  const bool none = keyboards_.empty();
  const bool keyHeld = !none && held::holdsAnyKey(real);
  const std::uint8_t modifiers = none && group == machine::groupOf(machine::key::kShift) ? bytes.group(group) : 0;
  return modifiers | held::groupWithStandIns(
                         real, bytes, group, [keyHeld](const held::TypedKey&) { return keyHeld; },
                         [this](const held::TypedKey& key) { return held::standInOnLayout(key, keymap_, layout_); });
}

}  // namespace tarv::host::keys::evdev
