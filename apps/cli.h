// SPDX-License-Identifier: GPL-3.0-or-later
// Command-line pieces the front ends share: option reading, the adapter
// names, key scripts, output files and the exit statuses for usage and
// internal errors. Every text a message quotes from the command line or a
// file is escaped and shortened (platform/quoted.h).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/key_script.h"
#include "platform/moments/chapter_list.h"
#include "platform/output/output_file.h"
#include "platform/quoted.h"
#include "shell/guide.h"

namespace qm::cli {

using qm::escaped;
using qm::quoted;

inline constexpr int kExitUsage = 2;
inline constexpr int kExitInternal = 4;
inline constexpr const char* kVersion = "1.0.0";

struct UsageError {
  std::string message;
};

// --help or --version has been answered.
struct Answered {};

inline bool is_help(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// A usage error as GNU programs give it: one line of what is wrong, then
// where to read the usage.
inline int usage_error(const char* program, const std::string& message) {
  std::cerr << program << ": " << message << "\nTry '" << program << " --help'.\n";
  return kExitUsage;
}

inline Adapter parse_adapter(const std::string& s) {
  if (s == "vga") return Adapter::VGA;
  if (s == "ega") return Adapter::EGA;
  if (s == "cga") return Adapter::CGA;
  if (s == "herc") return Adapter::Herc;
  if (s == "none") return Adapter::None;
  throw UsageError{"unknown adapter " + quoted(s) + " (vga, ega, cga, herc or none)"};
}

// --chapter NAME: the chapter's key script. "list" prints every chapter's
// line with its script indented below it, and is answered.
inline std::string chapter_keys(const std::string& name) {
  if (name == "list") {
    std::cout << chapter_listing(kChapters);
    throw Answered{};
  }
  const Chapter* c = find_chapter(kChapters, name);
  if (!c) throw UsageError{"unknown chapter " + quoted(name) + " ('--chapter list' names them)"};
  return std::string(c->keys);
}

// The languages of the program's texts.
inline constexpr const char* kLanguages[] = {"en", "de", "fr", "es"};

inline std::string parse_language(const std::string& s) {
  for (const char* l : kLanguages) {
    if (s == l) return s;
  }
  throw UsageError{"unknown language " + quoted(s) + " (de, fr, es or en)"};
}

// The language the environment asks for, as the C library picks the
// messages' locale: the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty ("de_DE.UTF-8" asks for "de"); English where that names
// no language of ours (C, POSIX, it_IT, ...).
inline std::string language_from_environment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') continue;
    const std::string value(v);
    const std::string code = value.substr(0, value.find_first_of("_.@"));
    for (const char* l : kLanguages) {
      if (code == l) return code;
    }
    return "en";
  }
  return "en";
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
    if (i_ + 1 >= argc_) throw UsageError{escaped(name_) + " needs a value"};
    return argv_[++i_];
  }
  void no_value() const {
    if (value_) throw UsageError{escaped(name_) + " takes no value"};
  }
  // An argument no option matched.
  [[noreturn]] void unknown() const {
    if (name_.rfind("-", 0) == 0) throw UsageError{"unknown option " + escaped(name_)};
    throw UsageError{"unexpected argument " + quoted(name_)};
  }

 private:
  int argc_;
  char** argv_;
  int i_ = 0;
  std::string name_;
  std::optional<std::string> value_;
};

// Standard output through a buffer that keeps the reason of a failed write,
// for as long as this lives.
class StandardOutput {
 public:
  StandardOutput() : old_(std::cout.rdbuf()) {
    out_.attach(STDOUT_FILENO, "standard output");
    std::cout.rdbuf(out_.stream().rdbuf());
  }
  ~StandardOutput() {
    std::cout.flush();
    std::cout.rdbuf(old_);
  }
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

 private:
  OutputStream out_;
  std::streambuf* old_;
};

// Why standard output failed.
inline std::string stdout_reason() {
  const int e = stream_error(std::cout.rdbuf());
  return std::strerror(e ? e : errno ? errno : EIO);
}

// An output written during the run: standard output for "-", else the file,
// checked with the others by check_outputs, then opened (and truncated)
// before the run.
class Output {
 public:
  explicit Output(std::optional<std::string> path, OutputStream::Reading reading = OutputStream::Reading::AfterRun)
      : path_(std::move(path)), reading_(reading) {}

  void open() {
    if (!path_) return;
    if (*path_ == "-") {
      stream_ = &std::cout;
      return;
    }
    file_ = std::make_unique<OutputStream>();
    std::string error;
    if (!file_->open(*path_, &error, reading_)) throw UsageError{"cannot write " + error};
    stream_ = &file_->stream();
  }
  std::ostream* stream() const { return stream_; }
  // Forgets what was written: an old file stays as it was, a new one is not made.
  void discard() {
    file_.reset();
    stream_ = nullptr;
  }
  // False, with the reason in *error, when anything written was lost.
  bool finish(std::string* error) {
    if (file_) return file_->finish(error);
    if (stream_) {
      stream_->flush();
      // A closed pipe is a reader that has seen enough, not a loss.
      if (stream_->fail() && stream_error(std::cout.rdbuf()) != EPIPE) {
        *error = "standard output: " + stdout_reason();
        return false;
      }
    }
    return true;
  }

 private:
  std::optional<std::string> path_;
  OutputStream::Reading reading_;
  std::unique_ptr<OutputStream> file_;
  std::ostream* stream_ = nullptr;
};

// An output option: its name and path.
struct OutputPath {
  std::string option;
  std::optional<std::string> path;
  bool dash_is_stdout = true;  // "-" is standard output, not a file
};

// Checks the outputs before anything is written: each can be written, and no
// two name one file, nor an output a file the run reads (a symlink and its
// target, hard links and two spellings of one path are one file).
inline void check_outputs(const std::vector<OutputPath>& outputs, const std::vector<OutputPath>& inputs = {}) {
  std::vector<std::pair<const OutputPath*, OutputTarget>> seen;
  for (const OutputPath& i : inputs) {
    OutputTarget target;
    std::string error;
    if (i.path && inspect_input(*i.path, target, &error)) seen.emplace_back(&i, target);
  }
  for (const OutputPath& o : outputs) {
    if (!o.path || (o.dash_is_stdout && *o.path == "-")) continue;
    OutputTarget target;
    std::string error;
    if (!inspect_output(*o.path, target, &error)) throw UsageError{"cannot write " + error};
    for (const auto& [other, other_target] : seen) {
      if (!same_output_file(target, other_target)) continue;
      if (*other->path == *o.path) {
        throw UsageError{other->option + " and " + o.option + " name the same file " + escaped(*o.path)};
      }
      throw UsageError{other->option + " " + escaped(*other->path) + " and " + o.option + " " + escaped(*o.path) +
                       " are the same file"};
    }
    seen.emplace_back(&o, target);
  }
}

// A key script and where it came from, for the positions of its errors.
struct ScriptSource {
  std::string text;                     // the script, line breaks of a file left out
  std::optional<std::string> file;      // the keys file, when it came from one
  std::string file_text;                // that file as read
  std::vector<std::size_t> origin;      // file offset of each script character

  void set_text(std::string keys) {
    text = std::move(keys);
    file.reset();
    file_text.clear();
    origin.clear();
  }

  // Reads a keys file, at most a little past the script's size limit.
  void read_file(const std::string& path) {
    const std::string name = escaped(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw UsageError{"cannot read keys file " + name + ": " + std::strerror(errno)};
    std::string raw;
    std::vector<char> buf(65536);
    for (;;) {
      const ssize_t n = ::read(fd, buf.data(), buf.size());
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        const int e = errno;
        ::close(fd);
        throw UsageError{"cannot read keys file " + name + ": " + std::strerror(e)};
      }
      raw.append(buf.data(), static_cast<std::size_t>(n));
      if (raw.size() > kMaxScriptBytes) {
        ::close(fd);
        throw UsageError{"keys file " + name + " is larger than the limit of " + std::to_string(kMaxScriptBytes) +
                         " bytes"};
      }
    }
    ::close(fd);
    text.clear();
    origin.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\n' || raw[i] == '\r') continue;
      text += raw[i];
      origin.push_back(i);
    }
    file = path;
    file_text = std::move(raw);
  }

  // Where a script error is: a character position in --keys (counting from
  // 1), or a line and column in the keys file.
  std::string position(std::size_t offset) const {
    if (!file) return "--keys: character " + std::to_string(offset + 1) + " (counting from 1)";
    const std::size_t at = offset < origin.size() ? origin[offset] : file_text.size();
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < at && i < file_text.size(); ++i) {
      if (file_text[i] == '\n') {
        ++line;
        column = 1;
      } else if (file_text[i] != '\r') {
        ++column;
      }
    }
    return escaped(*file) + ": line " + std::to_string(line) + ", column " + std::to_string(column);
  }

  // The parsed script; a malformed one is a usage error.
  KeyScript parse() const {
    try {
      return parse_key_script(text);
    } catch (const KeyScriptError& e) {
      throw UsageError{"key script, " + position(e.offset()) + ": " + e.what()};
    }
  }
};

// After --help, --version or a list: status 0, or 1 with the reason when
// standard output could not take it (a full disk, a closed pipe).
inline int answered(const char* program) {
  errno = 0;
  std::cout.flush();
  if (!std::cout.fail()) return 0;
  std::cerr << program << ": write error: " << stdout_reason() << '\n';
  return 1;
}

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
