#pragma once
// A fresh directory for one test, removed with everything in it afterwards (also as the
// current directory); and a way to run part of a test in a child process (for resource
// limits, other users, kills).

#include <dirent.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

namespace tarv::testing {

class ScratchDirectory {
 public:
  // Under TMPDIR, or /tmp.
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarv-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  // Everything in it goes, also what a test made unreadable or unwritable.
  ~ScratchDirectory() { removeAll(path_); }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Writes `bytes` as the file `name` in the directory; the file's path.
  std::string write(const std::string& name, const std::string& bytes) const {
    writeBytes(*this / name, bytes);
    return *this / name;
  }
  std::string read(const std::string& name) const { return readBytes(*this / name); }

  static void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  static std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  static void removeAll(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (fs::is_directory(fs::symlink_status(path, ignored))) {
      fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
      for (fs::directory_iterator it(path, ignored), end; it != end; it.increment(ignored)) removeAll(it->path());
    }
    fs::remove(path, ignored);
  }

  std::string path_;
};

// A scratch directory that is the current directory while the object lives, so that the
// tool's "plv_key.dat" is a file of the test's own.
class ScratchWorkingDirectory : public ScratchDirectory {
 public:
  ScratchWorkingDirectory() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(path()); }
  ~ScratchWorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }

 private:
  std::filesystem::path previous_;
};

inline void writeBytes(const std::string& path, const std::string& bytes) { ScratchDirectory::writeBytes(path, bytes); }
inline std::string readBytes(const std::string& path) { return ScratchDirectory::readBytes(path); }

// The names in a directory, "." and ".." left out.
inline std::set<std::string> namesIn(const std::string& directory) {
  std::set<std::string> names;
  if (DIR* d = ::opendir(directory.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    ::closedir(d);
  }
  return names;
}

inline mode_t modeOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return 0;
  return st.st_mode;
}

// Runs `body` in a child process and returns its exit code (-1 if it did not exit).
inline int inChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The user and group "nobody": a user without root's right to ignore permissions.
inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNogroup = 65534;

// In a child: gives up root. False when that is not possible.
inline bool becomeNobody() {
  if (::getuid() != 0) return true;  // not root: permissions already apply
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNogroup) == 0 && ::setuid(kNobody) == 0;
}

}  // namespace tarv::testing
