/*
 * Decodes a stored pair of floats, a group and a mask, into key codes, and turns the result into
 * text for the table. A key's code is group * 8 + bit, so one binding can reach the eight codes of
 * its group. bindingLegends walks the mask again instead of using the two lists, because a keyless
 * bit must show in its place among the real keys.
 */
#include "plvkey/binding_keys.h"

#include <cmath>

#include "machine/key_legends.h"

namespace tarv::plvkey {

namespace {

bool isWholeIn(float value, int low, int high) {
  // Infinity equals its own floor, hence the isfinite test. For 0-15, 3.0 passes, while 3.5, -1
  // and 16 don't.
  return std::isfinite(value) && std::floor(value) == value && value >= static_cast<float>(low) &&
         value <= static_cast<float>(high);
}

}  // namespace

BindingKeys bindingKeys(const keyfile::KeyBinding& binding) {
  BindingKeys out;
  out.wholeGroup = isWholeIn(binding.group, 0, 15);
  out.wholeMask = isWholeIn(binding.mask, 0, 255);
  if (out.wholeGroup) out.group = static_cast<int>(binding.group);
  if (out.wholeMask) out.mask = static_cast<int>(binding.mask);
  // A part that failed still holds its default 0, so going on would name keys the file doesn't.
  if (!out.wellFormed()) return out;
  for (int bit = 0; bit < 8; ++bit) {
    if ((out.mask & (1 << bit)) == 0) continue;
    // Group 5 with mask 6 has bits 1 and 2 set, which gives codes 41 and 42.
    const auto code = static_cast<machine::KeyCode>(out.group * 8 + bit);
    (machine::findKeyLegend(code) ? out.keys : out.keyless).push_back(code);
  }
  return out;
}

std::string bindingLegends(const BindingKeys& keys) {
  if (!keys.wellFormed()) return "?";
  if (keys.mask == 0) return "(none)";
  std::string text;
  for (int bit = 0; bit < 8; ++bit) {
    if ((keys.mask & (1 << bit)) == 0) continue;
    if (!text.empty()) text += " + ";
    const std::string_view legend = machine::keyLegend(static_cast<machine::KeyCode>(keys.group * 8 + bit));
    text += legend.empty() ? std::string_view("?") : legend;
  }
  return text;
}

}  // namespace tarv::plvkey
