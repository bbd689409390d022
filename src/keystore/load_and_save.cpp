#include "keystore/load_and_save.h"

#include <string>

#include "errors/error_numbers.h"
#include "errors/fatal_error_messages.h"
#include "keyfile/key_file_layout.h"

namespace tarv::keystore {

namespace {

// What a content error (62, 6, 13) says when LF-only line ends have run numbers together:
// the cause is worth more than the count.
std::string contentDetail(int number, bool numbersRanAcrossLines) {
  if (!numbersRanAcrossLines) return {};
  return std::string(errors::fatalErrorMeaning(number)) +
         "; its lines end in LF alone, not CR LF, so each line's last number runs into the next line's first";
}

}  // namespace

StoreError loadKeyFile(KeyStore& store, keyfile::KeyFileContents& into, const std::function<void()>& betweenSteps,
                       LoadNotes* notes) {
  std::unique_ptr<StoredFile> file;
  if (StoreError e = store.openForReading(file)) return e;
  if (betweenSteps) betweenSteps();
  keyfile::ReadingNotes reading;
  const int error = keyfile::readKeyFileNumbers(*file, into, betweenSteps, &reading);
  if (notes != nullptr) notes->numbersRanAcrossLines = reading.numbersRanAcrossLines;
  if (error == 0) return {};
  StoreError refused = file->refusal();
  if (refused.number == error) return refused;
  return {error, 0, contentDetail(error, reading.numbersRanAcrossLines), errors::Operation::kReadNumbers};
}

StoreError readKeyFile(KeyStore& store, keyfile::KeyFileContents& into, LoadNotes* notes) {
  keyfile::KeyFileContents read;
  if (StoreError failure = loadKeyFile(store, read, {}, notes)) return failure;
  into = read;
  return {};
}

StoreError saveKeyFile(KeyStore& store, const keyfile::KeyFileContents& contents) {
  // An infinity or a NaN has no text that reads back; refusing it keeps the old file.
  if (!keyfile::allNumbersWritable(contents)) {
    return {errors::kOverflow, 0, {}, errors::Operation::kCheckNumbers};
  }
  return store.replace(keyfile::keyFileText(contents));
}

std::string savedButSentence(const StoreError& afterTheSwitch) {
  std::string sentence = "the new keys are saved, but " + failureSentence(afterTheSwitch);
  // An image's own words say what its failure leaves; the directory's flush has none.
  if (afterTheSwitch.operation == errors::Operation::kFlushDirectory) {
    sentence += "; a crash of the machine could still lose them";
  }
  return sentence;
}

std::string adviceAfterFailedLoad(const KeyStore& store, const StoreError& failure) {
  const std::string command = failure.number == errors::kFileNotFound ? store.initCommand() : "";
  return command.empty() ? "" : "'" + command + "' writes the default layout";
}

}  // namespace tarv::keystore
