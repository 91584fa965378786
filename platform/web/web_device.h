// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's device for the live back end (WebAssembly): the screen
// drawn into the page's canvas, keys and control buttons from the page, the
// speaker as a Web Audio oscillator. Every wait gives the browser its turn
// (Asyncify), so the page stays responsive while the program runs. The
// page's script (web/qm.js) owns the canvas, the key mapping and the audio;
// this side hands it frames, key reads and tone changes.
#pragma once

#include <string>
#include <vector>

#include "platform/live/live_device.h"

namespace qm {

class WebDevice final : public LiveDevice {
 public:
  Traits traits() const override;
  std::int64_t clock_us() const override;
  bool open(int width, int height) override;
  void close() override;
  bool present(const Frame& f, int y0, int y1, bool whole) override;
  void wait(Wait how, std::int64_t us) override;
  std::optional<DeviceInput> next_input() override;
  void waiting_for_key(bool on) override;
  void tone(int hz, int in_us) override;
  void program_sound(int hz, int in_us) override;
  void share_moment(const KeyJournal& journal, MomentCause cause) override;
  void show_wait_keys(const WaitKeys& keys) override;
  void show_controls(const Controls& controls, const std::vector<std::string>& help) override;
  void act(DeviceInput::Action, const Frame&) override {}  // the page keeps full screen to itself
  void write_line(std::string_view line) override;
  void note(const std::string& message) override;

 private:
  bool display_ = false;
  std::vector<std::uint32_t> rgba_;  // the frame shown, in the canvas's pixel layout
  std::int64_t last_turn_ = 0;       // clock_us() when the browser last had its turn
};

// Whether the page starts with the sound off (the visitor's last choice).
bool web_page_muted();
// Whether the page starts in the bold view (the reader's last choice).
bool web_page_bold();

// The value of the page address's query parameter `name` (?name=value), or
// "" when it has none.
std::string web_page_parameter(const std::string& name);

// Tells the page that the run is over: the program's exit code, or -1 when
// it stopped for another reason; `message` is shown when not empty.
void web_page_ended(int exit_code, const std::string& message);

}  // namespace qm
