// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the game reads or keeps goes through here: one guarded read, one durable write,
// and the save folder's lock.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_set>

namespace kakera {

// What is read, and so how much of it and whether a symbolic link may stand in for it.
enum class FileKind { Save, Scene, Locale, Consent, Script };
struct FileKindInfo {
  std::size_t maxBytes;
  bool followLinks;  // the files the game writes are never links of ours
};
// The largest scene is a few hundred KiB, a language file a few dozen, an answer file a line.
inline constexpr FileKindInfo kFileKinds[] = {
    /* Save */ {16u << 20, false},
    /* Scene */ {16u << 20, true},
    /* Locale */ {1u << 20, true},
    /* Consent */ {64u << 10, false},
    /* Script */ {16u << 20, true},
};
constexpr const FileKindInfo& InfoOf(FileKind kind) { return kFileKinds[static_cast<int>(kind)]; }

struct FileRead {
  enum class Status { Ok, Missing, NotRegular, TooLarge, Failed };
  Status status = Status::Failed;
  std::string bytes;
  std::uintmax_t size = 0;  // of a file too large
  std::string why;          // a short reason when not Ok: "not a regular file (a FIFO)", strerror
  bool ok() const { return status == Status::Ok; }
};

// Opens without blocking (a FIFO does not hang the game) and reads only a regular file of at
// most the kind's size cap.
FileRead ReadFile(const std::filesystem::path& path, FileKind kind);

// Folders from the root down to dir, each one created also synced into its parent. Returns an
// error text.
std::string CreateFolders(const std::filesystem::path& dir);

// Makes a rename or removal in the folder durable. Some file systems cannot; that is no error.
bool SyncFolder(const std::filesystem::path& dir);

struct WriteOutcome {
  std::string error;    // empty when written: "cannot write /x/AutoSave.es3.tmp-7: No space left on device"
  std::string reason;   // the system's own words alone, for the player
  bool durable = true;  // false when the folder could not be synced after the rename
  bool ok() const { return error.empty(); }
};

// Temporary file beside the target (created fresh, never through a link), written, synced,
// renamed over the target, folder synced: a crash at any moment leaves the old file or the new.
WriteOutcome WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The temporary files WriteFileAtomically makes for `path`: `path`.tmp-<pid>[-<n>].
inline constexpr std::string_view kTempInfix = ".tmp-";

// A file written from start to end (a trace, a dump): what fails first is kept, so that the
// run can end with the reason instead of a file cut short without a word.
class OutputFile {
 public:
  explicit OutputFile(const std::filesystem::path& path);  // created or truncated; see error()
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  std::ostream& stream() { return out_; }
  // Writes what is buffered and closes; the reason of the first failure, empty when none.
  std::string Close();
  const std::string& error() const;

 private:
  class Buffer;
  std::unique_ptr<Buffer> buf_;
  std::ostream out_;
};

// The whole of `bytes` as the file's content, through OutputFile. Returns the reason of a failure.
std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

// Every regular file below `dir`, as paths relative to it with forward slashes ("rooms/door.svg").
// Linked folders and files are followed, eight folders deep at most (a loop of links ends there).
// The folder's own listing gives each entry's type, so no file is looked up one by one.
void ListFiles(const std::filesystem::path& dir, std::unordered_set<std::string>& out);

// An advisory lock on a folder, held until destroyed or the process ends: two games on one
// save folder would overwrite each other's progress.
class FolderLock {
 public:
  // Creates the folder if need be. nullptr and a reason when it cannot be locked.
  static std::unique_ptr<FolderLock> Take(const std::filesystem::path& dir, std::string& error);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace kakera
