// The key file's name as DOS finds it: by any case of its letters, under its own name when
// it is written back, and never one of two names that DOS could not tell apart.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "keyfile/key_file_layout.h"
#include "keystore/directory_store.h"
#include "keystore/load_and_save.h"
#include "support/file_refusals.h"
#include "support/scratch_directory.h"

namespace tarv::keystore {
namespace {

using keyfile::KeyFileContents;
using keyfile::keyFileText;
using testing::namesIn;
using testing::ScratchWorkingDirectory;
using Lookup = DirectoryKeyStore::Lookup;

// Runs DirectoryKeyStore on real files in a scratch directory, since the matter is which directory
// entry a name leads to. Each key file gets its own spacer number, so the number read back tells
// which file was opened. Reads go through readKeyFile, replacements through saveKeyFile and new
// files through the store's create; afterwards the tests compare the names and bytes on disk. The
// cases with names that differ only by case need a file system that keeps such names apart.
KeyFileContents spacerOnly(float spacer) {
  KeyFileContents c;
  c.spacer = spacer;
  return c;
}

TEST(DosNames, TheKeyFileIsFoundByAnyCaseOfItsName) {
  struct Case {
    std::vector<std::string> files;  // each holds the spacer of its place in the list, from 1
    std::string path;
    Lookup lookup;
    StoreError error;
    std::string read;  // the name read, for no error
    const char* why;
  } const cases[] = {
      {{"PLV_KEY.DAT"}, "plv_key.dat", Lookup::kAnyCase, {}, "PLV_KEY.DAT", "copied out of a disk image"},
      {{"Plv_Key.Dat"}, "plv_key.dat", Lookup::kAnyCase, {}, "Plv_Key.Dat", "any mix of cases"},
      {{"PLV_KEY.DAT", "plv_key.dat"},
       "plv_key.dat",
       Lookup::kAnyCase,
       {75, 0, "PLV_KEY.DAT and plv_key.dat differ only by case, and DOS takes them for one name: keep one of them"},
       "",
       "two names DOS cannot tell apart, though one is the name itself"},
      {{"PLV_KEY.DAT", "Plv_key.dat", "plv_KEY.dat"},
       "plv_key.dat",
       Lookup::kAnyCase,
       {75, 0, "PLV_KEY.DAT, Plv_key.dat and plv_KEY.dat differ only by case, and DOS takes them for one name: "
               "keep one of them"},
       "",
       "three of them, all named"},
      {{"plv_key.dat.bak", ".plv_key.dat.0123456789abcdef", "plv_key.da"},
       "plv_key.dat",
       Lookup::kAnyCase,
       {53, ENOENT},
       "",
       "names that only look alike do not count"},
      {{"plv_key.dat", "PLV_KEY.DAT"}, "dir/plv_key.dat", Lookup::kAsGivenFirst, {}, "dir/plv_key.dat",
       "a path given: the name as given, where it is there"},
      {{"KEYS.DAT"}, "dir/keys.dat", Lookup::kAsGivenFirst, {}, "dir/KEYS.DAT",
       "a path given: its last name by any case, where nothing has it as given"},
      {{"KEYS.DAT", "Keys.Dat"},
       "dir/keys.dat",
       Lookup::kAsGivenFirst,
       {75, 0, "KEYS.DAT and Keys.Dat differ only by case, and DOS takes them for one name: keep one of them"},
       "",
       "a path given, two names by other cases"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    ScratchWorkingDirectory dir;
    const std::string folder = k.path.rfind("dir/", 0) == 0 ? "dir/" : "";
    if (!folder.empty()) {
      ASSERT_EQ(::mkdir("dir", 0755), 0);
    }
    for (std::size_t i = 0; i < k.files.size(); ++i) {
      testing::writeBytes(folder + k.files[i], keyFileText(spacerOnly(static_cast<float>(i + 1))));
    }
    DirectoryKeyStore store(k.path, k.lookup);
    KeyFileContents c;
    EXPECT_EQ(readKeyFile(store, c), k.error);
    if (k.error) continue;
    EXPECT_EQ(store.name(), k.read);
    const std::string readName = k.read.substr(folder.size());
    for (std::size_t i = 0; i < k.files.size(); ++i) {
      if (k.files[i] == readName) {
        EXPECT_EQ(c.spacer, static_cast<float>(i + 1)) << "the file of that name";
      }
    }
  }
}

// Written back under its own name: no second file, whether it was read first or not.
TEST(DosNames, TheKeyFileIsReplacedUnderItsOwnName) {
  // After a load the store has already met the file's own spelling; without one, the save has to
  // find it in the directory. Both must end at PLV_KEY.DAT, although the store's default name is
  // in lower case.
  for (const bool readFirst : {true, false}) {
    SCOPED_TRACE(readFirst ? "a save after a load" : "a write without a read (init --force)");
    ScratchWorkingDirectory dir;
    testing::writeBytes("PLV_KEY.DAT", keyFileText(spacerOnly(1.0f)));
    DirectoryKeyStore store;
    KeyFileContents c;
    if (readFirst) {
      ASSERT_FALSE(readKeyFile(store, c));
    }
    ASSERT_FALSE(saveKeyFile(store, spacerOnly(2.0f)));
    // Comparing the whole set of names catches a second file in lower case, which a check of
    // PLV_KEY.DAT alone would miss.
    EXPECT_EQ(namesIn("."), std::set<std::string>{"PLV_KEY.DAT"});
    EXPECT_EQ(testing::readBytes("PLV_KEY.DAT"), keyFileText(spacerOnly(2.0f)));
  }
}

TEST(DosNames, AnyCaseOfTheNameIsThereAlreadyForACreation) {
  ScratchWorkingDirectory dir;
  // The text is not a valid key file, which shows that create goes by the name alone and not by
  // what the file holds. The same bytes are compared at the end to prove that nothing was written
  // into it.
  testing::writeBytes("PLV_KEY.DAT", "the user's\r\n");
  DirectoryKeyStore store;
  const Creation made = store.create(keyFileText(spacerOnly(1.0f)));
  EXPECT_EQ(made.result, Creation::Result::kExists);
  EXPECT_EQ(made.existing, std::vector<std::string>{"PLV_KEY.DAT"});
  EXPECT_EQ(namesIn("."), std::set<std::string>{"PLV_KEY.DAT"}) << "no second file";
  EXPECT_EQ(testing::readBytes("PLV_KEY.DAT"), "the user's\r\n");

  ::unlink("PLV_KEY.DAT");
  // A new store is used so that nothing the first one learned from the refused creation can affect
  // this one. With no spelling of the name left in the directory, the creation succeeds and the
  // lower-case name is used.
  DirectoryKeyStore fresh;
  EXPECT_EQ(fresh.create(keyFileText(spacerOnly(1.0f))).result, Creation::Result::kCreated);
  EXPECT_EQ(namesIn("."), std::set<std::string>{"plv_key.dat"}) << "a new file has the tool's own name";
}

}  // namespace
}  // namespace tarv::keystore
