#!/usr/bin/env bash
# The program is written against platform/ only: no back-end or SDL headers,
# no runtime internals, and no exit, printf or rand outside the back ends.
set -u
cd "${QM_SOURCE_DIR:?}"
status=0
program=(common shell doubleslit beamsplitter game)

bad_includes=$(grep -rnE '#include\s*[<"](SDL|platform/(headless|desktop|web|png|pacer|runtime|raster|text_render|backend|trace|cost_model))' \
  "${program[@]}" --include='*.h' --include='*.cpp' || true)
if [ -n "$bad_includes" ]; then
  echo "program code includes a back-end or platform-internal header:"
  echo "$bad_includes"
  status=1
fi

bad_calls=$(grep -rnE '(^|[^A-Za-z_:.>])(std::)?(exit|_Exit|abort|printf|puts|rand|srand)\s*\(|std::(cout|cerr)' \
  "${program[@]}" --include='*.h' --include='*.cpp' || true)
if [ -n "$bad_calls" ]; then
  echo "program code calls exit/printf/rand or writes to the streams directly:"
  echo "$bad_calls"
  status=1
fi

sdl_outside=$(grep -rlE '#include\s*[<"]SDL' platform apps --include='*.h' --include='*.cpp' | grep -v '^platform/desktop/' | grep -v '^apps/quantamirage.cpp$' || true)
if [ -n "$sdl_outside" ]; then
  echo "SDL is included outside the desktop back end:"
  echo "$sdl_outside"
  status=1
fi

emscripten_outside=$(grep -rlE '#include\s*[<"]emscripten' platform apps common shell doubleslit beamsplitter game --include='*.h' --include='*.cpp' | grep -vE '^platform/web/[^/]*\.cpp$' || true)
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
