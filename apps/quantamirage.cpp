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
#include "platform/controls.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/moments/chapters.h"
#include "platform/runtime.h"
#include "platform/window_scale.h"
#include "shell/program.h"

namespace {

using namespace qm::cli;

constexpr const char* kUsage =
    "usage: quantamirage [options]\n"
    "Runs the program in a window with sound.\n"
    "  --adapter vga|ega|cga|herc|none  adapter that detection finds (default vga)\n"
    "  --fullscreen         start full screen (F11 or Alt+Enter toggles)\n"
    "  --scale N            window of 640N x 480N pixels, N in steps of 0.25\n"
    "                       (default: the largest that fits)\n"
    "  --mute               no sound (F9 turns it on and off)\n"
    "  --speed X            start at speed x0.25, 0.5, 1, 2 or 4 (F6 slower, F7 faster, F8 x1)\n"
    "  --transcript FILE    text pages as drawn ('-' is standard output)\n"
    "  --keys TEXT          run this key script at full speed, then go on live\n"
    "  --keys-file FILE     the same, the key script from a file\n"
    "  --chapter NAME       start at a named moment ('--chapter list' names them)\n"
    "  --help, --version    print and exit\n"
    "Keys: F1 help, F2 prints the moment (a key script that replays to this\n"
    "screen), F5 or Pause pauses, F10 the bold view (thicker pixels), F11 or\n"
    "Alt+Enter full screen (Esc leaves it), F12 saves a screenshot\n"
    " (quantamirage-YYYYMMDD-HHMMSS.png in the current directory).\n";

struct Options {
  qm::DesktopOptions desktop;
  ScriptSource keys;
  std::optional<std::string> transcript;
};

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
    if (arg == "--help") {
      std::cout << kUsage;
      throw Answered{};
    } else if (arg == "--version") {
      std::cout << "quantamirage " << kVersion << '\n';
      throw Answered{};
    } else if (arg == "--adapter") {
      o.desktop.adapter = parse_adapter(a.value());
    } else if (arg == "--fullscreen") {
      a.no_value();
      o.desktop.fullscreen = true;
    } else if (arg == "--scale") {
      o.desktop.scale = parse_scale(a.value());
    } else if (arg == "--mute") {
      a.no_value();
      o.desktop.mute = true;
    } else if (arg == "--speed") {
      const std::string v = a.value();
      const std::optional<int> q = qm::parse_speed(v);
      if (!q) throw UsageError{"--speed needs 0.25, 0.5, 1, 2 or 4, not " + quoted(v)};
      o.desktop.speed = *q;
    } else if (arg == "--transcript") {
      o.transcript = a.value();
    } else if (arg == "--keys") {
      o.keys.set_text(a.value());
    } else if (arg == "--keys-file") {
      o.keys.read_file(a.value());
    } else if (arg == "--chapter") {
      const std::string name = a.value();
      if (name == "list") {
        // Each chapter's script too, to start from or to change.
        const std::vector<std::string> lines = qm::chapter_lines(100);
        for (std::size_t i = 0; i < lines.size(); ++i)
          std::cout << lines[i] << "\n    " << qm::kChapters[i].keys << '\n';
        throw Answered{};
      }
      const qm::Chapter* c = qm::find_chapter(name);
      if (!c) throw UsageError{"unknown chapter " + quoted(name) + " ('--chapter list' names them)"};
      o.keys.set_text(std::string(c->keys));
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
    o.desktop.start_keys = o.keys.parse();
    check_outputs({{"--transcript", o.transcript}});
    transcript = std::make_unique<Output>(o.transcript);
    transcript->open();
  } catch (const UsageError& e) {
    std::cerr << "quantamirage: " << e.message << '\n' << kUsage;
    return kExitUsage;
  } catch (const Answered&) {
    return 0;
  }

  qm::RunResult r;
  {
    qm::DesktopBackend backend(o.desktop);
    backend.set_extra_help(qm::chapter_help("--chapter NAME", 74));
    qm::RunOptions options;
    options.transcript = transcript->stream();
    qm::Runtime rt(backend, options);
    r = rt.run(qm::QuantaMirage);
  }
  std::cout.flush();
  if (std::string error; !transcript->finish(&error)) {
    std::cerr << "quantamirage: error writing transcript " << error << '\n';
    return kExitInternal;
  }
  return r.how == qm::RunResult::Ended ? r.exit_code : 0;
}

}  // namespace

int main(int argc, char** argv) {
  return guarded_main("quantamirage", [&] { return run(argc, argv); });
}
