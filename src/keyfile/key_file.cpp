#include "keyfile/key_file.h"

#include "keyfile/key_file_layout.h"
#include "platform/fatal_error.h"
#include "platform/host/files/input_file.h"
#include "platform/host/files/replace_file.h"
#include "platform/key_traps.h"

namespace tarv::keyfile {

namespace {

class OpenFileSource : public ByteSource {
 public:
  explicit OpenFileSource(host::files::InputFile& file) : file_(file) {}
  ReadResult read(std::span<std::uint8_t> into) override {
    const host::files::InputFile::ReadResult r = file_.read(into);
    return {r.count, r.error};
  }

 private:
  host::files::InputFile& file_;
};

// Opens, notes where the path led, reads the 34 numbers and closes; `betweenSteps` runs after the open and after
// each line's two numbers, while the file is open. The file is closed when this returns or
// unwinds.
int readFrom(const std::string& path, KeyFileContents& into, KeyFileOrigin& origin,
             const std::function<void()>& betweenSteps) {
  host::files::InputFile file;
  if (const int e = file.open(path)) return e;
  origin = file.origin();
  if (betweenSteps) betweenSteps();
  OpenFileSource source(file);
  return readKeyFileNumbers(source, into, betweenSteps);
}

}  // namespace

int readKeyFile(const std::string& path, KeyFileContents& into, KeyFileOrigin* origin) {
  KeyFileContents read;
  KeyFileOrigin from;
  if (const int e = readFrom(path, read, from, {})) return e;
  into = read;
  if (origin != nullptr) *origin = from;
  return 0;
}

int writeKeyFile(const std::string& path, const KeyFileContents& contents, const KeyFileOrigin* loaded) {
  // An infinity or a NaN has no text that reads back; refusing it keeps the old file.
  if (!allNumbersWritable(contents)) return 6;
  return host::files::replaceFileContents(path, keyFileText(contents), loaded);
}

void loadKeyFile(KeyFileContents& into, KeyFileOrigin& origin, platform::CallSite site) {
  // The quit key may take effect between the steps of the load: after the open, after each
  // line's two numbers, after the close.
  const int error = readFrom(std::string(kKeyFileName), into, origin, [] { platform::pollEvents(); });
  // The file is closed by now, so the report starts with nothing open.
  if (error != 0) platform::raiseFatalError(error, site);
  platform::pollEvents();
}

void saveKeyFile(const KeyFileContents& contents, const KeyFileOrigin& loaded, platform::CallSite site) {
  // One step: no event is acted on until the key file has been replaced.
  if (const int error = writeKeyFile(std::string(kKeyFileName), contents, &loaded)) {
    platform::raiseFatalError(error, site);
  }
}

}  // namespace tarv::keyfile
