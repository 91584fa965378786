#!/usr/bin/env bash
# The program is written against platform/ only, and its folders depend one
# way: every include between folders must be an edge of the table below. No
# back-end or SDL headers, no runtime internals; exit, printf, rand and the
# standard streams are poisoned in program code; no mutable namespace-scope
# object in the program's libraries.
set -u
cd "${QM_SOURCE_DIR:?}"
status=0
program=(common doubleslit beamsplitter game photons shell)

# Folder -> the folders it may include (platform/ means its public headers).
declare -A allowed=(
  [common]="platform"
  [doubleslit]="common platform"
  [beamsplitter]="common platform"
  [game]="beamsplitter common platform"
  [photons]="beamsplitter common platform"
  [shell]="doubleslit beamsplitter game photons common platform"
)

for folder in "${program[@]}"; do
  while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    target=$(sed -E 's/.*#include\s*"([a-z_]+)\/.*/\1/' <<<"$hit")
    [ "$target" = "$folder" ] && continue
    if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
      echo "$folder/ may not include $target/: $hit"
      status=1
    fi
  done < <(grep -rnE '#include\s*"[a-z_]+/' "$folder" --include='*.h' --include='*.cpp' || true)
done

# The table itself has no cycle: walking its edges from any folder never
# comes back to it.
reaches() {  # reaches FROM TO [SEEN]: TO is reachable from FROM
  local from=$1 to=$2 seen=${3:-} next
  for next in ${allowed[$from]:-}; do
    [ "$next" = "$to" ] && return 0
    [[ " $seen " == *" $next "* ]] && continue
    reaches "$next" "$to" "$seen $next" && return 0
  done
  return 1
}
for folder in "${program[@]}"; do
  if reaches "$folder" "$folder"; then
    echo "the table of allowed edges has a cycle through $folder/"
    status=1
  fi
done

bad_includes=$(grep -rnE '#include\s*[<"](SDL|platform/(headless|desktop|web|png|pacer|runtime|raster|text_render|backend|trace|cost_model))' \
  "${program[@]}" --include='*.h' --include='*.cpp' || true)
if [ -n "$bad_includes" ]; then
  echo "program code includes a back-end or platform-internal header:"
  echo "$bad_includes"
  status=1
fi

# The poisoning header is what stops these calls at compile time; the grep
# names the line for a reader.
bad_calls=$(grep -rnE '(^|[^A-Za-z_:.>])(std::)?(exit|_Exit|abort|printf|puts|rand|srand)\s*\(|std::(cout|cerr)' \
  "${program[@]}" --include='*.h' --include='*.cpp' | grep -v '^common/no_process_calls.h:' || true)
if [ -n "$bad_calls" ]; then
  echo "program code calls exit/printf/rand or writes to the streams directly:"
  echo "$bad_calls"
  status=1
fi

cxx=${CXX:-c++}
compiles() {  # compiles SOURCE: the source compiles with the poisoning header
  printf '%b' "$1" | "$cxx" -std=c++20 -fsyntax-only -include common/no_process_calls.h -x c++ - 2>/dev/null
}
if command -v "$cxx" >/dev/null; then
  headers='#include <cstdio>\n#include <cstdlib>\n#include <string>\n#include <vector>\n#include <cmath>\n'
  if ! compiles "${headers}int f() { return 1; }\n"; then
    echo "common/no_process_calls.h breaks ordinary standard headers"
    status=1
  fi
  for call in 'std::exit(1)' 'exit(1)' 'std::abort()' 'std::printf("x")' 'std::puts("x")' 'std::rand()' \
              'std::srand(1)'; do
    if compiles "${headers}void f() { ${call}; }\n"; then
      echo "common/no_process_calls.h does not stop: $call"
      status=1
    fi
  done
  if compiles '#include <iostream>\nvoid f() { std::cout << 1; }\n'; then
    echo "common/no_process_calls.h does not stop the standard streams"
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

exit $status
