// SPDX-License-Identifier: GPL-3.0-or-later
// Output files (PNG, trace, transcript, screenshots), written as ordinary
// command-line programs write them: the path is opened for writing and never
// replaced, so a symlink is followed and stays a link, a device or FIFO is
// written into, a hard link stays one file, and no temporary file is made
// beside the target.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <ostream>
#include <span>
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

// Whether two outputs would write one file. Devices and FIFOs take any
// number of writers, as standard output does, so they never count.
bool same_output_file(const OutputTarget& a, const OutputTarget& b);

// Writes `bytes` as the whole content of `path`, opened as above. When
// writing fails, a file that this call created is removed again.
bool write_output_file(const std::string& path, std::span<const unsigned char> bytes, std::string* error);

// Writes `bytes` as a new file `path`, never replacing anything there: false
// with *err_no set to EEXIST when the name is taken. Where the file system
// allows, the file appears under its name only once it is complete.
bool create_output_file(const std::string& path, std::span<const unsigned char> bytes, int* err_no,
                        std::string* error);

// An output written during a run (trace, transcript): opened when the run
// starts, through a buffer.
class OutputStream {
 public:
  OutputStream();
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  // Opens (and truncates) `path`; false with the reason in *error.
  bool open(const std::string& path, std::string* error);
  std::ostream& stream();
  // Flushes and closes: false, with the first error in *error, when
  // anything written was lost (a file this stream created is then removed).
  bool finish(std::string* error);

 private:
  class Buffer;
  std::unique_ptr<Buffer> buffer_;
  std::unique_ptr<std::ostream> stream_;
};

}  // namespace qm
