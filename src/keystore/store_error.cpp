/*
 * Turns a refused file operation into a StoreError, and a StoreError into one English sentence.
 */
#include "keystore/store_error.h"

#include "errors/fatal_error_messages.h"

namespace tarv::keystore {

namespace {

StoreOperation operationOf(os::files::FileStep step) {
  using os::files::FileStep;
  switch (step) {
    case FileStep::OpenForReading: return StoreOperation::kOpenForReading;
    case FileStep::Reading: return StoreOperation::kReading;
    case FileStep::OpenForWriting: return StoreOperation::kOpenForWriting;
    case FileStep::Writing: return StoreOperation::kWriting;
    case FileStep::Replacing: return StoreOperation::kReplacing;
  }
  return StoreOperation::kOpenForReading;
}

}  // namespace

StoreError storeErrorOf(const os::files::FileError& error) {
  if (!error) return {};
  // Detail and site stay unset: the reason says what went wrong, and the load and save steps give
  // their own site.
  return {error.number, error.reason, {}, operationOf(error.step)};
}

std::string failureSentence(const StoreError& error) {
  const std::string_view reason = os::files::reasonText(error.reason);
  if (error.detail.empty()) return std::string(reason.empty() ? errors::fatalErrorMeaning(error.number) : reason);
  // The detail "the image file could not be opened" with the reason "Permission denied" gives
  // both, joined by a colon.
  return reason.empty() ? error.detail : error.detail + ": " + std::string(reason);
}

}  // namespace tarv::keystore
