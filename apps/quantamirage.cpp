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

#include "platform/desktop/desktop_backend.h"
#include "platform/runtime.h"
#include "shell/quantamirage.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitInternal = 4;
constexpr const char* kVersion = "1.0.0";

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

struct UsageError {
  std::string message;
};

struct Answered {};

struct Options {
  qm::DesktopOptions desktop;
  std::optional<std::string> transcript;
};

qm::Adapter parse_adapter(const std::string& s) {
  if (s == "vga") return qm::Adapter::VGA;
  if (s == "ega") return qm::Adapter::EGA;
  if (s == "cga") return qm::Adapter::CGA;
  if (s == "herc") return qm::Adapter::Herc;
  if (s == "none") return qm::Adapter::None;
  throw UsageError{"unknown adapter \"" + s + "\" (vga, ega, cga, herc or none)"};
}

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
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::optional<std::string> value;
    if (arg.rfind("--", 0) == 0) {
      if (const auto eq = arg.find('='); eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg.resize(eq);
      }
    }
    auto need = [&]() -> std::string {
      if (value) return *value;
      if (i + 1 >= argc) throw UsageError{arg + " needs a value"};
      return argv[++i];
    };
    auto flag = [&] {
      if (value) throw UsageError{arg + " takes no value"};
    };
    if (arg == "--help") {
      std::cout << kUsage;
      throw Answered{};
    } else if (arg == "--version") {
      std::cout << "quantamirage " << kVersion << '\n';
      throw Answered{};
    } else if (arg == "--adapter") {
      o.desktop.adapter = parse_adapter(need());
    } else if (arg == "--fullscreen") {
      flag();
      o.desktop.fullscreen = true;
    } else if (arg == "--scale") {
      o.desktop.scale = parse_scale(need());
    } else if (arg == "--mute") {
      flag();
      o.desktop.mute = true;
    } else if (arg == "--transcript") {
      o.transcript = need();
    } else if (arg.rfind("-", 0) == 0) {
      throw UsageError{"unknown option " + arg};
    } else {
      throw UsageError{"unexpected argument \"" + arg + "\""};
    }
  }
  return o;
}

int run(int argc, char** argv) {
  Options o;
  std::unique_ptr<std::ofstream> transcript_file;
  std::ostream* transcript = nullptr;
  try {
    o = parse_args(argc, argv);
    if (o.transcript && *o.transcript == "-") {
      transcript = &std::cout;
    } else if (o.transcript) {
      transcript_file = std::make_unique<std::ofstream>(*o.transcript, std::ios::binary | std::ios::trunc);
      if (!*transcript_file) throw UsageError{"cannot write " + *o.transcript + ": " + std::strerror(errno)};
      transcript = transcript_file.get();
    }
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
    options.transcript = transcript;
    qm::Runtime rt(backend, options);
    r = rt.run(qm::QuantaMirage);
  }
  std::cout.flush();
  if (transcript_file) {
    transcript_file->close();
    if (transcript_file->fail()) {
      std::cerr << "quantamirage: error writing transcript " << *o.transcript << '\n';
      return kExitInternal;
    }
  }
  return r.how == qm::RunResult::Ended ? r.exit_code : 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "quantamirage: internal error: " << e.what() << '\n';
  } catch (...) {
    std::cout.flush();
    std::cerr << "quantamirage: internal error: unknown exception\n";
  }
  return kExitInternal;
}
