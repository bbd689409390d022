// Seven digits cannot hold every single-precision value, but a value's text, read back and
// written again, is the same text: a key file survives any number of loads and saves.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>

#include "keyfile/number_format.h"
#include "keyfile/number_text.h"

namespace tarv::keyfile {
namespace {

void expectTextSurvives(float value) {
  const std::string text = formatNumberField(value);
  const NumberResult back = numberOfFieldText(text);
  ASSERT_EQ(back.error, 0) << text;
  ASSERT_EQ(formatNumberField(back.value), text) << "value " << value;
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
  for (int k = -36; k <= 38; ++k) {
    float v = std::pow(10.0f, static_cast<float>(k));
    for (int i = 0; i < 4; ++i, v = std::nextafter(v, 0.0f)) expectTextSurvives(v);
  }
}

// The one place where the text does not survive: the few singles from the smallest normal
// value up to about 1.1754945E-38 are written as "1.175494E-38", which lies below the
// smallest normal value and so reads back as 0.
TEST(RoundTrip, TheBottomOfTheNormalRangeReadsBackAsZero) {
  EXPECT_EQ(formatNumberField(FLT_MIN), "1.175494E-38");
  EXPECT_EQ(numberOfFieldText("1.175494E-38").value, 0.0f);
  EXPECT_EQ(formatNumberField(1.1754947e-38f), "1.175495E-38");
  EXPECT_NE(numberOfFieldText("1.175495E-38").value, 0.0f);
}

}  // namespace
}  // namespace tarv::keyfile
