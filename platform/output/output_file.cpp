// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <streambuf>
#include <vector>

#include "platform/quoted.h"

namespace qm {

namespace {

constexpr int kMaxSymlinkHops = 40;    // as the kernel allows
constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file
constexpr int kTempNameTries = 1000;

bool fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

bool fail_errno(std::string* error, const std::string& path, int e) {
  return fail(error, escaped(path) + ": " + std::strerror(e));
}

// The folder part of a path ("." for a bare name) and the last name.
void split(const std::string& p, std::string& dir, std::string& leaf) {
  const std::size_t slash = p.rfind('/');
  if (slash == std::string::npos) {
    dir = ".";
    leaf = p;
  } else {
    dir = slash == 0 ? "/" : p.substr(0, slash);
    leaf = p.substr(slash + 1);
  }
}

// Follows symlinks by hand, so that a link to a file not yet there names
// that file (writing through the link creates it): *to is the path at the
// end, *st what is there. 0, or the errno (ENOENT: nothing there yet).
int resolve(const std::string& path, std::string& to, struct stat& st, bool* via_fd = nullptr) {
  to = path;
  for (int hop = 0; hop <= kMaxSymlinkHops; ++hop) {
    // /dev/stdout and the like name a descriptor the process already writes.
    if (via_fd && (to.rfind("/proc/", 0) == 0 || to.rfind("/dev/", 0) == 0)) *via_fd = true;
    if (::lstat(to.c_str(), &st) != 0) return errno;
    if (!S_ISLNK(st.st_mode)) return 0;
    std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    const ssize_t n = ::readlink(to.c_str(), buf.data(), buf.size());
    if (n < 0) return errno;
    const std::string link(buf.data(), static_cast<std::size_t>(n));
    if (link.empty() || link[0] == '/') {
      to = link;
    } else {
      std::string dir, leaf;
      split(to, dir, leaf);
      to = dir + "/" + link;
    }
  }
  return ELOOP;
}

// Writes all of [data, data + size) to fd; 0 or the errno.
int write_all(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

// Closes fd; 0 or the errno of a write that the close reported.
int close_fd(int fd) {
  if (::close(fd) == 0 || errno == EINTR) return 0;
  return errno;
}

// A hidden name in `dir` for the temporary: short, so that it fits in any
// folder that takes the target's name.
std::string hidden_name(const std::string& dir, int attempt) {
  return dir + "/.qm-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
}

}  // namespace

bool inspect_output(const std::string& path, OutputTarget& target, std::string* error) {
  target = OutputTarget{};
  if (path.empty()) return fail(error, "an empty file name");
  std::string p;
  struct stat st {};
  const int e = resolve(path, p, st);
  if (e == 0) {
    if (S_ISDIR(st.st_mode)) return fail(error, escaped(path) + ": is a directory");
    if (::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) != 0) return fail_errno(error, path, errno);
    target.exists = true;
    target.regular = S_ISREG(st.st_mode);
    target.dev = st.st_dev;
    target.ino = st.st_ino;
    return true;
  }
  if (e != ENOENT) return fail_errno(error, path, e);
  // Nothing there yet: the folder must take a new file.
  std::string dir, leaf;
  split(p, dir, leaf);
  if (leaf.empty()) return fail(error, escaped(path) + ": is a directory");
  struct stat d {};
  if (::stat(dir.c_str(), &d) != 0) return fail_errno(error, path, errno);
  if (!S_ISDIR(d.st_mode)) return fail_errno(error, path, ENOTDIR);
  if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return fail_errno(error, path, errno);
  target.regular = true;
  target.dev = d.st_dev;
  target.ino = d.st_ino;
  target.leaf = leaf;
  return true;
}

bool inspect_input(const std::string& path, OutputTarget& target, std::string* error) {
  target = OutputTarget{};
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return fail_errno(error, path, errno);
  target.exists = true;
  target.regular = S_ISREG(st.st_mode);
  target.dev = st.st_dev;
  target.ino = st.st_ino;
  return true;
}

bool same_output_file(const OutputTarget& a, const OutputTarget& b) {
  return a.regular && b.regular && a.exists == b.exists && a.dev == b.dev && a.ino == b.ino && a.leaf == b.leaf;
}

bool write_output_file(const std::string& path, std::span<const unsigned char> bytes, std::string* error) {
  OutputStream out;
  if (!out.open(path, error)) return false;
  out.stream().write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out.finish(error);
}

bool create_output_file(const std::string& path, std::span<const unsigned char> bytes, int* err_no,
                        std::string* error) {
  *err_no = 0;
  auto failed = [&](int e) {
    *err_no = e;
    return fail_errno(error, path, e);
  };
#ifdef O_TMPFILE
  // An unnamed file in the target's folder, given its name when complete:
  // nothing is ever seen half written, and nothing is left if the process
  // dies on the way.
  std::string dir, leaf;
  split(path, dir, leaf);
  const int tmp = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode);
  if (tmp >= 0) {
    int e = write_all(tmp, bytes.data(), bytes.size());
    if (e == 0) {
      const std::string self = "/proc/self/fd/" + std::to_string(tmp);
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) e = errno;
    }
    ::close(tmp);
    if (e == 0) return true;
    // Without /proc the file is made under its name instead.
    if (e != ENOENT) return failed(e);
  } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    return failed(errno);
  }
#endif
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  if (fd < 0) return failed(errno);
  int e = write_all(fd, bytes.data(), bytes.size());
  const int closed = close_fd(fd);
  if (e == 0) e = closed;
  if (e == 0) return true;
  ::unlink(path.c_str());
  return failed(e);
}

// A stream buffer over a file descriptor that keeps the first write error:
// either a replacement (an unnamed or hidden temporary in the target's
// folder) or the target itself, written in place.
class OutputStream::Buffer : public std::streambuf {
 public:
  Buffer() : data_(kSize) { setp(data_.data(), data_.data() + data_.size()); }
  ~Buffer() override { drop(); }

  bool open(const std::string& path, bool live, std::string* error) {
    path_ = path;
    live_ = live;
    struct stat st {};
    bool via_fd = false;
    const int e = resolve(path, target_, st, &via_fd);
    if (e != 0 && e != ENOENT) return fail_errno(error, path, e);
    std::string leaf;
    split(target_, dir_, leaf);
    if (e == ENOENT) return open_temp(nullptr, error);
    if (S_ISREG(st.st_mode) && st.st_nlink == 1 && !via_fd && may_replace(st)) {
      if (open_temp(&st, error)) return true;
      if (fd_ < 0 && !in_place_fallback_) return false;
    }
    return open_in_place(error);
  }

  void attach(int fd, const std::string& name) {
    path_ = name;
    fd_ = fd;
    kind_ = Kind::InPlace;
    emptied_ = true;
    owned_ = false;
  }

  int error() const { return error_; }

  bool finish(std::string* error) {
    drain();
    if (fd_ >= 0 && !replacing() && !emptied_) empty_in_place();
    if (fd_ >= 0 && replacing() && error_ == 0 && ::fsync(fd_) != 0 && errno != EINVAL) error_ = errno;
    if (fd_ >= 0 && replacing() && error_ == 0) error_ = put_in_place();
    if (fd_ >= 0 && owned_) {
      const int e = close_fd(fd_);
      if (error_ == 0) error_ = e;
    }
    fd_ = -1;
    if (error_ == 0) {
      temp_.clear();
      return true;
    }
    drop();
    return fail_errno(error, path_, error_);
  }

 protected:
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  static constexpr std::size_t kSize = 1 << 16;

  bool replacing() const { return kind_ != Kind::InPlace; }

  // A replacement keeps the old file's owner and group: only its owner (or
  // root) may make one in the folder, else the file is written in place.
  bool may_replace(const struct stat& st) const {
    if (::faccessat(AT_FDCWD, dir_.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
    return st.st_uid == ::geteuid() || ::geteuid() == 0;
  }

  // The temporary, with the old file's mode and owner when there is one.
  bool open_temp(const struct stat* old, std::string* error) {
    in_place_fallback_ = false;
#ifdef O_TMPFILE
    fd_ = ::open(dir_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode);
    if (fd_ >= 0 && ::access("/proc/self/fd", X_OK) == 0) {
      kind_ = Kind::Unnamed;
    } else if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
#endif
    for (int i = 0; fd_ < 0 && i < kTempNameTries; ++i) {
      temp_ = hidden_name(dir_, i);
      fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
      if (fd_ >= 0) {
        kind_ = Kind::Named;
      } else if (errno != EEXIST) {
        const int e = errno;
        temp_.clear();
        return fail_errno(error, path_, e);
      }
    }
    if (fd_ < 0) {
      temp_.clear();
      return fail_errno(error, path_, EEXIST);
    }
    exists_ = old != nullptr;
    if (old && (::fchmod(fd_, old->st_mode & 07777) != 0 ||
                ((old->st_uid != ::geteuid() || old->st_gid != ::getegid()) &&
                 ::fchown(fd_, old->st_uid, old->st_gid) != 0))) {
      // The replacement could not look like the old file: write that in place.
      drop();
      in_place_fallback_ = true;
      return false;
    }
    return true;
  }

  bool open_in_place(std::string* error) {
    kind_ = Kind::InPlace;
    do {
      fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);  // opening a FIFO waits for its reader
    if (fd_ < 0) return fail_errno(error, path_, errno);
    struct stat st {};
    regular_ = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    return true;
  }

  // A file written in place loses its old content only once the run writes.
  void empty_in_place() {
    emptied_ = true;
    if (regular_ && error_ == 0 && ::ftruncate(fd_, 0) != 0) error_ = errno;
  }

  // Gives the complete temporary the target's name; 0 or the errno.
  int put_in_place() {
#ifdef O_TMPFILE
    if (kind_ == Kind::Unnamed) {
      const std::string self = "/proc/self/fd/" + std::to_string(fd_);
      // A new file takes its name directly; an old one is replaced by rename.
      if (!exists_ && ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
      if (!exists_ && errno != EEXIST) return errno;
      for (int i = 0; temp_.empty() && i < kTempNameTries; ++i) {
        const std::string name = hidden_name(dir_, i);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
          temp_ = name;
        } else if (errno != EEXIST) {
          return errno;
        }
      }
      if (temp_.empty()) return EEXIST;
    }
#endif
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return errno;
    temp_.clear();
    return 0;
  }

  // A live output is read while it is written: once its first lines are
  // safely written it replaces the old file, and the rest goes on in place.
  void go_live() {
    if (::fsync(fd_) != 0 && errno != EINVAL) error_ = errno;
    if (error_ == 0) error_ = put_in_place();
    if (error_ != 0) return;
    kind_ = Kind::InPlace;
    emptied_ = true;
    regular_ = true;
  }

  // Forgets a replacement: the temporary goes, the old file stays.
  void drop() {
    if (fd_ >= 0 && owned_) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
  }

  // Writes what the buffer holds; false once a write has failed.
  bool drain() {
    const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
    setp(data_.data(), data_.data() + data_.size());
    if (error_ == 0 && fd_ >= 0 && n > 0) {
      if (!replacing() && !emptied_) empty_in_place();
      if (error_ == 0) error_ = write_all(fd_, reinterpret_cast<const unsigned char*>(data_.data()), n);
      if (live_ && replacing() && error_ == 0) go_live();
    }
    return error_ == 0;
  }

  enum class Kind { Unnamed, Named, InPlace };

  std::vector<char> data_;
  std::string path_;    // as given, for messages
  std::string target_;  // the path at the end of any symlinks
  std::string dir_;     // its folder
  std::string temp_;    // the hidden temporary's name, while there is one
  Kind kind_ = Kind::InPlace;
  int fd_ = -1;
  bool exists_ = false;  // a replacement has an old file to replace
  bool regular_ = false;
  bool emptied_ = false;
  bool in_place_fallback_ = false;
  bool live_ = false;
  bool owned_ = true;  // closed here
  int error_ = 0;
};

OutputStream::OutputStream() : buffer_(std::make_unique<Buffer>()), stream_(std::make_unique<std::ostream>(buffer_.get())) {}

OutputStream::~OutputStream() = default;

bool OutputStream::open(const std::string& path, std::string* error, Reading reading) {
  return buffer_->open(path, reading == Reading::WhileWritten, error);
}

std::ostream& OutputStream::stream() { return *stream_; }

void OutputStream::attach(int fd, const std::string& name) { buffer_->attach(fd, name); }

int stream_error(const std::streambuf* buffer) {
  const auto* b = dynamic_cast<const OutputStream::Buffer*>(buffer);
  return b ? b->error() : 0;
}

bool OutputStream::finish(std::string* error) {
  stream_->flush();
  return buffer_->finish(error);
}

}  // namespace qm
