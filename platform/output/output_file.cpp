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

constexpr int kMaxSymlinkHops = 40;  // as the kernel allows
constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file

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

// Opens path for writing as a shell's "> path" does; *created tells whether
// the file was made by this call (a dangling symlink's target counts as
// found, so it is never removed).
int open_output(const std::string& path, bool* created) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  if (fd >= 0) {
    *created = true;
    return fd;
  }
  if (errno != EEXIST) return -1;
  *created = false;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
  } while (fd < 0 && errno == EINTR);  // opening a FIFO waits for its reader
  return fd;
}

// Closes fd; 0 or the errno of a write that the close reported.
int close_fd(int fd) {
  if (::close(fd) == 0 || errno == EINTR) return 0;
  return errno;
}

}  // namespace

bool inspect_output(const std::string& path, OutputTarget& target, std::string* error) {
  target = OutputTarget{};
  if (path.empty()) return fail(error, "an empty file name");
  std::string p = path;
  for (int hop = 0; hop <= kMaxSymlinkHops; ++hop) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) == 0) {
      if (S_ISLNK(st.st_mode)) {
        // Followed by hand so that a link to a file not yet there names
        // that file (opening the link creates it).
        std::vector<char> to(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(p.c_str(), to.data(), to.size());
        if (n < 0) return fail_errno(error, path, errno);
        const std::string link(to.data(), static_cast<std::size_t>(n));
        if (link.empty() || link[0] == '/') {
          p = link;
        } else {
          std::string dir, leaf;
          split(p, dir, leaf);
          p = dir + "/" + link;
        }
        continue;
      }
      if (S_ISDIR(st.st_mode)) return fail(error, escaped(path) + ": is a directory");
      if (::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) != 0) return fail_errno(error, path, errno);
      target.exists = true;
      target.regular = S_ISREG(st.st_mode);
      target.dev = st.st_dev;
      target.ino = st.st_ino;
      return true;
    }
    if (errno != ENOENT) return fail_errno(error, path, errno);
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
  return fail_errno(error, path, ELOOP);
}

bool same_output_file(const OutputTarget& a, const OutputTarget& b) {
  return a.regular && b.regular && a.exists == b.exists && a.dev == b.dev && a.ino == b.ino && a.leaf == b.leaf;
}

bool write_output_file(const std::string& path, std::span<const unsigned char> bytes, std::string* error) {
  bool created = false;
  const int fd = open_output(path, &created);
  if (fd < 0) return fail_errno(error, path, errno);
  int e = write_all(fd, bytes.data(), bytes.size());
  const int closed = close_fd(fd);
  if (e == 0) e = closed;
  if (e == 0) return true;
  if (created) ::unlink(path.c_str());
  return fail_errno(error, path, e);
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

// A stream buffer over a file descriptor that keeps the first write error.
class OutputStream::Buffer : public std::streambuf {
 public:
  Buffer() : data_(kSize) { setp(data_.data(), data_.data() + data_.size()); }
  ~Buffer() override {
    if (fd_ >= 0) ::close(fd_);
  }

  bool open(const std::string& path, std::string* error) {
    path_ = path;
    fd_ = open_output(path, &created_);
    if (fd_ < 0) return fail_errno(error, path, errno);
    return true;
  }

  bool finish(std::string* error) {
    drain();
    if (fd_ >= 0) {
      const int e = close_fd(fd_);
      fd_ = -1;
      if (error_ == 0) error_ = e;
    }
    if (error_ == 0) return true;
    if (created_) ::unlink(path_.c_str());
    created_ = false;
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

  // Writes what the buffer holds; false once a write has failed.
  bool drain() {
    const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
    setp(data_.data(), data_.data() + data_.size());
    if (error_ == 0 && fd_ >= 0 && n > 0) {
      error_ = write_all(fd_, reinterpret_cast<const unsigned char*>(data_.data()), n);
    }
    return error_ == 0;
  }

  std::vector<char> data_;
  std::string path_;
  int fd_ = -1;
  bool created_ = false;
  int error_ = 0;
};

OutputStream::OutputStream() : buffer_(std::make_unique<Buffer>()), stream_(std::make_unique<std::ostream>(buffer_.get())) {}

OutputStream::~OutputStream() = default;

bool OutputStream::open(const std::string& path, std::string* error) { return buffer_->open(path, error); }

std::ostream& OutputStream::stream() { return *stream_; }

bool OutputStream::finish(std::string* error) {
  stream_->flush();
  return buffer_->finish(error);
}

}  // namespace qm
