#pragma once
// Held keys from the Linux input devices: the keyboards among /dev/input/event* that the
// user may read (usually only members of the input group), asked which keys are down
// (EVIOCGKEY) at the moment of sensing. Every keyboard of the machine counts, whatever
// window or console it types into; the devices are only read, never grabbed.
//
// Only what the keyboards hold counts: a modifier only while it is down, and each key as the
// run's keymap plays its place, with the symbols the host layout taken for the keyboards
// gives it (a device says nothing of the layout). As with X11, a quick tap may be up by the time the tool senses:
// the key the terminal's bytes prove then stands in, without the modifiers they prove
// (stand_in_keys.h). But a device says nothing of the layout, so which held key sent the
// bytes cannot be told: while any key but the modifiers is down, that is taken to be the
// keystroke's, and the bytes stand in for nothing. A keyboard that goes away is dropped; with
// none left, the terminal's bytes are all there is, modifiers and all.

#include <memory>
#include <string>
#include <vector>

#include "host/keys/evdev/evdev_devices.h"
#include "host/keys/held/held_key_choice.h"
#include "host/keys/held/held_key_settings.h"
#include "host/keys/held/held_key_source.h"
#include "machine/keyboard_side.h"

namespace tarv::host::keys::evdev {

class EvdevHeldKeySource : public held::HeldKeySource {
 public:
  // The keyboards in `directory`; the offer says why there are none. Unless `forced`, not
  // when tarv is reached over ssh: the machine's keyboards are then someone else's.
  // `keymap` and `layout` (the host layout taken for the keyboards) outlive the source.
  static held::HeldKeyOffer open(const std::string& directory, bool overSsh, bool forced,
                                 const machine::KeyboardSide& keyboard, const keymap::Keymap& keymap,
                                 const keymap::HostLayout& layout,
                                 std::unique_ptr<InputDevices> devices = systemInputDevices());

  EvdevHeldKeySource(std::unique_ptr<InputDevices> devices, std::vector<int> keyboards,
                     const machine::KeyboardSide& keyboard, const keymap::Keymap& keymap,
                     const keymap::HostLayout& layout);
  ~EvdevHeldKeySource() override;
  EvdevHeldKeySource(const EvdevHeldKeySource&) = delete;
  EvdevHeldKeySource& operator=(const EvdevHeldKeySource&) = delete;

  std::string_view name() const override { return "evdev"; }
  std::uint8_t senseGroup(int group) override;
  KeyPlayer::Matrix matrix() const override { return KeyPlayer::Matrix::JisReading; }

 private:
  std::unique_ptr<InputDevices> devices_;
  std::vector<int> keyboards_;
  const machine::KeyboardSide& keyboard_;
  const keymap::Keymap& keymap_;
  const keymap::HostLayout& layout_;
};

}  // namespace tarv::host::keys::evdev
