#include "host/keys/held/held_key_choice.h"

#include <array>

#include "encoding/ascii_case.h"
#include "host/keys/held/held_key_log.h"

namespace tarv::host::keys::held {

namespace {

// Also the list of kinds a user can name, and its length sizes `tried`, which is indexed by
// enumerator value. A kind added to the enum has to be added here too.
constexpr std::array<HeldKeySourceKind, 4> kDefaultOrder{HeldKeySourceKind::Kitty, HeldKeySourceKind::X11,
                                                         HeldKeySourceKind::Evdev, HeldKeySourceKind::Inferred};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string_view nameOf(HeldKeySourceKind kind) {
  switch (kind) {
    case HeldKeySourceKind::Kitty: return "kitty";
    case HeldKeySourceKind::X11: return "x11";
    case HeldKeySourceKind::Evdev: return "evdev";
    case HeldKeySourceKind::Inferred: return "inferred";
  }
  return "inferred";
}

std::optional<HeldKeySourceKind> sourceNamed(std::string_view name) {
  name = trimmed(name);
  for (HeldKeySourceKind kind : kDefaultOrder) {
    if (encoding::equalIgnoringAsciiCase(name, nameOf(kind))) return kind;
  }
  return std::nullopt;
}

HeldKeyChoice chooseHeldKeySource(std::optional<std::string_view> forced, HeldKeyProbes& probes) {
  HeldKeyChoice choice;
  std::array<bool, kDefaultOrder.size()> tried{};
  auto attempt = [&](HeldKeySourceKind kind) {
    // Marked before the probe, so a failed named source is not probed again in the default order.
    tried[static_cast<std::size_t>(kind)] = true;
    HeldKeyOffer offer = probes.probe(kind);
    if (!offer.source) {
      choice.log.push_back(std::string(nameOf(kind)) + ": not available: " + offer.why);
      return false;
    }
    choice.log.push_back("using " + std::string(nameOf(kind)) + ": " + offer.why);
    choice.source = std::move(offer.source);
    choice.kind = kind;
    return true;
  };

  if (forced) {
    const std::optional<HeldKeySourceKind> named = sourceNamed(*forced);
    if (!named) {
      choice.log.push_back("TARV_HELD_KEYS=" + shownInLog(*forced) +
                           " names no source (kitty, x11, evdev, inferred): the default order");
    } else {
      choice.log.push_back("TARV_HELD_KEYS=" + std::string(nameOf(*named)) + " asks for " +
                           std::string(nameOf(*named)));
      if (attempt(*named)) return choice;
      choice.log.push_back(std::string(nameOf(*named)) + " cannot be had: falling back to the default order");
    }
  }
  // If x11 was named and refused, this tries kitty, evdev and then inferred.
  for (HeldKeySourceKind kind : kDefaultOrder) {
    if (tried[static_cast<std::size_t>(kind)]) continue;
    if (attempt(kind)) return choice;
  }
  return choice;  // no probe offers the inferred source: nothing chosen
}

}  // namespace tarv::host::keys::held
