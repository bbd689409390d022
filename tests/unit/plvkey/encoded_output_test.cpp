// plvkey in a Shift-JIS or EUC-JP locale: its text in the terminal's encoding, its JSON and
// SVG documents in UTF-8.

#include "plvkey/output/encoded_output.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "plvkey/commands/default_layout.h"
#include "plvkey/exit_codes.h"
#include "plvkey_run.h"
#include "support/key_file_at.h"
#include "support/scratch_directory.h"

namespace tarv::plvkey {
namespace {

using testing::Outcome;
using testing::plvkey;
using tarv::testing::ScratchDirectory;

// Each character takes two bytes, and the second may be an ASCII value: 0x5E and 0x43 are also ^
// and C. Byte-wise handling of Shift-JIS text would therefore go wrong.
const std::string kTimeInShiftJis = "\x83\x5E\x83\x43\x83\x80";  // タイム
const std::string kTimeInEucJp = "\xA5\xBF\xA5\xA4\xA5\xE0";
const std::string kTimeInUtf8 = "タイム";

// Only the codeset is set; the other properties of the terminal keep their defaults.
output::OutputTerminal inLocale(const char* codeset) {
  output::OutputTerminal output;
  output.codeset = codeset;
  return output;
}

class PlvkeyInAJapaneseLocale : public ::testing::Test {
 protected:
  // ASSERT_EQ returns from the function on failure, which a constructor does not allow, so the key
  // file is written in SetUp.
  void SetUp() override { ASSERT_EQ(tarv::testing::writeKeyFileAt(keyFile, commands::defaultLayout()).number, 0); }
  ScratchDirectory dir;
  // Members are initialised in the order of declaration, so dir has to stay above keyFile.
  const std::string keyFile = dir / "plv_key.dat";
};

TEST_F(PlvkeyInAJapaneseLocale, TextIsInTheLocalesEncodingAndDocumentsStayUtf8) {
  const struct {
    const char* codeset;
    std::string time;
  } locales[] = {{"SHIFT_JIS", kTimeInShiftJis}, {"EUC-JP", kTimeInEucJp}};
  for (const auto& locale : locales) {
    SCOPED_TRACE(locale.codeset);
    const Outcome table = plvkey({"show", keyFile}, inLocale(locale.codeset));
    EXPECT_EQ(table.code, kExitOk);
    EXPECT_NE(table.out.find(locale.time), std::string::npos) << "the labels in the terminal's encoding";
    EXPECT_EQ(table.out.find(kTimeInUtf8), std::string::npos);
    EXPECT_NE(table.out.find("  4  "), std::string::npos);
    // ↓ commonly takes two columns in these encodings, which would shift the rest of the row.
    EXPECT_NE(table.out.find(" v     7,32"), std::string::npos) << "2P down, ↓, as a one-column look-alike";

    const Outcome json = plvkey({"show", "--json", keyFile}, inLocale(locale.codeset));
    EXPECT_NE(json.out.find("\"label\": \"" + kTimeInUtf8 + "\""), std::string::npos) << "JSON is UTF-8";
    // The run without a locale serves as the reference, so the picture must match it byte for
    // byte.
    const Outcome svg = plvkey({"show", "--svg", "-", keyFile}, inLocale(locale.codeset));
    EXPECT_EQ(svg.out, plvkey({"show", "--svg", "-", keyFile}).out) << "so is SVG";

    const Outcome missing = plvkey({"check", dir / "missing.dat"}, inLocale(locale.codeset));
    EXPECT_EQ(missing.code, kExitFileError);
    EXPECT_EQ(missing.err.find("ファイル"), std::string::npos) << "messages too: " << missing.err;
    EXPECT_NE(missing.err.find("(ERR=53)"), std::string::npos);
  }
  // ANSI_X3.4-1968 is the name glibc gives the codeset of the plain C locale.
  EXPECT_NE(plvkey({"show", keyFile}, inLocale("ANSI_X3.4-1968")).out.find(kTimeInUtf8), std::string::npos)
      << "any other locale gets UTF-8";
}

TEST(EncodedOutput, ACharacterWrittenByteByByteIsConvertedWhole) {
  // The inner block ends the buffer's life before the result is read, because its destructor
  // writes out what is still held back.
  std::ostringstream target;
  {
    output::EncodedOutputBuffer buffer(target,
                                       encoding::TerminalCodeset{encoding::TerminalEncoding::ShiftJis, "SHIFT_JIS", true});
    std::ostream out(&buffer);
    for (char c : kTimeInUtf8 + "─\n") {
      out.put(c);
      // A flush in the middle of a character must keep the bytes back: each kana has three in
      // UTF-8, and converting them singly would give question marks.
      out.flush();
    }
    out << "\xE3\x81";  // cut short at the end: no character
  }
  // ─ becomes a plain hyphen, and the two bytes of the unfinished character become one question
  // mark each.
  EXPECT_EQ(target.str(), kTimeInShiftJis + "-\n??");
}

}  // namespace
}  // namespace tarv::plvkey
