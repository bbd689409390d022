#pragma once
// A host keyboard layout: the symbols it gives each place, unshifted and shifted. A source
// that sees only places (the input devices) reads their symbols here; one that sees only
// characters (a terminal's bytes) finds here the place that types them. The X server's own
// layout is read from it (x11); without one, the layout is a guess, `us` or `jp`
// (layout_guess.h).

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "keymap/host_key.h"

namespace tarv::keymap {

struct LayoutKey {
  Place place;
  Keysym symbol;
  Keysym shiftedSymbol;
};

// Where a character is typed: the key, and whether Shift is held for it.
struct TypedOn {
  HostKey key;
  bool shifted = false;
};

class HostLayout {
 public:
  // `keys`: one row a place; a later row of the same place replaces an earlier one.
  HostLayout(std::string_view name, std::span<const LayoutKey> keys);

  std::string_view name() const { return name_; }
  // The place with the symbols the layout gives it (none where it gives none).
  HostKey keyAt(Place place) const {
    if (place >= kPlaceCount) return HostKey{place};
    return HostKey{place, symbols_[place][0], symbols_[place][1]};
  }
  // The key that types `c`: the lowest place that types it unshifted, else the lowest that
  // types it with Shift; nothing when no key types it.
  std::optional<TypedOn> keyTyping(char32_t c) const;
  // The places the layout gives a symbol, in place order.
  std::span<const Place> places() const { return std::span(places_.data(), placeCount_); }

 private:
  // Which key types a symbol: the search keyTyping describes.
  std::optional<TypedOn> search(Keysym sym) const;
  // Where each Latin-1 symbol (all a terminal's ASCII among them) is typed, found once:
  // the tool's table of the keys ASCII plays asks for every one of them at its start.
  struct Typed {
    Place place = kUnknownPlace;  // none
    bool shifted = false;
  };
  void indexLatin1();

  std::string name_;
  std::array<std::array<Keysym, 2>, kPlaceCount> symbols_{};
  std::array<Place, kPlaceCount> places_{};
  std::size_t placeCount_ = 0;
  std::array<Typed, 0x100> latin1_{};
};

// The layouts of X's `us` (a US keyboard) and `jp` (a Japanese 106/109 key keyboard), with
// the keys every PC keyboard has: modifiers, function keys, the cursor block, the keypad.
const HostLayout& usLayout();
const HostLayout& jpLayout();
// "us" or "jp"; nothing for another name.
const HostLayout* builtInLayout(std::string_view name);

}  // namespace tarv::keymap
