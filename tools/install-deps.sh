#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need, if any are missing.
# Usage: tools/install-deps.sh [build|test|deb]
set -euo pipefail

need=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev libpng-dev libgif-dev)
# The translations: gettext's tools check the catalogues, and the build lays
# the pages out with each language's hyphenation patterns.
need+=(gettext python3 python3-pyphen hyphen-de hyphen-fr hyphen-es)
# The Debian package and, for the tests, its validators.
if [ "${1:-build}" = deb ] || [ "${1:-build}" = test ]; then
  need+=(dpkg-dev debhelper)
fi
if [ "${1:-build}" = test ]; then
  need+=(xvfb xauth xdotool x11-utils xclip imagemagick python3 emscripten esbuild chromium)
  # The page texts' spelling and line-end splits.
  need+=(hunspell hunspell-en-us python3-pyphen hunspell-de-de hunspell-fr hunspell-es)
  need+=(lintian desktop-file-utils appstream mandoc)
  # Peak memory of the desktop program on endless input.
  need+=(time)
  # Node.js may come from elsewhere than Debian (its npm then comes with it).
  command -v npm >/dev/null 2>&1 || need+=(nodejs npm)
fi

missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing Debian packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "Please install as root: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 update
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y --no-install-recommends "${missing[@]}"
