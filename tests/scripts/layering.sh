#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program is written against platform/'s public headers only, and its
# folders depend one way: each program library is compiled with an include
# path that holds only the folders it may use (see qm_program_library in the
# top-level CMakeLists.txt), and no_process_calls.h poisons exit, printf,
# rand, the streams, the wall clock, getenv, system and file streams. The
# probes below prove both with the build's own compile commands. No mutable
# namespace-scope object in the program's libraries.
set -u
cd "${QM_SOURCE_DIR:?}"
status=0
program=(common doubleslit beamsplitter game photons shell)

# The poisoning header is what stops these calls at compile time; the grep
# names the line for a reader.
bad_calls=$(grep -rnE '(^|[^A-Za-z_:.>])(std::)?(exit|_Exit|abort|printf|puts|rand|srand)\s*\(|std::(cout|cerr)' \
  "${program[@]}" --include='*.h' --include='*.cpp' | grep -v '^common/no_process_calls.h:' || true)
if [ -n "$bad_calls" ]; then
  echo "program code calls exit/printf/rand or writes to the streams directly:"
  echo "$bad_calls"
  status=1
fi

# Probes: small sources compiled exactly as a file of a program library is
# (its include path and the force-included no_process_calls.h, from the
# build's compile_commands.json). A wrong include or a forbidden call must
# not compile; the last one, which uses what program code may, must.
commands="${QM_BUILD_DIR:?}/compile_commands.json"
probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
probe() {  # probe FOLDER SOURCE: status 0 when SOURCE compiles as FOLDER's code
  printf '%b' "$2" >"$probe_dir/probe.cpp"
  python3 tests/scripts/lib/probe.py "$commands" "$1" "$probe_dir/probe.cpp"
}
must_fail() {  # must_fail FOLDER WHAT SOURCE
  local rc=0
  probe "$1" "$3" 2>/dev/null || rc=$?
  if [ "$rc" -eq 0 ]; then
    echo "$1/ code compiles with $2"
    status=1
  elif [ "$rc" -eq 125 ]; then
    status=1
  fi
}
if [ ! -f "$commands" ]; then
  echo "no $commands: the probes need the build's compile commands"
  status=1
else
  # The headers the include probes name must exist, or they prove nothing.
  for header in game/photon_fight.h doubleslit/apparatus.h shell/session.h platform/raster.h \
                platform/headless/headless_backend.h; do
    [ -f "$header" ] || { echo "the probe header $header is gone: name another"; status=1; }
  done
  must_fail common 'an include of doubleslit/' '#include "doubleslit/apparatus.h"\n'
  must_fail doubleslit 'an include of game/' '#include "game/photon_fight.h"\n'
  must_fail game 'an include of shell/' '#include "shell/session.h"\n'
  must_fail doubleslit 'an include of a platform internal' '#include "platform/raster.h"\n'
  must_fail shell 'an include of a back end' '#include "platform/headless/headless_backend.h"\n'
  must_fail shell 'an include of <SDL.h>' '#include <SDL.h>\n'
  must_fail shell 'an include of <SDL2/SDL.h>' '#include <SDL2/SDL.h>\n'
  headers='#include <chrono>\n#include <cstdio>\n#include <cstdlib>\n#include <ctime>\n#include <fstream>\n#include <string>\n'
  for call in 'std::exit(1)' 'exit(1)' 'std::abort()' 'std::printf("x")' 'std::puts("x")' 'std::rand()' \
              'std::srand(1)' 'std::chrono::steady_clock::now()' 'std::chrono::system_clock::now()' \
              'std::chrono::high_resolution_clock::now()' 'std::time(nullptr)' 'time(nullptr)' 'std::clock()' \
              'std::getenv("HOME")' 'std::system("true")' 'std::ofstream("x") << 1' 'std::ifstream in("x")' \
              'std::fstream io("x")' 'std::fopen("x", "w")' 'std::tmpfile()'; do
    must_fail common "$call" "${headers}void f() { ${call}; }\n"
  done
  must_fail common 'the standard streams' '#include <iostream>\nvoid f() { std::cout << 1; }\n'
  allowed='#include "doubleslit/apparatus.h"\n#include "game/photon_fight.h"\n#include "common/screen.h"\n'
  allowed+='#include "platform/graph.h"\n#include "platform/crt.h"\n'
  allowed+='#include <algorithm>\n#include <array>\n#include <chrono>\n#include <cmath>\n#include <cstdint>\n'
  allowed+='#include <cstdio>\n#include <cstdlib>\n#include <functional>\n#include <map>\n#include <numbers>\n'
  allowed+='#include <optional>\n#include <span>\n#include <sstream>\n#include <string>\n#include <string_view>\n'
  allowed+='#include <vector>\n'
  allowed+='int f() { std::chrono::milliseconds ms{10}; return static_cast<int>(ms.count()) + qm::Round(0.5); }\n'
  if ! probe shell "$allowed" 2>"$probe_dir/errors"; then
    cat "$probe_dir/errors"
    echo "shell/ code does not compile with the headers and calls program code may use"
    status=1
  fi
fi

# Every program library is built with the poisoning header.
for folder in "${program[@]}"; do
  if ! grep -q 'qm_program_library(' "$folder/CMakeLists.txt" 2>/dev/null; then
    echo "$folder/ is not built as a program library (qm_program_library in $folder/CMakeLists.txt)"
    status=1
  fi
done

# No mutable namespace-scope object in the program's libraries: nothing in a
# writable data section but what the compiler and the sanitizers add (their
# names begin with DW.ref. or with two underscores).
if [ -n "${QM_BUILD_DIR:-}" ] && command -v objdump >/dev/null; then
  for folder in "${program[@]}"; do
    lib="$QM_BUILD_DIR/$folder/libqm_$folder.a"
    [ -f "$lib" ] || continue
    mutable=$(objdump -t "$lib" | grep -E ' O \.(data|bss|tdata|tbss)' | grep -v '\.data\.rel\.ro' |
      grep -vE '[[:space:]](\.hidden )?(DW\.ref\.|__)[^[:space:]]*$' || true)
    if [ -n "$mutable" ]; then
      echo "mutable namespace-scope objects in $folder/:"
      c++filt <<<"$mutable"
      status=1
    fi
  done
fi

sdl_outside=$(grep -rlE '#include\s*[<"]SDL' platform apps --include='*.h' --include='*.cpp' | grep -v '^platform/desktop/' | grep -v '^apps/quantamirage.cpp$' || true)
if [ -n "$sdl_outside" ]; then
  echo "SDL is included outside the desktop back end:"
  echo "$sdl_outside"
  status=1
fi

emscripten_outside=$(grep -rlE '#include\s*[<"]emscripten' platform apps "${program[@]}" --include='*.h' --include='*.cpp' | grep -vE '^platform/web/[^/]*\.cpp$' || true)
if [ -n "$emscripten_outside" ]; then
  echo "emscripten is included outside the web back end's sources:"
  echo "$emscripten_outside"
  status=1
fi

sdl_headers=$(grep -lE '#include\s*[<"]SDL' platform/desktop/*.h 2>/dev/null || true)
if [ -n "$sdl_headers" ]; then
  echo "desktop back-end headers must not expose SDL:"
  echo "$sdl_headers"
  status=1
fi

# The program's content is the program's: platform/ includes none of its
# folders and holds no key script of its menus (its chapters and help lines
# come from shell/ through the front ends).
program_in_platform=$(grep -rnE '#include\s*"(common|doubleslit|beamsplitter|game|shell)/|\{enter\}\{enter\}' platform \
  --include='*.h' --include='*.cpp' || true)
if [ -n "$program_in_platform" ]; then
  echo "platform/ knows the program's folders or menu keys:"
  echo "$program_in_platform"
  status=1
fi

exit $status
