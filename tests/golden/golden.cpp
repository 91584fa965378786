// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/golden/golden.h"

#include <cstdio>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>

#include "platform/headless/headless_backend.h"
#include "platform/headless/key_script.h"
#include "platform/runtime.h"
#include "platform/stream_lines.h"
#include "shell/program.h"
#include "tests/campaign/campaign.h"
#include "tests/campaign/tour.h"

namespace qm::golden {

namespace {

// A sink that keeps only the FNV-1a hash of what is written: a full trace
// with PutPixel runs to hundreds of megabytes.
class HashBuf : public std::streambuf {
 public:
  std::uint64_t value() const { return h_; }

 protected:
  // No put area is ever set, so a single character put on the stream comes straight here. A call
  // with eof adds nothing to the hash, and not_eof still reports success for it.
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) add(static_cast<unsigned char>(c));
    return traits_type::not_eof(c);
  }
  // Whole blocks take the same byte by byte step as overflow, so the hash depends on the bytes
  // alone and not on how the writers cut them into calls.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) add(static_cast<unsigned char>(s[i]));
    return n;
  }

 private:
  // FNV-1a: the exclusive or comes first, then the multiplication, which wraps modulo 2^64. Any
  // change to the order or to either constant changes the stored hashes too.
  void add(unsigned char c) {
    h_ ^= c;
    h_ *= 0x100000001b3ULL;
  }
  std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

// Every traced operation, so that the trace holds PutPixel too.
const std::set<std::string> kAllOps = {
    "Bar",          "Circle",         "ClearDevice",     "ClockMs",     "ClearViewPort",     "CloseGraph",
    "Delay",        "DetectGraph",    "GetImage",        "GraphResult",       "InitGraph",
    "KeyPressed",   "KeyReadMs",      "Line",           "NoSound",         "OutTextXY",         "PutImage",
    "PutPixel",     "ReadKey",        "ReadLn",          "Rectangle",         "RegisterBGIdriver",
    "RegisterBGIfont", "SetBkColor",  "SetColor",        "SetFillStyle",      "SetLineStyle",
    "SetTextJustify", "SetTextStyle", "SetUserCharSize", "SetViewPort",       "SetWriteMode",
    "Sound",        "WriteLn",
};

// Follows the call trace (ClearDevice and OutTextXY only) line by line: is
// the main menu on the screen?
class MenuWatch : public std::streambuf {
 public:
  bool in_menu() const { return in_menu_; }

 protected:
  // Without a put area and without an xsputn of its own, the base class hands even block writes
  // over one character at a time. The state changes only at a newline, so a line still being
  // written has no effect yet.
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (c != '\n') {
      line_ += static_cast<char>(c);
      return c;
    }
    if (line_.find(" ClearDevice") != std::string::npos) in_menu_ = false;
    // The match takes in the opening quote and the blank after it, so only a text that begins this
    // way counts, not one with the same words further in.
    if (line_.find("\" A.Young diffraction experiment\"") != std::string::npos) in_menu_ = true;
    line_.clear();
    return c;
  }

 private:
  std::string line_;
  bool in_menu_ = false;
};

// Hashes the screen at every key read outside the main menu (a line read
// reads its keys one by one, through read_key).
class WaitScreenBackend : public HeadlessBackend {
 public:
  // The watch and the sink are kept by reference and must outlive the back end.
  WaitScreenBackend(KeyScript keys, Adapter adapter, std::int64_t max_ms, std::ostream& out, const MenuWatch& menu,
                    std::ostream& sink)
      : HeadlessBackend(std::move(keys), adapter, max_ms, out), menu_(menu), sink_(sink) {}
  // The screen is hashed before the base class reads, because that read may throw Stop once the
  // script is used up; the screen the run ends on is thus hashed too. The size goes in first, so
  // that the same bytes in another shape, say 320x200 against 200x320, hash differently.
  std::uint8_t read_key(const Frame& frame, std::int64_t& now_us) override {
    if (!menu_.in_menu()) {
      sink_ << "-- wait " << frame.width << 'x' << frame.height << '\n';
      sink_.write(reinterpret_cast<const char*>(frame.pixels), static_cast<std::streamsize>(frame.width) * frame.height);
    }
    return HeadlessBackend::read_key(frame, now_us);
  }

 private:
  const MenuWatch& menu_;
  std::ostream& sink_;
};

// Sixteen digits and the closing zero fill the 17 bytes. The padding matters, as Parse refuses a
// shorter field: 255 becomes 00000000000000ff.
std::string Hex(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

}  // namespace

// The trace and the transcript go into separate hashes, so a difference can be told apart as one
// of operations or one of text. Standard output is gathered on the side and added to the trace
// once the run is over.
RunHash HashRun(std::string_view script, Adapter adapter) {
  HashBuf trace_buf, transcript_buf;
  std::ostream trace(&trace_buf), transcript(&transcript_buf);
  std::ostringstream out;
  HeadlessBackend backend(parse_key_script(script), adapter, campaign::TimeBound(script, campaign::Limits{}), out);
  StreamLines trace_lines(trace), transcript_lines(transcript);
  RunOptions options;
  options.trace = &trace_lines;
  options.trace_ops = kAllOps;
  options.transcript = &transcript_lines;
  options.max_ops = campaign::Limits{}.max_ops;
  Runtime rt(backend, options);
  const RunResult r = rt.run(QuantaMirage);
  // The closing line makes runs differ that traced the same operations but ended another way, at
  // another time, or after another number of operations or keys.
  trace << "-- stdout\n" << out.str() << "-- end " << r.how << ' ' << r.exit_code << ' ' << rt.now_us() << ' '
        << rt.ops() << ' ' << backend.keys_read() << '\n';
  trace.flush();
  transcript.flush();
  return {trace_buf.value(), transcript_buf.value()};
}

// The trace goes only to the menu watch; the transcript and the wait screens share one stream, so
// their order relative to each other counts as well. The back end asks the watch at each key read,
// which relies on the trace lines for the drawing having arrived by then.
std::uint64_t HashWaitScreens(std::string_view script, Adapter adapter) {
  MenuWatch watch_buf;
  HashBuf hash_buf;
  std::ostream watch(&watch_buf), hash(&hash_buf);
  std::ostringstream out;
  WaitScreenBackend backend(parse_key_script(script), adapter, campaign::TimeBound(script, campaign::Limits{}), out,
                            watch_buf, hash);
  StreamLines watch_lines(watch), hash_lines(hash);
  RunOptions options;
  options.trace = &watch_lines;
  // Just the two operations MenuWatch looks for; with others the watch would only have more lines
  // to pass over.
  options.trace_ops = {"ClearDevice", "OutTextXY"};
  options.transcript = &hash_lines;
  options.max_ops = campaign::Limits{}.max_ops;
  Runtime rt(backend, options);
  const RunResult r = rt.run(QuantaMirage);
  // Unlike HashRun, this leaves out the clock, the operation count and the keys read, which a
  // change to the main menu may move.
  hash << "-- end " << r.how << ' ' << r.exit_code << '\n';
  hash.flush();
  return hash_buf.value();
}

// The order, adapters outside and paths inside, is part of the golden file: the check compares
// entries by position.
std::vector<Entry> HashTour() {
  std::vector<Entry> entries;
  for (const Adapter adapter : {Adapter::VGA, Adapter::EGA, Adapter::CGA, Adapter::Herc, Adapter::None}) {
    std::string name = campaign::AdapterName(adapter);
    for (const campaign::TourPath& path : campaign::Tour())
      entries.push_back({name, path.name, HashRun(path.keys, adapter)});
  }
  return entries;
}

std::string FormatWaitScreens() {
  std::string text;
  for (const Adapter adapter : {Adapter::VGA, Adapter::EGA, Adapter::CGA, Adapter::Herc, Adapter::None}) {
    for (const campaign::TourPath& path : campaign::Tour())
      text += std::string(campaign::AdapterName(adapter)) + '|' + path.name + '|' +
              Hex(HashWaitScreens(path.keys, adapter)) + '\n';
  }
  return text;
}

std::string Format(const std::vector<Entry>& entries) {
  std::string text;
  for (const Entry& e : entries)
    text += e.adapter + '|' + e.path + '|' + Hex(e.hash.trace) + '|' + Hex(e.hash.transcript) + '\n';
  return text;
}

// Skips blank lines and those that begin with #, such as the heading that --write puts on top.
std::vector<Entry> Parse(std::string_view text) {
  std::vector<Entry> entries;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::size_t start = 0;
    // The loop takes the fields that end at a bar, and the push after it takes the rest of the
    // line. For "a|b|c|d" that is a, b and c here and d below; empty fields are kept, so the count
    // stays true.
    for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
      fields.push_back(line.substr(start, bar - start));
    fields.push_back(line.substr(start));
    if (fields.size() != 4 || fields[2].size() != 16 || fields[3].size() != 16)
      throw std::runtime_error("malformed golden line: " + line);
    entries.push_back({fields[0], fields[1], {std::stoull(fields[2], nullptr, 16), std::stoull(fields[3], nullptr, 16)}});
  }
  return entries;
}

}  // namespace qm::golden
