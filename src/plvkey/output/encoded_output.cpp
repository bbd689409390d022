/*
 * Keeps UTF-8 written to a stream and hands it to the target in converted pieces. Both write paths
 * add to `pending_`; once 4096 bytes are kept, or on a flush, the part up to the last whole
 * character is converted and erased, while a character cut short waits for its remaining bytes.
 */
#include "plvkey/output/encoded_output.h"

#include "encoding/utf8.h"

namespace tarv::plvkey::output {

namespace {

// Handing on more than this at a time keeps the kept text small.
constexpr std::size_t kPassAt = 4096;

// Where the last character of `text` begins when it may still be cut short, else its size.
std::size_t wholeCharactersEnd(const std::string& text) {
  // Text ending in E3 81 has its lead byte at back = 2 and that lead wants 2 continuations, so the
  // cut falls before it. Ending in E3 81 82, the lead is at back = 3 and the whole text may go.
  const std::size_t size = text.size();
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto b = static_cast<std::uint8_t>(text[size - back]);
    if (encoding::isUtf8Continuation(b)) continue;
    const std::optional<encoding::Utf8Lead> lead = encoding::utf8Lead(b);
    return lead && lead->continuations >= static_cast<int>(back) ? size - back : size;
  }
  return size;
}

}  // namespace

EncodedOutputBuffer::EncodedOutputBuffer(std::ostream& target, const encoding::TerminalCodeset& codeset)
    : target_(target), forms_(codeset) {}

EncodedOutputBuffer::~EncodedOutputBuffer() {
  // No more bytes can come, so a character still cut short goes out too. The target is held by
  // reference and must still exist here.
  pass(true);
  target_.flush();
}

void EncodedOutputBuffer::pass(bool all) {
  const std::size_t end = all ? pending_.size() : wholeCharactersEnd(pending_);
  if (end == 0) return;
  target_ << forms_.text(std::string_view(pending_).substr(0, end));
  pending_.erase(0, end);
}

EncodedOutputBuffer::int_type EncodedOutputBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  pending_ += traits_type::to_char_type(c);
  if (pending_.size() >= kPassAt) pass(false);
  return target_ ? c : traits_type::eof();
}

std::streamsize EncodedOutputBuffer::xsputn(const char* s, std::streamsize n) {
  pending_.append(s, static_cast<std::size_t>(n));
  if (pending_.size() >= kPassAt) pass(false);
  return target_ ? n : 0;
}

int EncodedOutputBuffer::sync() {
  pass(false);
  target_.flush();
  return target_ ? 0 : -1;
}

}  // namespace tarv::plvkey::output
