/*
 * Turns key names into one binding by looking up each name, holding all of them to the group of
 * the first, and gathering their bits into one mask. The first name that fails ends the work with
 * an error, so no partial binding is returned.
 */
#include "plvkey/commands/key_choice.h"

#include "machine/key_legends.h"

namespace tarv::plvkey::commands {

namespace {

std::string keyWithGroup(machine::KeyCode code) {
  return std::string(machine::keyLegend(code)) + " (group " + std::to_string(machine::groupOf(code)) + ")";
}

}  // namespace

std::variant<keyfile::KeyBinding, KeyChoiceError> bindingForKeys(const std::vector<std::string>& names) {
  if (names.empty()) return KeyChoiceError{"no key given"};
  std::optional<machine::KeyCode> first;
  unsigned mask = 0;
  for (const std::string& name : names) {
    const std::optional<machine::KeyCode> code = machine::findKeyByName(name);
    if (!code) {
      return KeyChoiceError{"unknown key '" + name +
                            "': name a PC-9801 key by its legend or name, such as Q, 1, RETURN, SPACE, UP, F1, "
                            "VF1, KANA, YEN, HOME, ROLLUP or KP7; 'plvkey keys' lists them all"};
    }
    if (first && machine::groupOf(*code) != machine::groupOf(*first)) {
      return KeyChoiceError{"the keys " + keyWithGroup(*first) + " and " + keyWithGroup(*code) +
                            " are in different key groups; one binding holds keys of one group only "
                            "('plvkey keys' shows each key's group)"};
    }
    // The first key settles the group that the later ones are compared with.
    if (!first) first = code;
    // OR rather than addition, so a key named twice does no harm: bits 1 and 4 give mask 5, and so
    // do 1, 4 and 4.
    mask |= machine::bitOf(*code);
  }
  return keyfile::KeyBinding{static_cast<float>(machine::groupOf(*first)), static_cast<float>(mask)};
}

}  // namespace tarv::plvkey::commands
