// Back end for users: an SDL2 window with the screen in its 4:3 shape, the
// real keyboard, the speaker through the sound card, and real-time pacing of
// the virtual clock. SDL stays inside the implementation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/key_script.h"

namespace qm {

struct DesktopOptions {
  Adapter adapter = Adapter::VGA;  // what detection finds when a display is available
  int scale = 0;  // in quarters (platform/window_scale.h): 640*scale/4 x 480*scale/4; 0: the largest that fits
  bool fullscreen = false;
  bool mute = false;
  int speed = 4;  // in quarters of the normal pace (platform/controls.h)
  KeyScript start_keys;  // run at headless speed first, then go on live (--keys)
};

class DesktopBackend final : public Backend {
 public:
  explicit DesktopBackend(const DesktopOptions& options);
  ~DesktopBackend() override;
  DesktopBackend(const DesktopBackend&) = delete;
  DesktopBackend& operator=(const DesktopBackend&) = delete;

  // The options' adapter when a real display was found, else None.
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

}  // namespace qm
