// quantamirage: runs the program in a desktop window with the real keyboard
// and sound.
//
// Exit status: the program's exit code; 0 when the window is closed or the
// process is interrupted; 2 for a usage error; 4 for an internal error.
#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "apps/cli.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/runtime.h"
#include "shell/program.h"

namespace {

using namespace qm::cli;

constexpr const char* kUsage =
    "usage: quantamirage [options]\n"
    "Runs the program in a window with sound.\n"
    "  --adapter vga|ega|cga|herc|none  adapter that detection finds (default vga)\n"
    "  --fullscreen         start full screen (F11 or Alt+Enter toggles)\n"
    "  --scale N            window of 640N x 480N pixels (default: the largest that fits)\n"
    "  --mute               no sound\n"
    "  --transcript FILE    text pages as drawn ('-' is standard output)\n"
    "  --help, --version    print and exit\n"
    "Keys: F11 or Alt+Enter full screen, F12 saves a screenshot\n"
    "(quantamirage-YYYYMMDD-HHMMSS.png in the current directory).\n";

struct Options {
  qm::DesktopOptions desktop;
  std::optional<std::string> transcript;
};

int parse_scale(const std::string& s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < 1 || v > 16) {
    throw UsageError{"--scale needs a whole number from 1 to 16, not \"" + s + "\""};
  }
  return v;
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
    } else if (arg == "--transcript") {
      o.transcript = a.value();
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
    transcript = std::make_unique<Output>(o.transcript);
  } catch (const UsageError& e) {
    std::cerr << "quantamirage: " << e.message << '\n' << kUsage;
    return kExitUsage;
  } catch (const Answered&) {
    return 0;
  }

  qm::RunResult r;
  {
    qm::DesktopBackend backend(o.desktop);
    qm::RunOptions options;
    options.transcript = transcript->stream();
    qm::Runtime rt(backend, options);
    r = rt.run(qm::QuantaMirage);
  }
  std::cout.flush();
  if (!transcript->finish()) {
    std::cerr << "quantamirage: error writing transcript " << transcript->name() << '\n';
    return kExitInternal;
  }
  return r.how == qm::RunResult::Ended ? r.exit_code : 0;
}

}  // namespace

int main(int argc, char** argv) {
  return guarded_main("quantamirage", [&] { return run(argc, argv); });
}
