/*
 * Checks the search for faults in a key layout by changing a copy of the default layout and
 * comparing what is found. Bindings are looked at one by one for bad numbers, empty masks and
 * codes without a key, then against each other for shared keys. A key shared within one player is
 * a problem, while one shared between the players is only a note.
 */
#include "plvkey/binding_problems.h"

#include <gtest/gtest.h>

#include "plvkey/commands/default_layout.h"

namespace tarv::plvkey {
namespace {

keyfile::KeyFileContents clean() { return commands::defaultLayout(); }

// Puts each finding into one line of text in the order found, so a comparison checks order,
// wording and the split between notes and problems together.
std::vector<std::string> described(const keyfile::KeyFileContents& contents) {
  std::vector<std::string> lines;
  for (const Problem& p : findProblems(contents)) lines.push_back((p.isNote() ? "note: " : "") + describeProblem(p));
  return lines;
}

TEST(PlvkeyBindingProblems, TheDefaultLayoutHasNone) {
  EXPECT_TRUE(findProblems(clean()).empty());
}

struct ProblemCase {
  const char* why;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*change)(keyfile::KeyFileContents&);
  std::vector<std::string> expected;
  bool counts;  // whether check fails on it
};

TEST(PlvkeyBindingProblems, FindsAndNamesEachProblem) {
  // Sharing is judged by key, not by equal bindings. Bomb {5, 6} has bits 1 and 2 of group 5,
  // codes 0x29 and 0x2A, and laser has only bit 1, so they share just Z. Actions with a common key
  // make one finding, however many they are: three on Q give one line, not three pairs.
  const ProblemCase cases[] = {
      {"the same key on two actions of one player",
       [](keyfile::KeyFileContents& c) { c.player1[1] = {2, 1}; },  // laser = Q, like time
       {"1P time and 1P laser share the key Q"}, true},
      {"a several-key mask overlapping a one-key binding shares only the common key",
       [](keyfile::KeyFileContents& c) { c.player1[2] = {5, 6}; },  // bomb = Z + X; laser Z, bomb was X
       {"1P laser and 1P bomb share the key Z"}, true},
      {"two actions holding the same two keys are one problem naming both keys",
       [](keyfile::KeyFileContents& c) { c.player2[3] = {7, 36}; c.player2[4] = {7, 36}; },
       {"2P down and 2P up share the keys ↑ and ↓"}, true},
      {"three actions on one key are named together",
       [](keyfile::KeyFileContents& c) { c.player1[1] = {2, 1}; c.player1[2] = {2, 1}; },
       {"1P time, 1P laser and 1P bomb share the key Q"}, true},
      {"a key of both players is a note, not a problem",
       [](keyfile::KeyFileContents& c) { c.player2[4] = {2, 2}; },  // 2P up = W, like 1P up
       {"note: 1P up and 2P up share the key W between the two players"}, false},
      {"a group that is not whole",
       [](keyfile::KeyFileContents& c) { c.player1[0] = {1.5f, 1}; },
       {"1P time: the group 1.5 is not a key group (a whole number from 0 to 15)"}, true},
      {"a mask out of range, shown as the file writes it",
       [](keyfile::KeyFileContents& c) { c.player2[7] = {9, 1E+07f}; },
       {"2P rotate: the mask 1E+07 is not a key mask (a whole number from 0 to 255)"}, true},
      {"both numbers odd: two problems for one binding",
       [](keyfile::KeyFileContents& c) { c.player1[3] = {-3, -.75f}; },
       {"1P down: the group -3 is not a key group (a whole number from 0 to 15)",
        "1P down: the mask -.75 is not a key mask (a whole number from 0 to 255)"}, true},
      {"a mask of 0",
       [](keyfile::KeyFileContents& c) { c.player1[5] = {3, 0}; },
       {"1P right: no key (the mask is 0)"}, true},
      {"mask bits where the keyboard has no key",
       [](keyfile::KeyFileContents& c) { c.player2[0] = {13, 0x30}; },
       {"2P time: the mask names key codes 0x6C and 0x6D, where the keyboard has no key"}, true},
      {"an odd binding takes no part in the shared-key search",
       [](keyfile::KeyFileContents& c) { c.player1[1] = {2.5f, 1}; },
       {"1P laser: the group 2.5 is not a key group (a whole number from 0 to 15)"}, true},
  };
  for (const ProblemCase& c : cases) {
    // Every case starts from a new default layout, so one case's change cannot leak into the next.
    keyfile::KeyFileContents contents = clean();
    c.change(contents);
    EXPECT_EQ(described(contents), c.expected) << c.why;
    // A note is found and described, yet hasProblems must stay false when there is nothing else.
    EXPECT_EQ(hasProblems(findProblems(contents)), c.counts) << c.why;
  }
}

TEST(PlvkeyBindingProblems, SingleBindingProblemsComeFirstInPlayerAndRowOrder) {
  keyfile::KeyFileContents contents = clean();
  // The four changes are made in roughly the reverse of the expected order, so the result cannot
  // simply follow the order of editing.
  contents.player2[0] = {2, 2};  // 2P time = W, like 1P up: a note
  contents.player2[2] = {9, 4};  // 2P bomb = KP 1, like 2P laser: shared within 2P
  contents.player1[7] = {3, 0};  // 1P rotate: no key
  contents.player1[0] = {2, 0};  // 1P time: no key
  const std::vector<Problem> found = findProblems(contents);
  // This must be an ASSERT: it ends the test on a wrong size, before the indexing below could run
  // past the end.
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].kind, ProblemKind::kNoKey);
  EXPECT_EQ(found[0].bindings, (std::vector<BindingRef>{{1, 1}}));
  EXPECT_EQ(found[1].kind, ProblemKind::kNoKey);
  // A BindingRef holds the player and the row, both counted from 1, while the arrays count from 0.
  // So player1[7] is reported as {1, 8}.
  EXPECT_EQ(found[1].bindings, (std::vector<BindingRef>{{1, 8}}));
  EXPECT_EQ(found[2].kind, ProblemKind::kSharedKey);
  EXPECT_EQ(found[2].bindings, (std::vector<BindingRef>{{2, 2}, {2, 3}}));
  EXPECT_EQ(found[3].kind, ProblemKind::kBothPlayers);
  // The note comes last although it involves row 1 of player 2, so notes are placed after the keys
  // shared within one player.
  EXPECT_EQ(found[3].bindings, (std::vector<BindingRef>{{1, 5}, {2, 1}}));
}

}  // namespace
}  // namespace tarv::plvkey
