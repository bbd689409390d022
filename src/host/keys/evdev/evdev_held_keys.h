#pragma once
// Held keys from the Linux input devices: the keyboards among /dev/input/event* that the
// user may read (usually only members of the input group), asked which keys are down
// (EVIOCGKEY) at the moment of sensing. Every keyboard of the machine counts, whatever
// window or console it types into; the devices are only read, never grabbed.
//
// As with X11, a quick tap may be up by the time the tool senses, so the keys the
// terminal's bytes prove count as held too. A keyboard that goes away is dropped.

#include <memory>
#include <string>
#include <vector>

#include "host/keys/evdev/evdev_devices.h"
#include "host/keys/held/held_key_choice.h"
#include "host/keys/held/held_key_settings.h"
#include "host/keys/held/held_key_source.h"
#include "machine/keyboard_side.h"

namespace tarv::host::evdev {

class EvdevHeldKeySource : public HeldKeySource {
 public:
  // The keyboards in `directory`; the offer says why there are none. Unless `forced`, not
  // when tarv is reached over ssh: the machine's keyboards are then someone else's.
  static HeldKeyOffer open(const std::string& directory, bool overSsh, bool forced,
                           const machine::KeyboardSide& keyboard,
                           std::unique_ptr<InputDevices> devices = systemInputDevices());

  EvdevHeldKeySource(std::unique_ptr<InputDevices> devices, std::vector<int> keyboards,
                     const machine::KeyboardSide& keyboard);
  ~EvdevHeldKeySource() override;
  EvdevHeldKeySource(const EvdevHeldKeySource&) = delete;
  EvdevHeldKeySource& operator=(const EvdevHeldKeySource&) = delete;

  std::string_view name() const override { return "evdev"; }
  std::uint8_t senseGroup(int group) override;

 private:
  std::unique_ptr<InputDevices> devices_;
  std::vector<int> keyboards_;
  const machine::KeyboardSide& keyboard_;
};

}  // namespace tarv::host::evdev
