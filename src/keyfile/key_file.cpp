#include "keyfile/key_file.h"

#include "host/files/input_file.h"
#include "host/files/replace_file.h"
#include "keyfile/key_file_layout.h"
#include "platform/keyboard/key_traps.h"
#include "platform/run/fatal_error.h"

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

// Opens, notes where the path led, reads the 34 numbers and closes; `betweenSteps` runs after the open and after
// each line's two numbers, while the file is open. The file is closed when this returns or
// unwinds.
FileError readFrom(const std::string& path, KeyFileContents& into, KeyFileOrigin& origin,
                   const std::function<void()>& betweenSteps) {
  host::files::InputFile file;
  if (const FileError e = file.open(path)) return e;
  origin = file.origin();
  if (betweenSteps) betweenSteps();
  OpenFileSource source(file);
  if (const int e = readKeyFileNumbers(source, into, betweenSteps)) return source.failure(e);
  return {};
}

}  // namespace

FileError readKeyFile(const std::string& path, KeyFileContents& into, KeyFileOrigin* origin) {
  KeyFileContents read;
  KeyFileOrigin from;
  if (const FileError e = readFrom(path, read, from, {})) return e;
  into = read;
  if (origin != nullptr) *origin = from;
  return {};
}

FileError writeKeyFile(const std::string& path, const KeyFileContents& contents, const KeyFileOrigin* loaded) {
  // An infinity or a NaN has no text that reads back; refusing it keeps the old file.
  if (!allNumbersWritable(contents)) return {6, 0};
  return host::files::replaceFileContents(path, keyFileText(contents), loaded);
}

void loadKeyFile(KeyFileContents& into, KeyFileOrigin& origin, platform::CallSite site) {
  // The quit key may take effect between the steps of the load: after the open, after each
  // line's two numbers, after the close.
  const FileError error = readFrom(std::string(kKeyFileName), into, origin, [] { platform::pollEvents(); });
  // The file is closed by now, so the report starts with nothing open.
  if (error) {
    const std::string_view advice = error.number == 53 ? "'plvkey init' writes the default layout" : "";
    platform::raiseFatalError(error.number, {kKeyFileName, host::files::reasonText(error.reason), advice},
                              site);
  }
  platform::pollEvents();
}

void saveKeyFile(const KeyFileContents& contents, const KeyFileOrigin& loaded, platform::CallSite site) {
  // One step: no event is acted on until the key file has been replaced.
  if (const FileError error = writeKeyFile(std::string(kKeyFileName), contents, &loaded)) {
    platform::raiseFatalError(
        error.number,
        {kKeyFileName, host::files::reasonText(error.reason), "not saved: the file holds what it held before"},
        site);
  }
}

}  // namespace tarv::keyfile
