#include "keystore/load_and_save.h"

#include <string>

#include "errors/error_numbers.h"
#include "errors/fatal_error_messages.h"
#include "keyfile/key_file_layout.h"

namespace tarv::keystore {

namespace {

using Site = std::source_location;

// What a content error (62, 6, 13) says when LF-only line ends have run numbers together:
// the cause is worth more than the count.
std::string contentDetail(int number, bool numbersRanAcrossLines) {
  if (!numbersRanAcrossLines) return {};
  return std::string(errors::fatalErrorMeaning(number)) +
         "; its lines end in LF alone, not CR LF, so each line's last number runs into the next line's first";
}

// The store's replace is one call, but the save is made of operations as the load is: the
// checks and the new content's file, the writing, the putting in place. A failure is
// located at the operation that failed, each with a line of its own here.
Site siteOfSaveOperation(StoreOperation operation) {
  switch (operation) {
    case StoreOperation::kOpenForReading:
    case StoreOperation::kOpenForWriting:
      return Site::current();
    case StoreOperation::kReading:
    case StoreOperation::kWriting:
      return Site::current();
    case StoreOperation::kReplacing:
      return Site::current();
  }
  return Site::current();
}

// The store's own site for the failure, where it names one; else `here`.
Site siteOf(const StoreError& error, Site here) { return error.hasSite() ? error.site : here; }

}  // namespace

StepFailure loadKeyFile(KeyStore& store, keyfile::KeyFileContents& into, const std::function<void()>& betweenSteps,
                        LoadNotes* notes) {
  std::unique_ptr<StoredFile> file;
  if (StoreError e = store.openForReading(file)) {
    const Site site = siteOf(e, Site::current());
    return {std::move(e), site};
  }
  if (betweenSteps) betweenSteps();
  keyfile::ReadingNotes reading;
  const int error = keyfile::readKeyFileNumbers(*file, into, betweenSteps, &reading);
  if (notes != nullptr) notes->numbersRanAcrossLines = reading.numbersRanAcrossLines;
  if (error == 0) return {};
  StoreError refused = file->refusal();
  if (refused.number == error) {
    const Site site = siteOf(refused, Site::current());
    return {std::move(refused), site};
  }
  return {{error, 0, contentDetail(error, reading.numbersRanAcrossLines), StoreOperation::kReading}, Site::current()};
}

StepFailure readKeyFile(KeyStore& store, keyfile::KeyFileContents& into, LoadNotes* notes) {
  keyfile::KeyFileContents read;
  if (StepFailure failure = loadKeyFile(store, read, {}, notes)) return failure;
  into = read;
  return {};
}

StepFailure saveKeyFile(KeyStore& store, const keyfile::KeyFileContents& contents) {
  // An infinity or a NaN has no text that reads back; refusing it keeps the old file.
  if (!keyfile::allNumbersWritable(contents)) {
    return {{errors::kOverflow, 0, {}, StoreOperation::kWriting}, Site::current()};
  }
  StoreError e = store.replace(keyfile::keyFileText(contents));
  if (!e) return {};
  const Site site = siteOf(e, siteOfSaveOperation(e.operation));
  return {std::move(e), site};
}

std::string adviceAfterFailedLoad(const KeyStore& store, const StoreError& failure) {
  const std::string command = failure.number == errors::kFileNotFound ? store.initCommand() : "";
  return command.empty() ? "" : "'" + command + "' writes the default layout";
}

}  // namespace tarv::keystore
