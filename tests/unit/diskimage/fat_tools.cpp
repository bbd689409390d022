#include "fat_tools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <sys/wait.h>

namespace tarv::testing {

namespace {

// mtools takes "@@" and a number as the byte offset at which the volume starts in the file, so a
// partition at 512 gives 'path@@512'. The path must not contain a single quote.
std::string imageArgument(const std::string& imagePath, std::uint64_t offset) {
  return "'" + imagePath + (offset != 0 ? "@@" + std::to_string(offset) : std::string()) + "'";
}

}  // namespace

// The variables put in front apply to one simple command, so the argument should not be a pipeline
// or a list. Error output is mixed into the output, and a tool ended by a signal has status -1.
ToolRun runTool(const std::string& command) {
  ToolRun run;
  const std::string full = "MTOOLS_SKIP_CHECK=1 PATH=\"$PATH:/usr/sbin:/sbin\" " + command + " 2>&1";
  FILE* pipe = ::popen(full.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string missingFatTools() {
  std::string missing;
  for (const char* tool : {"mkfs.fat", "fsck.fat", "mdir", "mcopy", "mmd"}) {
    if (runTool(std::string("command -v ") + tool).status != 0) missing += std::string(missing.empty() ? "" : ", ") + tool;
  }
  return missing.empty() ? "" : missing + " not found (Debian's dosfstools and mtools)";
}

std::string writeVolume(const ScratchDirectory& dir, const std::string& name, const Bytes& volume) {
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(volume.data()), static_cast<std::streamsize>(volume.size()));
  return "'" + dir / name + "'";
}

std::vector<std::string> fsckFaults(const ScratchDirectory& dir, const Bytes& volume) {
  const ToolRun run = runTool("fsck.fat -n " + writeVolume(dir, "volume.fsck", volume));
  // What a clean check and lost clusters print, and mkfs.fat's warning about a FAT32
  // volume of fewer clusters than Microsoft's FAT32 has, which the small test volumes are.
  static const std::regex expected(
      R"(fsck\.fat .*|Reclaimed \d+ unused clusters? \(\d+ bytes\)\.|Leaving filesystem unchanged\.|.*: \d+ files, \d+/\d+ clusters|)"
      R"(|Warning: Filesystem is FAT32 according to fat_length and fat32_length fields,|  but has only \d+ clusters, less than the required minimum of 65525\.|  This may lead to problems on some systems\.)");
  std::vector<std::string> faults;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (!std::regex_match(line, expected)) faults.push_back(line);
  }
  if (run.status != 0 && run.status != 1) faults.push_back("fsck.fat ended with " + std::to_string(run.status));
  return faults;
}

// The final "-" sends the file to standard output, so its bytes arrive in the run's output.
ToolRun mcopyOut(const std::string& imagePath, std::uint64_t offset, const std::string& dosPath) {
  return runTool("mcopy -n -i " + imageArgument(imagePath, offset) + " '::" + dosPath + "' -");
}

// A path that ends in "/" makes a directory and ignores the content. A failed ASSERT returns only
// from this function, so the calling test goes on.
void mcopyIn(const ScratchDirectory& dir, const std::string& imagePath, std::uint64_t offset, const std::string& dosPath,
             const std::string& content) {
  if (dosPath.ends_with("/")) {
    const ToolRun run =
        runTool("mmd -i " + imageArgument(imagePath, offset) + " '::" + dosPath.substr(0, dosPath.size() - 1) + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    return;
  }
  // The temporary stream is closed at the end of this statement, so the content is on disk before
  // mcopy reads it.
  std::ofstream(dir / "content.in", std::ios::binary | std::ios::trunc) << content;
  const ToolRun run = runTool("mcopy -o -i " + imageArgument(imagePath, offset) + " '" + dir / "content.in" + "' '::" +
                              dosPath + "'");
  ASSERT_EQ(run.status, 0) << run.output;
}

// A file that cannot be opened gives empty bytes and no error.
Bytes readImage(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tarv::testing
