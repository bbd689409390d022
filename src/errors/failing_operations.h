#pragma once
// The operations of the tool's input and output that can fail: the key file's load and
// save, and the printer's write. Each has the address the fatal error report shows for its
// failure ("module=TARV     at address 2E14:0355") and the words the line on standard error
// names it by ("fsync of the directory failed: ...").
//
// An address belongs to its operation, not to a line of the source: it stays the same
// whatever moves around the call, and no two operations share one, so a report tells
// which call failed. A new operation takes an offset of its own; an offset once given is
// never given to another. Like error_numbers.h this header stands alone, for the libraries
// that name the operation that failed (the OS layer, the key file's stores, the console's
// printer echo) and need nothing else of errors/.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarv::errors {

enum class Operation : std::uint8_t {
  kNone,  // not one of the load's or the save's (a command's own output)

  // The key file in a directory, read: its name by any case, the path walked and the file
  // opened, its bytes, the 34 numbers they hold.
  kLookUpName,
  kOpenKeyFile,
  kReadKeyFile,
  kReadNumbers,

  // The key file in a directory, saved: the new content's numbers, the name, the path
  // walked again and its links held to the read's, the directory, the old file's kind and
  // mode, the right to write it; then the new file: made nameless (or named where the file
  // system cannot), given the old file's owner, access control list and mode, written,
  // flushed, named, closed and renamed over the old one; the directory flushed.
  kCheckNumbers,
  kLookUpNameToSave,
  kWalkToSave,
  kCheckLinks,
  kOpenDirectory,
  kCheckKeyFile,
  kCheckAccess,
  kOpenNameless,
  kCreateNewFile,
  kChangeOwner,
  kRemoveAcl,
  kChangeMode,
  kWriteNewFile,
  kFlushNewFile,
  kLinkNewFile,
  kCloseNewFile,
  kRename,
  kFlushDirectory,
  kCreateKeyFile,  // plvkey init: a missing key file made, empty, before its content

  // A key file inside a disk image, read: the image file opened, looked for in other
  // processes (before a read for a later save), its bytes read, the disk recognised, the
  // key file found and read out of it.
  kOpenImage,
  kFindHolders,
  kReadImage,
  kRecogniseImage,
  kFindInImage,
  kReadFromImage,

  // ... written: the same for writing, then the key file's content replaced (or the file
  // made), the image's bytes written and flushed.
  kOpenImageToWrite,
  kFindHoldersToWrite,
  kReadImageToWrite,
  kRecogniseImageToWrite,
  kFindInImageToWrite,
  kReplaceInImage,
  kCreateInImage,
  kWriteImage,
  kFlushImage,

  // The printer echo's write of what the console shows.
  kWritePrinter,
};

// What an operation is, for the words that report its failure.
enum class OperationKind : std::uint8_t {
  kSystemCall,      // a call of the system: "NAME failed: the system's reason"
  kOpenForReading,  // the same, an open for reading (an unknown refusal there is 53)
  kCheck,           // the tool's own look at what it found: the reason or detail alone
};

struct OperationRow {
  Operation operation;
  std::uint16_t offset;
  OperationKind kind;
  std::string_view name;  // English, as the line on standard error names it
};

// The segment of every address in the table: the code of the tool's files and devices.
inline constexpr std::uint16_t kOperationSegment = 0x2E14;

inline constexpr OperationRow kOperationRows[] = {
    {Operation::kNone, 0x0000, OperationKind::kCheck, ""},

    {Operation::kLookUpName, 0x0104, OperationKind::kCheck, "look-up of the key file's name"},
    {Operation::kOpenKeyFile, 0x0118, OperationKind::kOpenForReading, "open of the key file"},
    {Operation::kReadKeyFile, 0x0131, OperationKind::kSystemCall, "read of the key file"},
    {Operation::kReadNumbers, 0x0146, OperationKind::kCheck, "reading of the key file's numbers"},

    {Operation::kCheckNumbers, 0x0212, OperationKind::kCheck, "check of the new content's numbers"},
    {Operation::kLookUpNameToSave, 0x0220, OperationKind::kCheck, "look-up of the key file's name"},
    {Operation::kWalkToSave, 0x0234, OperationKind::kSystemCall, "look-up of the key file's path"},
    {Operation::kCheckLinks, 0x0247, OperationKind::kCheck, "check of the links on the key file's path"},
    {Operation::kOpenDirectory, 0x0259, OperationKind::kSystemCall, "open of the key file's directory"},
    {Operation::kCheckKeyFile, 0x026B, OperationKind::kCheck, "check of the key file's type and mode"},
    {Operation::kCheckAccess, 0x027C, OperationKind::kSystemCall, "access check of the key file for writing"},
    {Operation::kOpenNameless, 0x0291, OperationKind::kSystemCall, "open of a nameless new file"},
    {Operation::kCreateNewFile, 0x02A6, OperationKind::kSystemCall, "creation of the new file"},
    {Operation::kChangeOwner, 0x02B9, OperationKind::kSystemCall, "fchown of the new file"},
    {Operation::kRemoveAcl, 0x02CD, OperationKind::kSystemCall, "removal of the new file's access control list"},
    {Operation::kChangeMode, 0x02E0, OperationKind::kSystemCall, "fchmod of the new file"},
    {Operation::kWriteNewFile, 0x02F4, OperationKind::kSystemCall, "write of the new file"},
    {Operation::kFlushNewFile, 0x0307, OperationKind::kSystemCall, "fsync of the new file"},
    {Operation::kLinkNewFile, 0x031A, OperationKind::kSystemCall, "link of the new file"},
    {Operation::kCloseNewFile, 0x032E, OperationKind::kSystemCall, "close of the new file"},
    {Operation::kRename, 0x0341, OperationKind::kSystemCall, "rename of the new file over the key file"},
    {Operation::kFlushDirectory, 0x0355, OperationKind::kSystemCall, "fsync of the directory"},
    {Operation::kCreateKeyFile, 0x0368, OperationKind::kSystemCall, "creation of the key file"},

    {Operation::kOpenImage, 0x0412, OperationKind::kOpenForReading, "open of the image file"},
    {Operation::kFindHolders, 0x0425, OperationKind::kSystemCall, "look for processes that have the image open"},
    {Operation::kReadImage, 0x0438, OperationKind::kSystemCall, "read of the image"},
    {Operation::kRecogniseImage, 0x044B, OperationKind::kCheck, "recognition of the disk image"},
    {Operation::kFindInImage, 0x045E, OperationKind::kCheck, "search for the key file in the image"},
    {Operation::kReadFromImage, 0x0471, OperationKind::kCheck, "read of the key file out of the image"},

    {Operation::kOpenImageToWrite, 0x0512, OperationKind::kSystemCall, "open of the image file for writing"},
    {Operation::kFindHoldersToWrite, 0x0525, OperationKind::kSystemCall, "look for processes that have the image open"},
    {Operation::kReadImageToWrite, 0x0538, OperationKind::kSystemCall, "read of the image"},
    {Operation::kRecogniseImageToWrite, 0x054B, OperationKind::kCheck, "recognition of the disk image"},
    {Operation::kFindInImageToWrite, 0x055E, OperationKind::kCheck, "search for the key file in the image"},
    {Operation::kReplaceInImage, 0x0571, OperationKind::kCheck, "replace of the key file in the image"},
    {Operation::kCreateInImage, 0x0584, OperationKind::kCheck, "creation of the key file in the image"},
    {Operation::kWriteImage, 0x0597, OperationKind::kSystemCall, "write of the image"},
    {Operation::kFlushImage, 0x05AA, OperationKind::kSystemCall, "flush of the image"},

    {Operation::kWritePrinter, 0x0612, OperationKind::kSystemCall, "write to the printer"},
};

// The row of `operation`: the table lists every operation once, in the order of the enum.
constexpr const OperationRow& rowOf(Operation operation) { return kOperationRows[static_cast<std::size_t>(operation)]; }

namespace detail {
constexpr bool tableHoldsTogether() {
  constexpr std::size_t count = sizeof kOperationRows / sizeof kOperationRows[0];
  for (std::size_t i = 0; i < count; ++i) {
    if (static_cast<std::size_t>(kOperationRows[i].operation) != i) return false;
    for (std::size_t j = i + 1; j < count; ++j) {
      if (kOperationRows[i].offset == kOperationRows[j].offset) return false;
    }
  }
  // The last operation of the enum closes the table.
  return static_cast<std::size_t>(Operation::kWritePrinter) + 1 == count;
}
}  // namespace detail

static_assert(detail::tableHoldsTogether(),
              "every operation has its row, in the enum's order, and an offset no other operation has");

}  // namespace tarv::errors
