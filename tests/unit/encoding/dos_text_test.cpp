// A disk image's names and messages, Shift-JIS as DOS wrote them, shown in UTF-8 with no
// byte that is no character as itself; and a DOS path typed in UTF-8 made the image's bytes.

#include <gtest/gtest.h>

#include <string>

#include "encoding/dos_text.h"

namespace tarv::encoding {
namespace {

const std::string kGame = "\x83\x51\x81\x5B\x83\x80";  // ゲーム in Shift-JIS

TEST(DosText, ShiftJisIsShownAsItsCharactersAndEveryOtherByteAsItsValue) {
  EXPECT_EQ(shownDosText(kGame + "\\" + "\xB6\xC5"), "ゲーム\\ｶﾅ");
  EXPECT_EQ(shownDosText("A\x1B[2J\x7F\x81"), "A\\x1B[2J\\x7F\\x81");
}

TEST(DosText, ATypedPathBecomesShiftJisUnlessItIsNoUtf8) {
  EXPECT_EQ(dosPathOfTyped("ゲーム\\PLV_KEY.DAT"), kGame + "\\PLV_KEY.DAT");
  EXPECT_EQ(dosPathOfTyped(kGame + "\\X"), kGame + "\\X") << "typed in Shift-JIS already";
}

}  // namespace
}  // namespace tarv::encoding
