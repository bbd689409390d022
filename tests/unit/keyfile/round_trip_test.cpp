// Seven digits cannot hold every single-precision value, but a value's text, read back and
// written again, is the same text: a key file survives any number of loads and saves. Two
// texts are the exception (see the last tests); after one more load and save they too
// stay as they are.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>

#include "keyfile/number_format.h"
#include "keyfile/number_text.h"

namespace tarv::keyfile {
namespace {

// The texts that do not read back as themselves.
bool isException(const std::string& text) { return text == "1E+28" || text == "1.175494E-38"; }

std::string textReadBack(const std::string& text) {
  const NumberResult back = numberOfFieldText(text);
  EXPECT_EQ(back.error, 0) << text;
  return formatNumberField(back.value);
}

void expectTextSurvives(float value) {
  const std::string text = formatNumberField(value);
  const std::string again = textReadBack(text);
  if (!isException(text)) {
    ASSERT_EQ(again, text) << "value " << value;
  }
  ASSERT_EQ(textReadBack(again), again) << "value " << value;
}

TEST(RoundTrip, TextOfAnyNormalSingleReadsBackToTheSameText) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 200000; ++i) {
    const std::uint32_t b = bits(random);
    float value;
    std::memcpy(&value, &b, sizeof value);
    // Subnormal values are below what a read keeps (it gives 0 for them); the tool never
    // holds one, since it only keeps what it read or a whole number it captured.
    if (!std::isfinite(value) || (value != 0.0f && std::fabs(value) < FLT_MIN)) continue;
    expectTextSurvives(value);
  }
}

TEST(RoundTrip, KeyNumbersAndTheEdgesOfTheRange) {
  for (int n = -300; n <= 300; ++n) expectTextSurvives(static_cast<float>(n));
  for (const float v : {FLT_MAX, -FLT_MAX, 1.1754947e-38f, std::nextafter(FLT_MAX, 0.0f),
                        16777216.0f, 16777217.0f, 1e7f, 1e-7f}) {
    expectTextSurvives(v);
  }
  // Each step of the values right below a power of ten, where seven nines carry over.
  // Every value near a power of ten, where seven nines carry over and the digits' spacing
  // changes tenfold.
  for (int k = -37; k <= 38; ++k) {
    float v = std::pow(10.0f, static_cast<float>(k));
    for (int i = 0; i < 300; ++i) v = std::nextafter(v, 0.0f);
    for (int i = 0; i < 600; ++i, v = std::nextafter(v, INFINITY)) expectTextSurvives(v);
  }
}

// The first exception: the few singles from the smallest normal value up to about
// 1.1754945E-38 are written as "1.175494E-38", which lies below the smallest normal value
// and so reads back as 0.
TEST(RoundTrip, TheBottomOfTheNormalRangeReadsBackAsZero) {
  EXPECT_EQ(formatNumberField(FLT_MIN), "1.175494E-38");
  EXPECT_EQ(numberOfFieldText("1.175494E-38").value, 0.0f);
  EXPECT_EQ(formatNumberField(1.1754947e-38f), "1.175495E-38");
  EXPECT_NE(numberOfFieldText("1.175495E-38").value, 0.0f);
}

// The second: the singles from 1.0000000E+28 up to 1.0000003E+28 are written as "1E+28",
// but the single nearest to ten to the 28th lies below it, further than half a step of the
// finer digits there, and is written "9.999999E+27".
TEST(RoundTrip, TenToThe28thReadsBackJustBelowIt) {
  const float justAbove = std::nextafter(numberOfFieldText("1E+28").value, INFINITY);
  EXPECT_EQ(formatNumberField(justAbove), "1E+28");
  EXPECT_EQ(textReadBack("1E+28"), "9.999999E+27");
  EXPECT_EQ(textReadBack("9.999999E+27"), "9.999999E+27");
}

}  // namespace
}  // namespace tarv::keyfile
