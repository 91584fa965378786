// SPDX-License-Identifier: GPL-3.0-or-later
// Output files (PNG, GIF, trace, transcript, screenshots). Where it is safe
// -- a regular file with one link, or nothing yet, in a folder its user may
// write -- the new content goes into a hidden temporary in the same folder,
// which is flushed and renamed over the old file only once it is complete,
// keeping the old file's mode (through a symlink, at the link's target; the
// link stays). Elsewhere (a device, a FIFO, a file with several links or
// another owner, a folder the user may not write) the file is written in
// place. A failed write leaves an old file as it was and nothing beside it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <ostream>
#include <span>
#include <streambuf>
#include <string>

namespace qm {

// What an output path names, found without opening or creating anything.
struct OutputTarget {
  bool exists = false;   // something is there (after following symlinks)
  bool regular = false;  // a regular file, or nothing yet (a regular file will be made)
  dev_t dev = 0;         // the file, or the folder it will be made in
  ino_t ino = 0;
  std::string leaf;      // the name in that folder, when nothing is there yet
};

// Whether `path` can be written: false, with the reason in *error, when it
// is a folder, its folder is missing, or the user may not write it. Every
// message here names the path escaped (platform/quoted.h), then the reason.
bool inspect_output(const std::string& path, OutputTarget& target, std::string* error);

// The file an input path names, to compare with the outputs; false with the
// reason when it cannot be found.
bool inspect_input(const std::string& path, OutputTarget& target, std::string* error);

// Whether two paths would write (or read) one file. Devices and FIFOs take
// any number of writers, as standard output does, so they never count.
bool same_output_file(const OutputTarget& a, const OutputTarget& b);

// Writes `bytes` as the whole content of `path`, as OutputStream does.
bool write_output_file(const std::string& path, std::span<const unsigned char> bytes, std::string* error);

// Writes `bytes` as a new file `path`, never replacing anything there: false
// with *err_no set to EEXIST when the name is taken. Where the file system
// allows, the file appears under its name only once it is complete.
bool create_output_file(const std::string& path, std::span<const unsigned char> bytes, int* err_no,
                        std::string* error);

// An output written during a run (trace, transcript, GIF), through a buffer.
// Opening changes nothing at the path: a replacement appears at finish(), and
// a file written in place is emptied at the first write (or at finish).
class OutputStream;

// The errno of the first failed write through `buffer` when it is an
// OutputStream's, else 0.
int stream_error(const std::streambuf* buffer);

class OutputStream {
 public:
  OutputStream();
  // Without a successful finish(), a replacement is dropped.
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  // When the output is read: after the run (a replacement appears at
  // finish()), or while it is written (a transcript for a screen reader: a
  // replacement appears once its first lines are safely written, and the rest
  // follows in place).
  enum class Reading { AfterRun, WhileWritten };
  // False with the reason in *error.
  bool open(const std::string& path, std::string* error, Reading reading = Reading::AfterRun);
  // Writes into an open descriptor that stays open (standard output), under
  // `name` in messages.
  void attach(int fd, const std::string& name);
  std::ostream& stream();
  // Flushes, then puts a replacement in place: false, with the first error in
  // *error, when anything written was lost (an old file is then kept whole).
  bool finish(std::string* error);

 private:
  class Buffer;
  friend int stream_error(const std::streambuf* buffer);
  std::unique_ptr<Buffer> buffer_;
  std::unique_ptr<std::ostream> stream_;
};

}  // namespace qm
