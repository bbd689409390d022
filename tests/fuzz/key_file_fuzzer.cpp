// Any bytes as a key file: the reader never crashes, hangs or grows without bound, and
// whatever it reads, the writer writes a file that reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "keyfile/byte_source.h"
#include "keyfile/key_file_layout.h"
#include "keyfile/number_format.h"
#include "keyfile/number_text.h"

namespace {

using namespace tarv::keyfile;

// The two texts that do not read back as themselves: the first lies below the smallest
// normal single, which a read gives as 0; the single nearest the second lies below it and
// is written 9.999999E+27.
constexpr std::string_view kBelowNormalText = "1.175494E-38";
constexpr std::string_view kTenToThe28th = "1E+28";

void check(bool condition) {
  if (!condition) std::abort();
}

std::string reread(const std::string& text) {
  MemoryByteSource source(text);
  KeyFileContents c;
  check(readKeyFileNumbers(source, c) == 0);
  return keyFileText(c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses how the bytes arrive, so reads cut at any point are covered.
  const std::size_t piece = 1 + data[0] % 64;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  const NumberResult field = numberOfFieldText(bytes);
  check(field.error == 0 || field.error == 6 || field.error == 13);
  if (field.error == 0) check(!formatNumberField(field.value).empty());

  MemoryByteSource source(bytes, piece);
  KeyFileContents contents;
  const int error = readKeyFileNumbers(source, contents);
  check(error == 0 || error == 6 || error == 13 || error == 62);
  if (error != 0) return 0;

  const std::string text = keyFileText(contents);
  for (const char c : text) check(static_cast<unsigned char>(c) < 0x80);
  const std::string again = reread(text);
  check(again == text || text.find(kBelowNormalText) != std::string::npos ||
        text.find(kTenToThe28th) != std::string::npos);
  check(reread(again) == again);
  return 0;
}
