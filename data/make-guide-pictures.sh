#!/usr/bin/env bash
# Paints the pictures of the teacher's guide (data/guide/images/) from the console's real windows,
# offscreen, with the shipped settings file and media: run it again when a window changes.
# ruvo-guide-pictures is built here in build-media/, as the media maker is.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${RUVO_MEDIA_BUILD_DIR:-$root/build-media}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DRUVO_BUILD_TESTS=OFF -DRUVO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target ruvo-guide-pictures -j2

rm -rf "$here/guide/images"
# A screen as large as a school's, so that the windows take their own sizes.
screen=$(mktemp)
trap 'rm -f "$screen"' EXIT
echo '{"screens": [{"name": "guide", "x": 0, "y": 0, "width": 1600, "height": 1000,
  "logicalDpiX": 96, "logicalDpiY": 96}]}' >"$screen"
# The windows in the fonts and the style the pictures were first made with, whatever the desktop.
QT_QPA_PLATFORM="offscreen:configfile=$screen" QT_STYLE_OVERRIDE=Fusion LANG=fr_FR.UTF-8 \
    "$build/tools/ruvo-guide-pictures" "$here" "$here/guide/images"
echo "guide pictures: $(ls "$here/guide/images" | wc -l) in $here/guide/images"
