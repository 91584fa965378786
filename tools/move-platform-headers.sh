#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Moves platform/'s public headers, the ones program code includes, into
# platform/include/platform/: the only part of platform/ on the program
# libraries' include path. Include strings stay as they are
# ("platform/graph.h"). Run it again after program code has come to include
# another platform header; it stops if that header is a back end's or an
# internal one.
set -euo pipefail
cd "$(dirname "$0")/.."
public=platform/include/platform
# The program's folders: those built as program libraries.
mapfile -t program < <(grep -l 'qm_program_library(' */CMakeLists.txt | xargs -n1 dirname | grep -v '^platform$')
# What program code may never see.
internal='^(headless|desktop|web|moments|output|png|gif|fonts)/|^(backend|controls|pacer|runtime|raster|text_render|trace|cost_model)\.h$'

status=0
mkdir -p "$public"
while read -r header; do
  if grep -qE "$internal" <<<"$header"; then
    echo "program code includes platform/$header, which is not a public header:" >&2
    grep -rnF "\"platform/$header\"" "${program[@]}" >&2
    status=1
  elif [ -f "platform/$header" ]; then
    git mv "platform/$header" "$public/$header"
    echo "moved platform/$header to $public/$header"
  elif [ ! -f "$public/$header" ]; then
    echo "program code includes platform/$header, which does not exist" >&2
    status=1
  fi
done < <(grep -rhoE '#include\s*"platform/[^"]+"' "${program[@]}" --include='*.h' --include='*.cpp' |
         sed -E 's/.*"platform\/([^"]+)"/\1/' | sort -u)
exit $status
