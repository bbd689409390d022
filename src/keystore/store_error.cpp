#include "keystore/store_error.h"

#include "errors/fatal_error_messages.h"

namespace tarv::keystore {

StoreError storeErrorOf(const os::files::FileError& error) {
  if (!error) return {};
  StoreError refused{error.number, error.reason, {}, error.operation};
  refused.contentInPlace = error.contentInPlace;
  return refused;
}

std::string failureSentence(const StoreError& error) {
  const std::string reason(os::files::reasonText(error.reason));
  if (!error.detail.empty()) return reason.empty() ? error.detail : error.detail + ": " + reason;
  if (reason.empty()) return std::string(errors::fatalErrorMeaning(error.number));
  // A call's refusal names the call; the refusal of one of the tool's own checks (no write
  // bit) says it all alone.
  const errors::OperationRow& row = errors::rowOf(error.operation);
  if (row.kind == errors::OperationKind::kCheck) return reason;
  return std::string(row.name) + " failed: " + reason;
}

}  // namespace tarv::keystore
