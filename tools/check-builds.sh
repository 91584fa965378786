#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the whole tree (programs, tests, benchmarks) with warnings as errors
# in every CMake build type and with Debian's packaging flags, with GCC and
# with clang, each in its own folder under OUT; prints one line per build.
# Usage: tools/check-builds.sh [OUT] [JOBS]
set -uo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$src/build-check}
jobs=${2:-4}
mkdir -p "$out"

# Debian's flags as dpkg-buildflags gives them with every hardening feature,
# with the two that Debian 12's dpkg does not add yet (later ones do).
deb() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
deb_cxxflags() {
  local flags
  flags="$(deb CPPFLAGS) $(deb CXXFLAGS)"
  for f in -fstack-clash-protection -fcf-protection; do
    [[ " $flags " == *" $f "* ]] || flags+=" $f"
  done
  echo "$flags"
}

status=0
for compiler in gcc clang; do
  case $compiler in
    gcc) cc=gcc cxx=g++ ;;
    clang) cc=clang cxx=clang++ ;;
  esac
  command -v "$cxx" >/dev/null || { echo "$compiler: not installed"; status=1; continue; }
  for type in Debug Release RelWithDebInfo MinSizeRel debian; do
    dir=$out/$compiler-$type
    rm -rf "$dir"
    if [ "$type" = debian ]; then
      flags=(-DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=$(deb_cxxflags)"
             "-DCMAKE_EXE_LINKER_FLAGS=$(deb LDFLAGS)")
    else
      flags=(-DCMAKE_BUILD_TYPE=$type)
    fi
    start=$(date +%s)
    if CC=$cc CXX=$cxx cmake -S "$src" -B "$dir" -DQM_WERROR=ON "${flags[@]}" >"$dir.log" 2>&1 &&
       cmake --build "$dir" -j"$jobs" >>"$dir.log" 2>&1; then
      warnings=$(grep -c 'warning:' "$dir.log")
      echo "$compiler $type: built in $(( $(date +%s) - start )) s, $warnings warnings"
    else
      echo "$compiler $type: FAILED (see $dir.log)"
      status=1
    fi
  done
done
exit $status
