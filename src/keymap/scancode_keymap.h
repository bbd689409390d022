#pragma once
// A keymap that keys on the SDL scancode of a host key's place (sdl_scancodes.h), as NP2kai's
// SDL port, DOSBox-X and MAME do: the layout, Shift and Num Lock change nothing.

#include <array>
#include <string>

#include "keymap/keymap.h"
#include "keymap/sdl_scancodes.h"

namespace tarv::keymap {

class ScancodeKeymap final : public Keymap {
 public:
  explicit ScancodeKeymap(std::string name) : name_(std::move(name)) {}

  std::string_view name() const override { return name_; }
  Pc98Keys pc98KeysFor(const HostKey& key, const HostKeyState&) const override {
    return at(sdlScancodeOf(key.place));
  }

  Pc98Keys at(SdlScancode scancode) const { return scancode < keys_.size() ? keys_[scancode] : Pc98Keys{}; }
  void set(SdlScancode scancode, const Pc98Keys& keys) {
    if (scancode != kSdlUnknown && scancode < keys_.size()) keys_[scancode] = keys;
  }
  void add(SdlScancode scancode, machine::KeyCode code) {
    if (scancode != kSdlUnknown && scancode < keys_.size()) keys_[scancode].add(code);
  }

 private:
  std::string name_;
  std::array<Pc98Keys, kSdlScancodeCount> keys_{};
};

}  // namespace tarv::keymap
