#include "keystore/directory_store.h"

#include <vector>

#include "errors/error_numbers.h"
#include "os/dosnames/dos_names.h"
#include "os/files/input_file.h"
#include "os/files/new_file.h"
#include "os/files/path_walk.h"
#include "os/files/replace_file.h"

namespace tarv::keystore {

namespace {

// Owns the opened file for as long as the reader needs it. The reader gets only an error number
// from read, so the full error of the latest failed read is kept for refusal.
class OpenDirectoryFile : public StoredFile {
 public:
  explicit OpenDirectoryFile(os::files::InputFile opened) : file(std::move(opened)) {}
  ReadResult read(std::span<std::uint8_t> into) override {
    const os::files::InputFile::ReadResult r = file.read(into);
    if (r.error) refusal_ = storeErrorOf(r.error);
    return {r.count, r.error.number};
  }
  StoreError refusal() const override { return refusal_; }

  os::files::InputFile file;

 private:
  StoreError refusal_;
};

// "A and B", "A, B and C".
std::string listOf(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
    list += names[i];
  }
  return list;
}

std::vector<std::string> withDirectory(const std::string& directory, const std::vector<std::string>& names) {
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(directory + name);
  return paths;
}

// Such a path has no last name to compare by case, so callers use it as given or skip the search.
bool hasNoName(const std::string& last) { return last.empty() || last == "." || last == ".."; }

}  // namespace

// The slash stays with the directory, so directory + name is a whole path: "a/b" gives "a/" and
// "b", "b" gives "" and "b".
DirectoryKeyStore::Parts DirectoryKeyStore::parts() const {
  const std::size_t slash = path_.find_last_of('/');
  if (slash == std::string::npos) return {"", path_};
  return {path_.substr(0, slash + 1), path_.substr(slash + 1)};
}

StoreError DirectoryKeyStore::findName(errors::Operation operation) {
  if (found_) return {};
  const Parts p = parts();
  if (hasNoName(p.last) || (lookup_ == Lookup::kAsGivenFirst && os::dosnames::nameTaken(path_))) {
    found_ = path_;
    return {};
  }
  const std::vector<std::string> names =
      os::dosnames::namesEqualButForCase(p.directory.empty() ? "." : p.directory, p.last);
  if (names.size() > 1) {
    return {errors::kAmbiguousName, 0,
            listOf(names) + " differ only by case, and DOS takes them for one name: keep one of them", operation};
  }
  found_ = names.empty() ? path_ : p.directory + names.front();
  return {};
}

StoreError DirectoryKeyStore::openForReading(std::unique_ptr<StoredFile>& into) {
  if (StoreError e = findName(errors::Operation::kLookUpName)) return e;
  os::files::InputFile file;
  if (const os::files::FileError e = file.open(*found_)) return storeErrorOf(e);
  origin_ = file.origin();
  into = std::make_unique<OpenDirectoryFile>(std::move(file));
  return {};
}

StoreError DirectoryKeyStore::replace(std::string_view bytes) {
  if (StoreError e = findName(errors::Operation::kLookUpNameToSave)) return e;
  return storeErrorOf(os::files::replaceFileContents(*found_, bytes, origin_ ? &*origin_ : nullptr));
}

Creation DirectoryKeyStore::create(std::string_view bytes) {
  using Result = Creation::Result;
  const Parts p = parts();
  if (!hasNoName(p.last)) {
    const std::vector<std::string> names =
        os::dosnames::namesEqualButForCase(p.directory.empty() ? "." : p.directory, p.last);
    if (!names.empty()) return {Result::kExists, {}, withDirectory(p.directory, names)};
  }
  if (os::dosnames::nameTaken(path_)) return {Result::kExists, {}, {path_}};
  // Taken before it is filled, so that a file that appears meanwhile is never replaced.
  const os::files::NewFile taken = os::files::createNewFile(path_);
  if (taken.result == os::files::NewFileResult::kExists) return {Result::kExists, {}, {path_}};
  if (taken.result == os::files::NewFileResult::kFailed) return {Result::kFailed, storeErrorOf(taken.error), {}};
  // Filled through no link that appeared since.
  const os::files::FileError filled = os::files::replaceFileContents(path_, bytes, &taken.origin);
  if (filled && !filled.contentInPlace) {
    os::files::removeNewFile(path_);
    return {Result::kFailed, storeErrorOf(filled), {}};
  }
  found_ = path_;
  return {Result::kCreated, storeErrorOf(filled), {}};
}

bool DirectoryKeyStore::keptAt(const std::string& path) const {
  if (os::files::sameExistingFile(path, found_ ? *found_ : path_)) return true;
  const Parts p = parts();
  if (hasNoName(p.last)) return false;
  for (const std::string& name : os::dosnames::namesEqualButForCase(p.directory.empty() ? "." : p.directory, p.last)) {
    if (os::files::sameExistingFile(path, p.directory + name)) return true;
  }
  return false;
}

}  // namespace tarv::keystore
