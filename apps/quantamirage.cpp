// SPDX-License-Identifier: GPL-3.0-or-later
// quantamirage: runs the program in a desktop window with the real keyboard
// and sound.
//
// Exit status: the program's exit code; 0 when the window is closed or the
// process is interrupted; 2 for a usage error; 4 for an internal error.
#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/cli.h"
#include "apps/live_content.h"
#include "apps/translations.h"
#include "platform/controls.h"
#include "platform/desktop/desktop_device.h"
#include "platform/live/live_backend.h"
#include "platform/runtime.h"
#include "platform/stream_lines.h"
#include "platform/startup_words.h"
#include "platform/window_scale.h"
#include "shell/program.h"

namespace {

using namespace qm::cli;

// Opens a window, plays the key script if there is one, and goes on live until the run is over.
// parse_args fills Options, whose desktop part makes the device while its live part is moved into
// the LiveBackend that the Runtime drives. The transcript is opened before the window and finished
// after the device is gone, or by the display-lost callback. Only a program that ended by itself
// passes on its exit code; other ends give 0, and a lost transcript gives 4.
constexpr const char* kUsage =
    "usage: quantamirage [options]\n"
    "Runs the program in a window with sound.\n"
    "  --adapter vga|ega|cga|herc|none  adapter that detection finds (default vga)\n"
    "  --language de|fr|es|en  language of the texts (default: from LC_ALL,\n"
    "                       LC_MESSAGES or LANG; English where none names one)\n"
    "  --fullscreen         start full screen (F11 or Alt+Enter toggles)\n"
    "  --scale N            window of 640N x 480N pixels, N in steps of 0.25\n"
    "                       (default: the largest that fits)\n"
    "  --mute               no sound (F9 turns it on and off)\n"
    "  --speed X            start at speed x0.25, 0.5, 1, 2 or 4 (F6 slower, F7 faster, F8 x1)\n"
    "  --transcript FILE    text pages as drawn ('-' is standard output)\n"
    "  --keys TEXT          run this key script at full speed, then go on live\n"
    "  --keys-file FILE     the same, the key script from a file\n"
    "  --chapter NAME       start at a named moment ('--chapter list' names them)\n"
    "  -h, --help           print this and exit\n"
    "  --version            print the version and exit\n"
    "Keys: F1 help, F2 prints the moment (a key script that replays to this\n"
    "screen), F5 or Pause pauses, F10 the bold view (thicker pixels), F11 or\n"
    "Alt+Enter full screen (Esc leaves it), F12 saves a screenshot\n"
    " (quantamirage-YYYYMMDD-HHMMSS.png in the current directory).\n";

// Each part has its own consumer: desktop goes to make_desktop_device, live to the LiveBackend,
// and keys is parsed into live.start_keys by run.
struct Options {
  qm::DesktopOptions desktop;
  qm::LiveOptions live;
  ScriptSource keys;
  std::optional<std::string> transcript;
  std::string language = language_from_environment();
};

// The scale is held as a whole number of quarters, so 1.25 is 5.
int parse_scale(const std::string& s) {
  const std::optional<int> q = qm::parse_scale_quarters(s);
  if (!q) throw UsageError{"--scale needs 1 to 16 in steps of 0.25 (1, 1.25, 1.5, ...), not " + quoted(s)};
  return *q;
}

Options parse_args(int argc, char** argv) {
  Options o;
  Args a(argc, argv);
  while (a.next()) {
    const std::string& arg = a.name();
    if (is_help(arg)) {
      std::cout << kUsage;
      throw Answered{};
    } else if (arg == "--version") {
      std::cout << "quantamirage " << kVersion << '\n';
      throw Answered{};
    } else if (arg == "--adapter") {
      o.live.adapter = parse_adapter(a.value());
    } else if (arg == "--language") {
      o.language = parse_language(a.value());
    } else if (arg == "--fullscreen") {
      // Refuses "--fullscreen=no", which would otherwise turn full screen on.
      a.no_value();
      o.desktop.fullscreen = true;
    } else if (arg == "--scale") {
      o.desktop.scale = parse_scale(a.value());
    } else if (arg == "--mute") {
      a.no_value();
      // The device and the backend have separate mute settings, and both must agree at the start.
      o.desktop.mute = o.live.mute = true;
    } else if (arg == "--speed") {
      // Kept in a variable because value() may step to the next argument: a second call for the
      // message would quote the wrong one.
      const std::string v = a.value();
      const std::optional<int> q = qm::parse_speed(v);
      if (!q) throw UsageError{"--speed needs 0.25, 0.5, 1, 2 or 4, not " + quoted(v)};
      o.live.speed = *q;
    } else if (arg == "--transcript") {
      o.transcript = a.value();
    } else if (arg == "--keys") {
      // set_text also forgets an earlier --keys-file, so check_outputs no longer compares the
      // transcript with a file whose script was replaced.
      o.keys.set_text(a.value());
    } else if (arg == "--keys-file") {
      o.keys.read_file(a.value());
    } else if (arg == "--chapter") {
      o.keys.set_text(chapter_keys(a.value()));
    } else {
      a.unknown();
    }
  }
  return o;
}

int run(int argc, char** argv) {
  Options o;
  std::unique_ptr<Output> transcript;
  try {
    o = parse_args(argc, argv);
    // Parsed inside the try, so a malformed script is a usage error before a window appears.
    o.live.start_keys = o.keys.parse();
    check_outputs({{"--transcript", o.transcript}}, {{"--keys-file", o.keys.file}});
    transcript = std::make_unique<Output>(o.transcript, qm::OutputStream::Reading::WhileWritten);
    transcript->open();
  } catch (const UsageError& e) {
    return usage_error("quantamirage", e.message);
  } catch (const Answered&) {
    return answered("quantamirage");
  }

  // Declared outside the block because the messages and the exit status need them after the device
  // and backend are destroyed.
  qm::RunResult r;
  qm::Adapter adapter;
  {
    // Declared first in the block and so destroyed last, after the runtime and the backend that
    // refer to it.
    const std::unique_ptr<qm::LiveDevice> device = qm::make_desktop_device(o.desktop);
    set_help(o.live, qm::kDesktopChapterStart);
    // The display gone, the program must exit: the transcript is kept first.
    qm::desktop_on_display_lost([&] {
      std::cout.flush();
      if (std::string error; !transcript->finish(&error))
        std::cerr << "quantamirage: error writing transcript " << error << '\n';
    });
    // Moves o.live away, so the start keys and the help lines must be in it by now, and it must
    // not be read afterwards.
    qm::LiveBackend backend(*device, std::move(o.live));
    qm::RunOptions options;
    std::optional<qm::StreamLines> transcript_lines;
    if (transcript->stream()) options.transcript = &transcript_lines.emplace(*transcript->stream());
    options.language = o.language;
    options.texts = qm::CompiledTexts(o.language);
    qm::Runtime rt(backend, options);
    r = rt.run(qm::QuantaMirage);
    // Asked of the backend, as o.live has been moved from, and before the block ends and destroys
    // the backend.
    adapter = backend.adapter();
  }
  std::cout.flush();
  // Words come back only for a start-up failure. They explain it and leave the exit status alone.
  if (const auto words = qm::startup_failure_words(adapter, r, qm::CompiledTexts(o.language))) std::cerr << "quantamirage: " << *words << '\n';
  // A lost transcript replaces even the program's own exit code with 4.
  if (std::string error; !transcript->finish(&error)) {
    std::cerr << "quantamirage: error writing transcript " << error << '\n';
    return kExitInternal;
  }
  return r.how == qm::RunResult::Ended ? r.exit_code : 0;
}

}  // namespace

// An exception leaving run destroys the device on its way out, before guarded_main prints the
// message.
int main(int argc, char** argv) {
  return guarded_main("quantamirage", [&] { return run(argc, argv); });
}
