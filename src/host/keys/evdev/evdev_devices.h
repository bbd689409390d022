#pragma once
// Finding the keyboards among the Linux input devices (/dev/input/event*): a device counts
// when it reports key events for every letter key. The devices are asked through
// InputDevices, so the scan can be tried on a directory of stand-in files.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/keys/evdev/evdev_keys.h"

namespace tarv::host::keys::evdev {

class InputDevices {
 public:
  virtual ~InputDevices() = default;
  // A descriptor open for reading, or -1 with errno set.
  virtual int open(const std::string& path) = 0;
  virtual void close(int fd) = 0;
  // The device reports key events (EV_KEY) for A to Z.
  virtual bool isKeyboard(int fd) = 0;
  // Which keys are down now (EVIOCGKEY); false when the device cannot say (unplugged).
  virtual bool heldKeys(int fd, KeyBitmap& held) = 0;
};

// The kernel's devices, through ioctl.
std::unique_ptr<InputDevices> systemInputDevices();

struct KeyboardScan {
  std::vector<int> keyboards;  // open descriptors, in name order
  int devices = 0;             // event devices found
  int unreadable = 0;          // of those, the ones that could not be opened
  int notKeyboards = 0;        // opened, but no keyboard
  std::string error;           // the directory could not be read: why
};

// Opens every event<N> device in `directory` and keeps the keyboards open; closes the rest.
KeyboardScan scanKeyboards(const std::string& directory, InputDevices& devices);

}  // namespace tarv::host::keys::evdev
