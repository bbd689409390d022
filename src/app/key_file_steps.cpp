#include "app/key_file_steps.h"

#include <string>
#include <string_view>

#include "encoding/terminal_safe_text.h"
#include "keystore/load_and_save.h"
#include "platform/run/fatal_error.h"
#include "platform/run/program_end.h"
#include "platform/steps/step_boundary.h"

namespace tarv::app {

namespace {

[[noreturn]] void raiseFailure(const keystore::KeyStore& store, const keystore::StoreError& failure,
                               std::string_view advice) {
  // A disk image's path, and names read from inside it, come from outside.
  const std::string name = encoding::escapeForTerminal(store.name());
  const std::string reason = encoding::escapeForTerminal(keystore::failureSentence(failure));
  // A key file the user has to name is a wrong command line more than a failed run: tarv
  // then ends as plvkey does, with exit status 3.
  const int exitCode = failure.keyFileNotChosen ? kKeyFileNotChosenExitCode : platform::run::kFailedExitCode;
  platform::run::raiseFatalError(failure.number, {name, reason, advice, exitCode},
                                 platform::run::failureLocationOf(failure.operation));
}

}  // namespace

void loadKeyFile(keystore::KeyStore& store, keyfile::KeyFileContents& into) {
  // The quit key may take effect between the steps of the load: after the open, after each
  // line's two numbers, after the close.
  const keystore::StoreError failure = keystore::loadKeyFile(store, into, [] { platform::steps::pollEvents(); });
  // The file is closed by now, so the report starts with nothing open.
  if (failure) {
    raiseFailure(store, failure, keystore::adviceAfterFailedLoad(store, failure));
  }
  platform::steps::pollEvents();
}

void saveKeyFile(keystore::KeyStore& store, const keyfile::KeyFileContents& contents) {
  const keystore::StoreError failure = keystore::saveKeyFile(store, contents);
  if (!failure) return;
  // The file holds the new keys: the run goes on to its end as after any save, and says
  // what failed after the switch once the terminal is given back.
  if (failure.contentInPlace) {
    platform::run::noteForTheEnd("tarv: " + encoding::escapeForTerminal(store.name()) + ": " +
                                 encoding::escapeForTerminal(keystore::savedButSentence(failure)));
    return;
  }
  raiseFailure(store, failure, "not saved: the file holds what it held before");
}

}  // namespace tarv::app
