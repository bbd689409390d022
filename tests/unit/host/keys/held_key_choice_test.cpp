// The order in which held-key sources are tried, what TARV_HELD_KEYS changes, and the log
// lines that say why, against probes that offer or refuse each source as a row says.

#include "host/keys/held/held_key_choice.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tarv::host::keys {
namespace {

// Exercises the choice among held-key sources without opening a terminal, a display or a device.
// chooseHeldKeySource asks FakeProbes for one kind at a time; the probe notes the request and
// answers with a NamedSource or a refusal. The tests then compare the order of requests, the
// source that came back and the log lines, which carry the probe's own words as the reason.
class NamedSource : public held::HeldKeySource {
 public:
  explicit NamedSource(std::string_view name) : name_(name) {}
  std::string_view name() const override { return name_; }
  std::uint8_t senseGroup(int) override { return 0; }

 private:
  // A view, not a copy: the characters behind it must outlive the source.
  std::string_view name_;
};

// Offers the sources in `available`; records what was tried, in order.
class FakeProbes : public held::HeldKeyProbes {
 public:
  explicit FakeProbes(std::set<held::HeldKeySourceKind> available) : available_(std::move(available)) {}
  held::HeldKeyOffer probe(held::HeldKeySourceKind kind) override {
    // Noted before the availability check, so refused sources appear in the list too.
    tried.push_back(std::string(held::nameOf(kind)));
    if (!available_.count(kind)) return {nullptr, "refused"};
    return {std::make_unique<NamedSource>(held::nameOf(kind)), "offered"};
  }
  std::vector<std::string> tried;

 private:
  std::set<held::HeldKeySourceKind> available_;
};

using K = held::HeldKeySourceKind;
const std::set<K> kAll{K::Kitty, K::X11, K::Evdev, K::Inferred};

TEST(HeldKeyChoice, TriesTheSourcesBestFirstAndTakesTheFirstOnOffer) {
  struct Row {
    // Empty means that no source was asked for, which is different from a name that is not
    // recognised.
    std::optional<const char*> forced;
    std::set<K> available;
    std::vector<std::string> tried;
    const char* chosen;
    const char* why;
  };
  // Inferred is available in each row, so a choice always exists and the assertion on a non-null
  // source can hold. The expected list ends at the chosen source, which shows that probing stops
  // at the first offer.
  const std::vector<Row> rows = {
      {std::nullopt, kAll, {"kitty"}, "kitty", "the terminal's reports are best: nothing else is opened"},
      {std::nullopt, {K::X11, K::Evdev, K::Inferred}, {"kitty", "x11"}, "x11", "X before the input devices"},
      {std::nullopt, {K::Evdev, K::Inferred}, {"kitty", "x11", "evdev"}, "evdev", "the devices before the bytes"},
      {std::nullopt, {K::Inferred}, {"kitty", "x11", "evdev", "inferred"}, "inferred", "always there"},
      {"evdev", kAll, {"evdev"}, "evdev", "a forced source is tried alone first"},
      {"x11", {K::Kitty, K::Inferred}, {"x11", "kitty"}, "kitty",
       "a forced source that cannot be had falls back to the default order, without trying it again"},
      {"inferred", kAll, {"inferred"}, "inferred", "forcing the bytes asks nothing of the terminal"},
      {" KITTY ", kAll, {"kitty"}, "kitty", "case and blanks do not matter"},
      {"wayland", {K::X11, K::Inferred}, {"kitty", "x11"}, "x11", "an unknown name: the default order"},
  };
  for (const Row& row : rows) {
    FakeProbes probes(row.available);
    const std::optional<std::string_view> forced =
        row.forced ? std::optional<std::string_view>(*row.forced) : std::nullopt;
    const held::HeldKeyChoice choice = held::chooseHeldKeySource(forced, probes);
    // Compares order and repetition as well as content: a forced x11 that is refused must not turn
    // up a second time when the default order runs.
    EXPECT_EQ(probes.tried, row.tried) << row.why;
    ASSERT_NE(choice.source, nullptr) << row.why;
    EXPECT_EQ(choice.source->name(), row.chosen) << row.why;
    EXPECT_EQ(held::nameOf(choice.kind), row.chosen) << row.why;
  }
}

TEST(HeldKeyChoice, TheLogSaysWhatWasTriedAndWhy) {
  FakeProbes probes({K::Evdev, K::Inferred});
  const held::HeldKeyChoice choice = held::chooseHeldKeySource(std::string_view("x11"), probes);
  // One line for each decision, in the order taken. X11 has its refusal logged once, before the
  // fallback, and is passed over between kitty and evdev. Inferred has no line because evdev was
  // accepted first.
  EXPECT_EQ(choice.log, (std::vector<std::string>{
                            "TARV_HELD_KEYS=x11 asks for x11",
                            "x11: not available: refused",
                            "x11 cannot be had: falling back to the default order",
                            "kitty: not available: refused",
                            "using evdev: offered",
                        }));
}

TEST(HeldKeyChoice, AnUnknownNameIsLoggedSafely) {
  FakeProbes probes({K::Inferred});
  // The name holds an ESC and a line feed. They come out as the visible texts \x1b and \x0a, so
  // the entry stays on one line and a terminal showing the log does not act on it.
  const held::HeldKeyChoice choice = held::chooseHeldKeySource(std::string_view("x\x1b[2J\ny"), probes);
  ASSERT_FALSE(choice.log.empty());
  EXPECT_EQ(choice.log.front(),
            "TARV_HELD_KEYS=x\\x1b[2J\\x0ay names no source (kitty, x11, evdev, inferred): the default order")
      << "no control byte from the environment reaches the log";
}

}  // namespace
}  // namespace tarv::host::keys
