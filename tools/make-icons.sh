#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the icon set from its source SVG (Debian's librsvg2-bin), for the
# hicolor theme and the web page; the PNGs are kept beside the SVG.
set -euo pipefail
dir=$(cd "$(dirname "$0")/../packaging/icons" && pwd)
for size in 16 22 24 32 48 64 128 192 256 512; do
  rsvg-convert -w "$size" -h "$size" "$dir/quantamirage.svg" -o "$dir/quantamirage-$size.png"
done
