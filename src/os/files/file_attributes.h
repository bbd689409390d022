#pragma once
// What a replaced file keeps of the old one besides its content: owner and group where the
// system allows, extended attributes, the access control list and the permission bits.

#include <sys/stat.h>

#include <string_view>

#include "os/files/file_errors.h"

namespace tarv::os::files {

// Gives the fresh file open as `fresh` (written to by nobody yet) the attributes of the old
// file open as `old` (O_PATH is enough), whose status is `oldStatus`: no error, or a
// failure that must stop the replace.
//
// The access control list is copied with the other extended attributes, and one that the
// fresh file inherited from its directory's default list is removed, so that nobody may
// read or write the file after the replace who could not before, and nobody loses access.
// Where the file system refuses that, the fresh file is never more open than the old one:
// it gets the old permission bits with no more group access than the old list gave the
// file's group (none, when that cannot be known), and the users and groups the list named
// lose their access. A list the fresh file took from its directory's default that cannot be
// removed stops the replace, unless the file system has no lists at all (ENOTSUP). Other
// attributes that the system refuses to copy are left out; a change of owner or group
// that the system does not allow this process leaves the file this user's, and any other
// failure of it stops the replace.
//
// A file system that holds no modes, owners or lists (FAT, exFAT, fusefat, ntfs-3g without
// permissions) refuses to set them (ENOSYS, EOPNOTSUPP, and EPERM on a FAT file system):
// there the fresh file keeps the mode the file system gives it, so long as that is no more
// open than the old file's; otherwise the refusal stops the replace.
FileError copyAttributes(int fresh, int old, const struct stat& oldStatus);

// The permission bits for a file that cannot carry the access control list `acl` (the
// system.posix_acl_access attribute of a file with mode `mode`, or empty when the file has
// none or it could not be read): the group bits become what the list gives the file's
// group, since with a list they stand for the most that any named user or group may do.
mode_t modeWithoutAcl(mode_t mode, std::string_view acl, bool aclKnown);

}  // namespace tarv::os::files
