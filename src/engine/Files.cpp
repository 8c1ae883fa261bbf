// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <streambuf>
#include <utility>

namespace kakera {

namespace fs = std::filesystem;

namespace {

// Reads files under a size cap, replaces them through a synced temporary file, streams output
// through a 64 KiB buffer, locks a folder and lists what lies below one. A write first makes sure
// of the folder with CreateFolders, then fills, syncs and renames the temporary file, then calls
// SyncFolder; that order keeps the target whole. Failures come back as text or a status built from
// errno, which cleanup calls could change. Descriptors held in Fd are closed on early returns.
std::string SizeText(std::size_t bytes) {
  return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes >> 10) + " KiB";
}

const char* KindOfNode(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "of an unknown kind";
}

// Owns one descriptor. Copying is barred because two owners would close the same number twice, and
// the second close could hit a file opened since.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// A bare name such as "a.txt" has an empty parent, and an empty path cannot be opened, so "."
// stands in.
fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

}  // namespace

FileRead ReadFile(const fs::path& path, FileKind kind) {
  const FileKindInfo& info = InfoOf(kind);
  FileRead r;
  auto fail = [&r](FileRead::Status status, std::string why) {
    r.status = status;
    r.why = std::move(why);
    r.bytes.clear();
    return std::move(r);
  };
  const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (info.followLinks ? 0 : O_NOFOLLOW);
  Fd fd(::open(path.c_str(), flags));
  if (fd.get() < 0) {
    if (errno == ENOENT) return fail(FileRead::Status::Missing, std::strerror(errno));
    // O_NOFOLLOW turns a link at the end of the path into ELOOP. For kinds that follow links,
    // ELOOP means too many links in a chain and counts as Failed.
    if (errno == ELOOP && !info.followLinks)
      return fail(FileRead::Status::NotRegular, "not a regular file (a symbolic link)");
    return fail(FileRead::Status::Failed, std::strerror(errno));
  }
  struct stat st {};
  // Asks about the open descriptor, not the path, so the file examined is the one read even if the
  // name is swapped meanwhile.
  if (::fstat(fd.get(), &st) != 0) return fail(FileRead::Status::Failed, std::strerror(errno));
  if (!S_ISREG(st.st_mode))
    return fail(FileRead::Status::NotRegular, std::string("not a regular file (") + KindOfNode(st.st_mode) + ")");
  r.size = static_cast<std::uintmax_t>(st.st_size);
  const std::string over = ", over the " + SizeText(info.maxBytes) + " limit";
  if (r.size > info.maxBytes) return fail(FileRead::Status::TooLarge, std::to_string(r.size) + " bytes" + over);
  // One byte past the cap, so that a file grown since fstat is still caught.
  r.bytes.resize(static_cast<std::size_t>(r.size) + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == r.bytes.size()) {
      if (got > info.maxBytes) break;
      // got is at least 1 here, so doubling makes room. A 1000-byte file starts with 1001 bytes:
      // one read gets 1000, the next finds the end. If it grew, 1001 becomes 2002, up to one past
      // the cap.
      r.bytes.resize(std::min(got * 2, info.maxBytes + 1));
    }
    ssize_t n = ::read(fd.get(), r.bytes.data() + got, r.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(FileRead::Status::Failed, std::strerror(errno));
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > info.maxBytes) {
    r.size = got;
    return fail(FileRead::Status::TooLarge, "more than " + std::to_string(info.maxBytes) + " bytes" + over);
  }
  r.bytes.resize(got);
  r.status = FileRead::Status::Ok;
  return r;
}

bool SyncFolder(const fs::path& dir) {
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return false;
  int rc;
  do rc = ::fsync(fd.get());
  while (rc != 0 && errno == EINTR);
  return rc == 0 || errno == EINVAL || errno == EROFS;
}

std::string CreateFolders(const fs::path& dir) {
  fs::path sofar;
  for (const fs::path& part : dir) {
    const fs::path parent = sofar.empty() ? fs::path(".") : sofar;
    sofar /= part;
    if (part == sofar.root_path() || part == "." || part == "..") continue;
    if (::mkdir(sofar.c_str(), 0755) == 0) {
      // The new folder's name must reach the disk too, or a power cut may lose the save in it.
      SyncFolder(parent);
      continue;
    }
    const int err = errno;
    struct stat st {};
    // Trying mkdir first and checking afterwards allows for another process creating the same
    // folder in between. stat follows links, so a link to a folder will do.
    if (err == EEXIST && ::stat(sofar.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    // A file in the way reports ENOTDIR rather than EEXIST. The text must end in ": " and the
    // reason, because WriteFileAtomically cuts it there.
    return "cannot create the folder " + dir.string() + ": " +
           (err == EEXIST ? std::string(std::strerror(ENOTDIR)) : std::strerror(err));
  }
  return {};
}

WriteOutcome WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  WriteOutcome out;
  auto fail = [&out](std::string what, int err) {
    out.reason = std::strerror(err);
    out.error = std::move(what) + ": " + out.reason;
    return out;
  };
  const fs::path dir = FolderOf(path);
  if (std::string e = CreateFolders(dir); !e.empty()) {
    out.error = e;
    out.reason = e.substr(e.rfind(": ") + 2);
    return out;
  }
  // The pid keeps two processes apart; a name taken already (a killed game's file, or anything
  // planted there) is left alone and the next one tried. O_EXCL | O_NOFOLLOW: never through a link.
  fs::path tmp;
  int fd = -1;
  const std::string base = path.string() + std::string(kTempInfix) + std::to_string(::getpid());
  for (int k = 0; k < 100 && fd < 0; ++k) {
    tmp = k == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(k));
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return fail("cannot create " + tmp.string(), errno);
  }
  if (fd < 0) return fail("cannot create " + base, EEXIST);
  Fd file(fd);
  auto abandon = [&](const char* what) {
    // close and unlink may change errno, so it is kept first. release() stops the Fd from closing
    // again.
    const int err = errno;
    ::close(file.release());
    ::unlink(tmp.c_str());
    return fail(std::string(what) + " " + tmp.string(), err);
  };
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(file.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return abandon("cannot write");
    if (n == 0) {
      errno = EIO;
      return abandon("cannot write");
    }
    done += static_cast<std::size_t>(n);
  }
  int rc;
  // The content must be on disk before the rename, or a crash could leave the new name on an empty
  // or partial file.
  do rc = ::fsync(file.get());
  while (rc != 0 && errno == EINTR);
  if (rc != 0) return abandon("cannot sync");
  // Some file systems report a write error only at close, so it is checked before the old file is
  // replaced.
  if (::close(file.release()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    return fail("cannot close " + tmp.string(), err);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    return fail("cannot replace " + path.string(), err);
  }
  // The new content is already in place, so a failed folder sync clears durable but is not an
  // error.
  out.durable = SyncFolder(dir);
  return out;
}

// Stream buffer over a descriptor. The first failure stays in error_, and after it Drain discards
// what arrives, so writers need not check every call.
class OutputFile::Buffer : public std::streambuf {
 public:
  explicit Buffer(const fs::path& path) : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {
    if (fd_ < 0) error_ = std::strerror(errno);
    setp(data_, data_ + sizeof data_);
  }
  ~Buffer() override { Close(); }
  const std::string& error() const { return error_; }
  std::string Close() {
    Drain();
    // exchange makes a second Close, such as the destructor's, skip the close and return the same
    // error.
    if (fd_ >= 0 && ::close(std::exchange(fd_, -1)) != 0 && error_.empty()) error_ = std::strerror(errno);
    return error_;
  }

 protected:
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool Drain() {
    const char* p = pbase();
    const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
    // Resets the pointers before writing; p still marks the data. Even after a failure the buffer
    // is then empty and has room.
    setp(data_, data_ + sizeof data_);
    if (fd_ < 0 || !error_.empty()) return false;
    for (std::size_t done = 0; done < n;) {
      ssize_t k = ::write(fd_, p + done, n - done);
      if (k < 0 && errno == EINTR) continue;
      if (k <= 0) {
        error_ = std::strerror(k < 0 ? errno : EIO);
        return false;
      }
      done += static_cast<std::size_t>(k);
    }
    return true;
  }
  int fd_;
  std::string error_;
  char data_[1 << 16];
};

// buf_ is declared before out_, so it exists when out_ takes it and outlives it on destruction.
OutputFile::OutputFile(const fs::path& path) : buf_(std::make_unique<Buffer>(path)), out_(buf_.get()) {}
OutputFile::~OutputFile() = default;
std::string OutputFile::Close() {
  out_.flush();
  return buf_->Close();
}
const std::string& OutputFile::error() const { return buf_->error(); }

std::string WriteWholeFile(const fs::path& path, std::string_view bytes) {
  OutputFile file(path);
  file.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file.Close();
}

std::unique_ptr<FolderLock> FolderLock::Take(const fs::path& dir, std::string& error) {
  if (std::string e = CreateFolders(dir); !e.empty()) {
    error = e;
    return nullptr;
  }
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) {
    error = "cannot open the folder " + dir.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  int rc;
  // The flock belongs to this open descriptor: LOCK_NB makes a held lock fail at once instead of
  // waiting, and O_CLOEXEC keeps it from programs started later by exec.
  do rc = ::flock(fd.get(), LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    error = errno == EWOULDBLOCK ? "the save folder " + dir.string() + " is in use by another running game"
                                 : "cannot lock the folder " + dir.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<FolderLock>(new FolderLock(fd.release()));
}

FolderLock::~FolderLock() { ::close(fd_); }

namespace {

// rel is empty or ends in "/", so rel + name is already the relative path. A folder that cannot be
// opened adds nothing.
void ListBelow(const std::string& dir, const std::string& rel, int depth, std::unordered_set<std::string>& out) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = dir + "/" + name;
    unsigned char type = e->d_type;
    // A link's own type says nothing of its target, and some file systems report DT_UNKNOWN, so
    // stat decides; a dangling link stays unknown and is skipped.
    if (type == DT_LNK || type == DT_UNKNOWN) {
      struct stat st {};
      type = stat(path.c_str(), &st) != 0 ? DT_UNKNOWN
             : S_ISDIR(st.st_mode)        ? DT_DIR
             : S_ISREG(st.st_mode)        ? DT_REG
                                          : DT_UNKNOWN;
    }
    if (type == DT_REG) out.insert(rel + name);
    else if (type == DT_DIR && depth < 8) ListBelow(path, rel + name + "/", depth + 1, out);
  }
  closedir(d);
}

}  // namespace

void ListFiles(const std::filesystem::path& dir, std::unordered_set<std::string>& out) {
  ListBelow(dir.string(), "", 0, out);
}

}  // namespace kakera
