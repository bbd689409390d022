#include "host/keys/evdev/evdev_devices.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace tarv::host::keys::evdev {

namespace {

constexpr unsigned kLetterKeys[] = {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I,
                                    KEY_J, KEY_K, KEY_L, KEY_M, KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R,
                                    KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};

bool bitSet(std::span<const std::uint8_t> bits, unsigned n) { return n / 8 < bits.size() && (bits[n / 8] >> (n % 8)) & 1u; }

class SystemInputDevices : public InputDevices {
 public:
  int open(const std::string& path) override {
    // Only read, never grabbed: the keys go on to wherever they go.
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  }
  void close(int fd) override { ::close(fd); }
  bool isKeyboard(int fd) override {
    std::array<std::uint8_t, EV_MAX / 8 + 1> types{};
    if (::ioctl(fd, EVIOCGBIT(0, sizeof types), types.data()) < 0 || !bitSet(types, EV_KEY)) return false;
    KeyBitmap keys{};
    if (::ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys.data()) < 0) return false;
    return std::all_of(std::begin(kLetterKeys), std::end(kLetterKeys), [&](unsigned k) { return bitSet(keys, k); });
  }
  bool heldKeys(int fd, KeyBitmap& held) override {
    held.fill(0);
    return ::ioctl(fd, EVIOCGKEY(sizeof held), held.data()) >= 0;
  }
};

bool isEventDeviceName(const char* name) {
  if (std::strncmp(name, "event", 5) != 0 || name[5] == '\0') return false;
  for (const char* p = name + 5; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<InputDevices> systemInputDevices() { return std::make_unique<SystemInputDevices>(); }

KeyboardScan scanKeyboards(const std::string& directory, InputDevices& devices) {
  KeyboardScan scan;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) {
    scan.error = std::strerror(errno);
    return scan;
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    if (isEventDeviceName(entry->d_name)) names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  // event2 before event10.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  for (const std::string& name : names) {
    ++scan.devices;
    const int fd = devices.open(directory + "/" + name);
    if (fd < 0) {
      ++scan.unreadable;
      continue;
    }
    if (devices.isKeyboard(fd)) {
      scan.keyboards.push_back(fd);
    } else {
      ++scan.notKeyboards;
      devices.close(fd);
    }
  }
  return scan;
}

}  // namespace tarv::host::keys::evdev
