#pragma once
// The FAT tools of dosfstools and mtools, run on images the tests made: the independent
// word on what a volume holds and whether it holds together.

#include <string>
#include <vector>

#include "support/fat_builder.h"
#include "support/scratch_directory.h"

namespace tarv::testing {

struct ToolRun {
  int status = -1;
  std::string output;  // standard output and error together
};

// Runs `command` with sh; MTOOLS_SKIP_CHECK is set, so that mtools take a PC-98 volume.
ToolRun runTool(const std::string& command);

// Empty when mkfs.fat, fsck.fat, mdir and mcopy are all there; else why the real-image
// tests skip.
std::string missingFatTools();

// The volume `volume` written to `name` in `dir`: the file's path, quoted for sh.
std::string writeVolume(const ScratchDirectory& dir, const std::string& name, const Bytes& volume);

// What `fsck.fat -n` finds wrong in `volume`, beyond clusters no file holds (lost
// clusters, which a stopped copy-on-write leaves): each finding a line; none when clean.
std::vector<std::string> fsckFaults(const ScratchDirectory& dir, const Bytes& volume);

// A file's content as mcopy reads it from the volume at byte `offset` of `imagePath`;
// nothing and the error's text when it fails.
ToolRun mcopyOut(const std::string& imagePath, std::uint64_t offset, const std::string& dosPath);

// A file put into the volume at byte `offset` of `imagePath` by mcopy, or a directory made
// by mmd when `content` is empty and `dosPath` ends in "/".
void mcopyIn(const ScratchDirectory& dir, const std::string& imagePath, std::uint64_t offset, const std::string& dosPath,
             const std::string& content);

// The image file read back.
Bytes readImage(const std::string& path);

}  // namespace tarv::testing
