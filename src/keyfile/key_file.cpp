#include "keyfile/key_file.h"

#include "host/files/input_file.h"
#include "host/files/replace_file.h"
#include "keyfile/key_file_layout.h"

namespace tarv::keyfile {

namespace {

// The file's bytes for the reader, which knows only error numbers; the system's reason of
// a refused read is kept here.
class OpenFileSource : public ByteSource {
 public:
  explicit OpenFileSource(host::files::InputFile& file) : file_(file) {}
  ReadResult read(std::span<std::uint8_t> into) override {
    const host::files::InputFile::ReadResult r = file_.read(into);
    if (r.error) refusal_ = r.error;
    return {r.count, r.error.number};
  }
  // The failure behind error number `number` that ended the reading.
  FileError failure(int number) const {
    return number == refusal_.number ? refusal_ : FileError{number, 0};
  }

 private:
  host::files::InputFile& file_;
  FileError refusal_;
};

}  // namespace

// Opens, notes where the path led, reads the 34 numbers and closes. The file is closed when
// this returns or unwinds.
FileError readKeyFileInSteps(const std::string& path, KeyFileContents& into, KeyFileOrigin& origin,
                             const std::function<void()>& betweenSteps) {
  host::files::InputFile file;
  if (const FileError e = file.open(path)) return e;
  origin = file.origin();
  if (betweenSteps) betweenSteps();
  OpenFileSource source(file);
  if (const int e = readKeyFileNumbers(source, into, betweenSteps)) return source.failure(e);
  return {};
}

FileError readKeyFile(const std::string& path, KeyFileContents& into, KeyFileOrigin* origin) {
  KeyFileContents read;
  KeyFileOrigin from;
  if (const FileError e = readKeyFileInSteps(path, read, from, {})) return e;
  into = read;
  if (origin != nullptr) *origin = from;
  return {};
}

FileError writeKeyFile(const std::string& path, const KeyFileContents& contents, const KeyFileOrigin* loaded) {
  // An infinity or a NaN has no text that reads back; refusing it keeps the old file.
  if (!allNumbersWritable(contents)) return {6, 0};
  return host::files::replaceFileContents(path, keyFileText(contents), loaded);
}

}  // namespace tarv::keyfile
