// The key file's path changed between its read and its save, as another user of a shared
// directory could change it: the save never writes through a link that the read did not go
// through, nor through one that now leads elsewhere, nor through one that the rule for
// links in sticky shared directories forbids; then nothing at all is touched. A plain file
// put in the key file's place is replaced in the key file's own directory.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <map>
#include <string>

#include "support/key_file_at.h"
#include "keyfile/key_file_layout.h"
#include "support/file_refusals.h"
#include "support/scratch_directory.h"

namespace tarv::keystore {
namespace {

using keyfile::KeyFileContents;
using keyfile::keyFileText;
using testing::kNobody;
using testing::kNogroup;
using testing::readBytes;
using testing::ScratchWorkingDirectory;
using testing::writeBytes;

KeyFileContents someContents(float seed) {
  KeyFileContents c;
  for (std::size_t row = 0; row < 8; ++row) c.player1[row] = {seed, static_cast<float>(row)};
  c.spacer = seed;
  return c;
}

const std::string kSecret = "root only\n";

// What a tree holds, name by name: the type and content of each file, the text of each link,
// and each owner.
using Tree = std::map<std::string, std::string>;

void describeInto(const std::string& root, const std::string& relative, Tree& tree) {
  DIR* d = ::opendir((root + relative).c_str());
  if (d == nullptr) return;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = relative + "/" + name;
    struct stat st {};
    if (::lstat((root + path).c_str(), &st) != 0) continue;
    const std::string owner = " uid " + std::to_string(st.st_uid);
    if (S_ISLNK(st.st_mode)) {
      char text[4096];
      const ssize_t n = ::readlink((root + path).c_str(), text, sizeof text);
      tree[path] = "link to " + std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0) + owner;
    } else if (S_ISDIR(st.st_mode)) {
      tree[path] = "directory" + owner;
      describeInto(root, path, tree);
    } else {
      tree[path] = "file " + readBytes(root + path) + owner;
    }
  }
  ::closedir(d);
}

Tree treeOf(const std::string& root) {
  Tree tree;
  describeInto(root, "", tree);
  return tree;
}

// The directory the test works in:
//   secret          a file only root may read, which a save must never reach
//   keys.dat        a file a link may rightly lead to
//   shared/         sticky and writable by anyone, as /tmp is
//   game/           where the key file usually stands (for the path game/plv_key.dat)
class Scene {
 public:
  Scene() {
    writeBytes(dir / "secret", kSecret);
    ::chmod((dir / "secret").c_str(), 0600);
    writeBytes(dir / "keys.dat", keyFileText(someContents(1.0f)));
    ::mkdir((dir / "shared").c_str(), 0755);
    ::chmod((dir / "shared").c_str(), 01777);
    ::mkdir((dir / "game").c_str(), 0755);
    writeBytes(dir / "game/plv_key.dat", keyFileText(someContents(1.0f)));
  }

  void link(const std::string& target, const std::string& at, uid_t owner = ::geteuid()) {
    ::unlink((dir / at).c_str());
    ASSERT_EQ(::symlink(target.c_str(), (dir / at).c_str()), 0) << at;
    if (owner != ::geteuid()) {
      ASSERT_EQ(::lchown((dir / at).c_str(), owner, kNogroup), 0) << at;
    }
  }
  // Another file, with its own inode, in the place of `at`.
  void replaceWithPlainFile(const std::string& at) {
    ::unlink((dir / at).c_str());
    writeBytes(dir / at, keyFileText(someContents(7.0f)));
  }

  // Also the current directory: the key file's path is relative to it, as the tool's is.
  ScratchWorkingDirectory dir;
  const std::string newBytes = keyFileText(someContents(3.0f));
};

struct Swap {
  const char* why;
  std::string path;                           // the key file's path, under the directory
  std::function<void(Scene&)> before;   // how it stands when it is read
  std::function<void(Scene&)> between;  // what another user changes before the save
  int error;
  std::string written;  // for 0: the file the new content must be in, nothing else changed
  bool needsRoot = false;
};

TEST(KeyFileSwap, TheSaveWritesOnlyWhereTheReadLed) {
  const Swap swaps[] = {
      {"a link swapped in for the key file: refused, though the link passes the rule",
       "game/plv_key.dat", nullptr, [](Scene& t) { t.link("../secret", "game/plv_key.dat"); }, 75, ""},
      {"a link that now leads to another file", "game/plv_key.dat",
       [](Scene& t) { t.link("../keys.dat", "game/plv_key.dat"); },
       [](Scene& t) { t.link("../secret", "game/plv_key.dat"); }, 75, ""},
      {"a link that now leads to a missing file elsewhere: nothing is created there", "game/plv_key.dat",
       [](Scene& t) { t.link("../keys.dat", "game/plv_key.dat"); },
       [](Scene& t) { t.link("../shared/new.dat", "game/plv_key.dat"); }, 75, ""},
      {"a directory on the way swapped for a link", "game/plv_key.dat", nullptr,
       [](Scene& t) {
         ASSERT_EQ(::rename((t.dir / "game").c_str(), (t.dir / "moved").c_str()), 0);
         ::mkdir((t.dir / "elsewhere").c_str(), 0755);
         writeBytes(t.dir / "elsewhere/plv_key.dat", kSecret);
         t.link("elsewhere", "game");
       },
       75, ""},
      {"another plain file put in the key file's place: replaced, as any key file",
       "game/plv_key.dat", nullptr, [](Scene& t) { t.replaceWithPlainFile("game/plv_key.dat"); }, 0,
       "/game/plv_key.dat"},
      {"a hard link to another file put in its place: the name is replaced, the other file is not",
       "game/plv_key.dat", nullptr,
       [](Scene& t) {
         ::unlink((t.dir / "game/plv_key.dat").c_str());
         ASSERT_EQ(::link((t.dir / "secret").c_str(), (t.dir / "game/plv_key.dat").c_str()), 0);
       },
       0, "/game/plv_key.dat"},
      {"the same link, to the same file: the link stays and its file is replaced", "game/plv_key.dat",
       [](Scene& t) { t.link("../keys.dat", "game/plv_key.dat"); }, nullptr, 0, "/keys.dat"},
      {"the same link, its file removed since: the file is created where it was", "game/plv_key.dat",
       [](Scene& t) { t.link("../keys.dat", "game/plv_key.dat"); },
       [](Scene& t) { ::unlink((t.dir / "keys.dat").c_str()); }, 0, "/keys.dat"},
      {"a link in a sticky shared directory that now belongs to another user", "shared/plv_key.dat",
       [](Scene& t) { t.link("../keys.dat", "shared/plv_key.dat"); },
       [](Scene&) { ASSERT_EQ(::lchown("shared/plv_key.dat", kNobody, kNogroup), 0); }, 75, "", true},
      {"a link in a sticky shared directory that belongs to the directory's owner", "shared/plv_key.dat",
       [](Scene& t) {
         t.link("../keys.dat", "shared/plv_key.dat", kNobody);
         ASSERT_EQ(::chown((t.dir / "shared").c_str(), kNobody, kNogroup), 0);
       },
       nullptr, 0, "/keys.dat", true},
  };
  for (const Swap& k : swaps) {
    SCOPED_TRACE(k.why);
    if (k.needsRoot && ::geteuid() != 0) {
      std::printf("skipped, needs root to give a link to another user: %s\n", k.why);
      continue;
    }
    Scene t;
    if (k.before) k.before(t);
    // One store reads and saves, as tarv and plvkey set do.
    DirectoryKeyStore store = testing::storeAt(k.path);
    KeyFileContents read;
    ASSERT_EQ(readKeyFile(store, read).number, 0);
    if (k.between) k.between(t);
    const Tree beforeSave = treeOf(t.dir.path());
    const int result = saveKeyFile(store, someContents(3.0f)).number;
    Tree afterSave = treeOf(t.dir.path());

    EXPECT_EQ(result, k.error);
    EXPECT_EQ(readBytes(t.dir / "secret"), kSecret);
    Tree expected = beforeSave;
    if (k.error == 0) {
      const std::string owner = " uid " + std::to_string(::geteuid());
      expected[k.written] = "file " + t.newBytes + owner;
      // The replaced file keeps its owner; a file that was missing is the saver's.
      if (beforeSave.count(k.written) != 0) {
        const std::string& was = beforeSave.at(k.written);
        expected[k.written] = "file " + t.newBytes + was.substr(was.rfind(" uid "));
      }
    }
    EXPECT_EQ(afterSave, expected) << (k.error == 0 ? "only the file the path leads to changed"
                                                    : "nothing touched, no file left behind");
  }
}

// Without a read first (plvkey init --force), a link is followed wherever the rule allows.
TEST(KeyFileSwap, AWriteWithoutAReadStillKeepsTheRuleForSharedDirectories) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  Scene t;
  t.link("../secret", "shared/plv_key.dat", kNobody);
  EXPECT_EQ(testing::writeKeyFileAt(t.dir / "shared/plv_key.dat", someContents(3.0f)),
            (StoreError{75, os::files::kForeignSharedLink}))
      << "refused as the kernel refuses such a link, saying why";
  EXPECT_EQ(readBytes(t.dir / "secret"), kSecret);
  t.link("../keys.dat", "shared/plv_key.dat");
  EXPECT_EQ(testing::writeKeyFileAt(t.dir / "shared/plv_key.dat", someContents(3.0f)).number, 0) << "the saver's own link";
  EXPECT_EQ(readBytes(t.dir / "keys.dat"), t.newBytes);
}

}  // namespace
}  // namespace tarv::keystore
