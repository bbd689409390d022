// The key file as one stream of number fields: separators, line ends, the end of the file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyfile/field_reader.h"

namespace tarv::keyfile {
namespace {

using namespace std::string_literals;

// Every number the bytes hold, then the error that ended the reading (62 at the end).
struct Fields {
  std::vector<float> numbers;
  // Stays 0 when a hundred fields come back without an error, so a reader that misses the end
  // fails the comparison with 62.
  int endError = 0;
};

// A new source and reader are built on each call, so no position or ended state carries over
// between cases. pieceSize limits how much the source hands out per read, which moves the places
// where the reader has to fetch more bytes.
Fields fieldsOf(const std::string& bytes, std::size_t pieceSize) {
  MemoryByteSource source(bytes, pieceSize);
  FieldReader reader(source);
  Fields out;
  // The bound keeps a reader that goes on giving numbers from looping forever; the longest case
  // here holds only six.
  for (int i = 0; i < 100; ++i) {
    const NumberResult r = reader.readNumberField();
    if (r.error != 0) {
      out.endError = r.error;
      return out;
    }
    out.numbers.push_back(r.value);
  }
  return out;
}

struct StreamCase {
  std::string bytes;
  std::vector<float> numbers;
  const char* why;
};

TEST(FieldReader, SplitsTheStreamIntoFields) {
  // A field counts its first 255 bytes. With 255 TABs in front, the 5 is byte 256 and is lost, so
  // the field reads as 0; substr(1) leaves 254 TABs, the 5 becomes byte 255 and the field reads as
  // 5.
  const std::string tabs255(255, '\t');
  const StreamCase cases[] = {
      {"3,64\r\n", {3, 64}, "one record with CR LF"},
      {"3,64", {3, 64}, "no line end after the last number"},
      {"1,2\r\n3,4\r\n", {1, 2, 3, 4}, "lines only separate"},
      {"1,2,3\r\n4\r\n", {1, 2, 3, 4}, "three numbers then one read as two lines of two"},
      {"3,64\n1,2\n5,6\n", {3, 641, 25, 6}, "LF-only line ends join the digit runs around them"},
      {"1,2\r\n\r\n3,4\r\n", {1, 2, 0, 3, 4}, "a blank line is one 0"},
      {"1,,2", {1, 0, 2}, "two commas in a row"},
      {"1,\r\n2", {1, 0, 2}, "a comma directly before a line end"},
      {"1 2\r\n3 4\r\n", {1, 2, 3, 4}, "blanks instead of commas"},
      {" 7 , 7\r\n", {7, 7}, "blanks around the comma and before the number"},
      {"1   ,2", {1, 2}, "several blanks, then the comma: one separator"},
      {"1  \r\n2", {1, 2}, "blanks, then the line end: one separator"},
      {"1\r2", {1, 2}, "a CR alone ends the field; the next byte starts the next"},
      {"1\r\r\n2", {1, 0, 2}, "CR CR LF: the second CR ends an empty field"},
      {"6\n\r4,5", {64, 5}, "a CR directly after an LF in a field is dropped"},
      {"6\n\r\r4", {6, 4}, "only the one CR after the LF is dropped"},
      {"6\n\0\r4"s, {6, 4}, "a NUL between them: the CR no longer directly follows the LF"},
      {"6\0" "4,5"s, {64, 5}, "a NUL inside a field is dropped"},
      {"\0,5"s, {0, 5}, "a field of only NUL bytes is empty"},
      {"1,2\x1a" "3,4", {1, 2}, "the file ends at the first 0x1A"},
      {"1,2\x1a", {1, 2}, "a 0x1A after the last line"},
      {"12\x1a" "3", {12}, "a 0x1A ends a begun field"},
      {"1,2,", {1, 2}, "a trailing comma begins no field"},
      {"   ", {}, "only blanks: the file ends before a field"},
      {"", {}, "an empty file"},
      {"\t5,\n6", {5, 6}, "TAB and LF begin a field and are skipped in it"},
      {"\"1,2\"", {0, 2}, "a quote does not join fields: \"1 has no digits before it, 2\" does"},
      {tabs255 + "5,7", {0, 7}, "only a field's first 255 bytes count: the 5 is past them"},
      {tabs255.substr(1) + "5,7", {5, 7}, "the 255th byte still counts"},
      {std::string(100000, '\t') + "5,7", {0, 7}, "a very long field is read past"},
      {std::string(3000, '\0') + "5,7", {5, 7}, "NUL bytes take no room in the field"},
  };
  for (const StreamCase& c : cases) {
    // With pieces of one byte, every CR LF pair is split between two reads, so what the reader
    // remembers of the previous byte has to outlast a refill. 4096 delivers the short cases whole,
    // while the 100000-byte field still spans many reads.
    for (const std::size_t piece : {std::size_t{4096}, std::size_t{1}, std::size_t{2}}) {
      const Fields f = fieldsOf(c.bytes, piece);
      EXPECT_EQ(f.numbers, c.numbers) << c.why << " (read " << piece << " at a time)";
      EXPECT_EQ(f.endError, 62) << c.why << " (read " << piece << " at a time)";
    }
  }
}

TEST(FieldReader, OnceEndedStaysEnded) {
  // The literal is in two parts because a hex escape takes every hex digit that follows: joined,
  // the 2 would become part of the escape. The numbers after the 0x1A are there to be found by a
  // reader that forgets it has ended.
  MemoryByteSource source("1\x1a" "2,3,4");
  FieldReader reader(source);
  EXPECT_EQ(reader.readNumberField().value, 1.0f);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(reader.readNumberField().error, 62);
}

TEST(FieldReader, ReadsNoMoreThanItsBoundOfAFile) {
  // An endless stream (a device, or a file that keeps growing): the reading stops at the
  // bound, and there the file has ended.
  class Endless : public ByteSource {
   public:
    // The span is filled completely on every call, so the source itself gives no sign of an end.
    // TABs begin a field but do not separate, so the whole stream up to the bound is a single
    // field.
    ReadResult read(std::span<std::uint8_t> into) override {
      for (auto& b : into) b = '\t';
      given += into.size();
      return {into.size(), 0};
    }
    std::size_t given = 0;
  } endless;
  FieldReader reader(endless);
  const NumberResult first = reader.readNumberField();
  // The TABs have begun a field, so reaching the bound closes it as an empty one, value 0 without
  // an error. Only the next call, which finds no byte to begin a field with, reports 62.
  EXPECT_EQ(first.error, 0);
  EXPECT_EQ(reader.readNumberField().error, 62);
  // Equality also covers the last request: it has to be cut to what is left of the bound, or the
  // count would go past it.
  EXPECT_EQ(endless.given, kMostFileBytesRead);
}

TEST(FieldReader, ReportsARefusedRead) {
  class FailsAfterSomeBytes : public ByteSource {
   public:
    ReadResult read(std::span<std::uint8_t> into) override {
      // From the second call on the source gives no bytes and error 57, which must reach the
      // caller instead of being taken for the end of the file, 62.
      if (given_) return {0, 57};
      given_ = true;
      // No separator follows the 3, so the reader must ask for more bytes to learn whether the
      // field goes on. That second read fails, and the 3 is not handed out as a number.
      const std::string_view start = "1,2,3";
      std::copy(start.begin(), start.end(), into.begin());
      return {start.size(), 0};
    }

   private:
    bool given_ = false;
  } source;
  FieldReader reader(source);
  EXPECT_EQ(reader.readNumberField().value, 1.0f);
  EXPECT_EQ(reader.readNumberField().value, 2.0f);
  EXPECT_EQ(reader.readNumberField().error, 57) << "a field cut short by a failed read";
  EXPECT_EQ(reader.readNumberField().error, 57);
}

// 1E+39 splits off as a proper field but is too large for a single, so the error comes from the
// conversion, not the stream. fieldsOf stops there, which is why the 2 is missing from the
// numbers.
TEST(FieldReader, PassesConversionErrorsOn) {
  const Fields f = fieldsOf("1,1E+39,2", 4096);
  EXPECT_EQ(f.numbers, std::vector<float>{1});
  EXPECT_EQ(f.endError, 6);
}

}  // namespace
}  // namespace tarv::keyfile
