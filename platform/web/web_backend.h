// SPDX-License-Identifier: GPL-3.0-or-later
// Back end for a web page (WebAssembly): the screen drawn into the page's
// canvas, keys from the page, the speaker as a Web Audio oscillator, and
// real-time pacing of the virtual clock. Every wait gives the browser its
// turn (Asyncify), so the page stays responsive while the program runs.
// The page's script (web/qm.js) owns the canvas, the key mapping and the
// audio; this side hands it frames, key reads and tone changes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/key_script.h"

namespace qm {

struct WebOptions {
  Adapter adapter = Adapter::VGA;  // what detection finds
  int speed = 4;                   // in quarters of the normal pace (platform/controls.h)
  KeyScript start_keys;            // run at headless speed first, then go on live (#keys=)
  std::function<void()> on_key_read;  // called before every key read
};

class WebBackend final : public Backend {
 public:
  explicit WebBackend(const WebOptions& options);
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  Adapter adapter() const override;
  bool open_display(int width, int height) override;
  void close_display() override;
  void sync(const Frame& frame, std::int64_t now_us) override;
  bool key_waiting(const Frame& frame, std::int64_t now_us) override;
  std::uint8_t read_key(const Frame& frame, std::int64_t& now_us) override;
  std::string read_line(const Frame& frame, std::int64_t& now_us, bool display_open) override;
  void speaker(int hz) override;
  void write_stdout(std::string_view line) override;

  // Lines the help panel (F1) shows after the keys, such as a chapter list.
  void set_extra_help(std::vector<std::string> lines);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The value of the page address's query parameter `name` (?name=value), or
// "" when it has none.
std::string web_page_parameter(const std::string& name);

// Tells the page that the run is over: the program's exit code, or -1 when
// it stopped for another reason; `message` is shown when not empty.
void web_page_ended(int exit_code, const std::string& message);

}  // namespace qm
