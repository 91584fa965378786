// Command-line pieces the front ends share: option reading, the adapter
// names, output files and the exit statuses for usage and internal errors.
#pragma once

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "platform/backend.h"
#include "platform/headless/key_script.h"

namespace qm::cli {

inline constexpr int kExitUsage = 2;
inline constexpr int kExitInternal = 4;
inline constexpr const char* kVersion = "1.0.0";

struct UsageError {
  std::string message;
};

// --help or --version has been answered.
struct Answered {};

inline Adapter parse_adapter(const std::string& s) {
  if (s == "vga") return Adapter::VGA;
  if (s == "ega") return Adapter::EGA;
  if (s == "cga") return Adapter::CGA;
  if (s == "herc") return Adapter::Herc;
  if (s == "none") return Adapter::None;
  throw UsageError{"unknown adapter \"" + s + "\" (vga, ega, cga, herc or none)"};
}

// Walks the arguments; "--name=value" and "--name value" both give a value.
class Args {
 public:
  Args(int argc, char** argv) : argc_(argc), argv_(argv) {}

  // Moves to the next argument; false at the end.
  bool next() {
    if (++i_ >= argc_) return false;
    name_ = argv_[i_];
    value_.reset();
    if (name_.rfind("--", 0) == 0) {
      if (const auto eq = name_.find('='); eq != std::string::npos) {
        value_ = name_.substr(eq + 1);
        name_.resize(eq);
      }
    }
    return true;
  }
  const std::string& name() const { return name_; }
  std::string value() {
    if (value_) return *value_;
    if (i_ + 1 >= argc_) throw UsageError{name_ + " needs a value"};
    return argv_[++i_];
  }
  void no_value() const {
    if (value_) throw UsageError{name_ + " takes no value"};
  }
  // An argument no option matched.
  [[noreturn]] void unknown() const {
    if (name_.rfind("-", 0) == 0) throw UsageError{"unknown option " + name_};
    throw UsageError{"unexpected argument \"" + name_ + "\""};
  }

 private:
  int argc_;
  char** argv_;
  int i_ = 0;
  std::string name_;
  std::optional<std::string> value_;
};

// The key script of --keys TEXT or --keys-file FILE (the last one given).
class KeyScriptArg {
 public:
  void set_text(const std::string& text) {
    text_ = text;
    file_.reset();
    origin_.clear();
  }

  // Line breaks in the file are ignored.
  void read_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) throw UsageError{"cannot read keys file " + path + ": " + std::strerror(errno)};
    std::string raw;
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        const int e = errno;
        ::close(fd);
        throw UsageError{"cannot read keys file " + path + ": " + std::strerror(e)};
      }
      raw.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    text_.clear();
    origin_.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\n' || raw[i] == '\r') continue;
      text_ += raw[i];
      origin_.push_back(i);
    }
    file_ = path;
    file_text_ = std::move(raw);
  }

  // The parsed script; a malformed one is a usage error that says where.
  KeyScript parse() const {
    try {
      return parse_key_script(text_);
    } catch (const KeyScriptError& e) {
      throw UsageError{"key script, " + position(e.offset()) + ": " + e.what()};
    }
  }

 private:
  // A character position in --keys (counting from 1), or a line and column
  // in the keys file.
  std::string position(std::size_t offset) const {
    if (!file_) return "--keys: character " + std::to_string(offset + 1) + " (counting from 1)";
    const std::size_t at = offset < origin_.size() ? origin_[offset] : file_text_.size();
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < at && i < file_text_.size(); ++i) {
      if (file_text_[i] == '\n') {
        ++line;
        column = 1;
      } else if (file_text_[i] != '\r') {
        ++column;
      }
    }
    return *file_ + ": line " + std::to_string(line) + ", column " + std::to_string(column);
  }

  std::string text_;
  std::optional<std::string> file_;  // the script's file, when it came from one
  std::string file_text_;            // that file as read
  std::vector<std::size_t> origin_;  // file offset of each script character
};

// An output stream: standard output for "-", else the file, opened (and
// truncated) before the run so that an unwritable path is a usage error.
class Output {
 public:
  explicit Output(const std::optional<std::string>& path) {
    if (!path) return;
    name_ = *path;
    if (*path == "-") {
      stream_ = &std::cout;
      return;
    }
    file_ = std::make_unique<std::ofstream>(*path, std::ios::binary | std::ios::trunc);
    if (!*file_) throw UsageError{"cannot write " + *path + ": " + std::strerror(errno)};
    stream_ = file_.get();
  }
  std::ostream* stream() const { return stream_; }
  // False when anything written was lost.
  bool finish() {
    if (!stream_) return true;
    stream_->flush();
    if (file_) file_->close();
    return !stream_->fail();
  }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::unique_ptr<std::ofstream> file_;
  std::ostream* stream_ = nullptr;
};

// Runs a front end's body; an escaping exception is an internal error.
template <typename Body>
int guarded_main(const char* program, Body body) {
  try {
    return body();
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << program << ": internal error: " << e.what() << '\n';
  } catch (...) {
    std::cout.flush();
    std::cerr << program << ": internal error: unknown exception\n";
  }
  return kExitInternal;
}

}  // namespace qm::cli
