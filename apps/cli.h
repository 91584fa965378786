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

#include "platform/backend.h"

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
