#include "keyfile/key_bindings.h"
#include "os/files/output_file.h"
#include "plvkey/binding_problems.h"
#include "plvkey/commands/commands.h"
#include "plvkey/commands/key_file_messages.h"
#include "plvkey/commands/key_file_store.h"
#include "plvkey/exit_codes.h"
#include "plvkey/output/bindings_json.h"
#include "plvkey/output/bindings_table.h"
#include "plvkey/output/terminal_text.h"
#include "plvkey/picture/keyboard_svg.h"
#include "plvkey/picture/keyboard_text_picture.h"

namespace tarv::plvkey::commands {

namespace {

constexpr std::string_view kStandardOutput = "-";

int writeSvg(const CommandLine& line, const std::string& svg, std::ostream& out, std::ostream& err) {
  // Nothing but the picture goes to standard output here, so it can be piped on as it is.
  if (*line.svg == kStandardOutput) {
    out << svg;
    return kExitOk;
  }
  const os::files::OutputWrite written = os::files::writeOutputFile(*line.svg, svg);
  if (written.error) {
    err << "plvkey: " << output::escapeForTerminal(*line.svg) << ": the keyboard picture could not be written";
    // The reason can be empty, and then the message ends without a colon.
    const std::string_view reason = os::files::reasonText(written.error.reason);
    if (!reason.empty()) err << ": " << reason;
    err << "\n";
    return kExitOutputError;
  }
  // Only a file gets the note: a stream such as /dev/stdout may be where this output goes,
  // and the note would end up after the picture.
  if (!written.stream) {
    out << "Wrote the keyboard picture to " << output::escapeForTerminal(*line.svg) << ".\n";
  }
  return kExitOk;
}

}  // namespace

int runShow(const CommandLine& line, std::ostream& out, std::ostream& err, const output::OutputTerminal& output,
            const EmulatorReach* reach) {
  const auto store = keyFileStoreOf(line);
  // The SVG replaces whatever file it is told to: never the key file itself, by any name.
  if (line.svg && *line.svg != kStandardOutput && store->keptAt(*line.svg)) {
    return reportUsageError(Command::kShow,
                            line.image ? "--svg names the disk image '" + *line.image + "', which holds the key file"
                                       : "--svg names the key file '" + store->name() + "' itself",
                            err);
  }
  keyfile::KeyFileContents contents;
  if (!readKeyFileFor(*store, contents, err)) return kExitFileError;
  const std::string name = store->name();
  const std::vector<Problem> problems = findProblems(contents, reach);
  if (line.svg) return writeSvg(line, picture::keyboardSvg(name, contents, problems), out, err);
  if (line.keyboard) {
    const picture::TextPictureOptions options{output::outputColumns(output), output::outputInColour(output)};
    out << picture::keyboardTextPicture(name, contents, problems, options);
  } else {
    out << (line.json ? output::bindingsJson(name, contents, problems, reach)
                      : output::bindingsTable(name, contents, problems, reach));
  }
  return kExitOk;
}

}  // namespace tarv::plvkey::commands
