#!/usr/bin/env bash
# Makes data/media anew from data/Ruvo Manager.ini, and the program's icon:
#   media/image/  one picture per card, the category pictures, the generic "categorie.bmp" and
#                 "categorie-fond.bmp" (a category picture without its name, for the categories
#                 that have none of their own),
#                 painted by ruvo-media-maker (built here in build-media/);
#   media/son/    one spoken French sound per card, the category sounds, "entre dans categorie",
#                 "sort de categorie" (espeak-ng, then sox to a small mono WAV) and the beep;
#   icons/        the icon, as SVG and as PNG pictures of the usual sizes, drawn by
#                 ruvo-media-maker into an icon theme's folders.
# Installs espeak-ng and sox when they are missing. The output is repeatable: running the script
# again on the same settings file gives the same files.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
settings="$here/Ruvo Manager.ini"
media="$here/media"
build=${RUVO_MEDIA_BUILD_DIR:-$root/build-media}

"$root/scripts/install-deps.sh" espeak-ng sox

cmake -S "$root" -B "$build" -DRUVO_BUILD_TESTS=OFF -DRUVO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target ruvo-media-maker -j2
maker="$build/tools/ruvo-media-maker"

rm -rf "$media/image" "$media/son"
mkdir -p "$media/image" "$media/son"

# The painter writes run-length encoded bitmaps and checks that each one reads back as painted.
"$maker" pictures "$settings" "$media"

rm -rf "$here/icons"
"$maker" icon "$here/icons"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Speech: 16 kHz, 8-bit mono, silence trimmed at both ends, peak at -1 dB. sox -R keeps the
# dither noise the same from one run to the next.
"$maker" speech "$settings" >"$tmp/speech.tsv"
count=0
while IFS=$'\t' read -r file text; do
    espeak-ng -v fr -s 150 -b 1 -w "$tmp/voice.wav" -- "$text"
    sox -R "$tmp/voice.wav" -r 16000 -c 1 -b 8 -e unsigned-integer "$media/son/$file.wav" \
        silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse norm -1
    count=$((count + 1))
done <"$tmp/speech.tsv"

# The beep of a click in the scanning mode: a short 880 Hz tone with soft edges.
sox -R -n -r 16000 -c 1 -b 8 -e unsigned-integer "$media/son/bip.wav" \
    synth 0.15 sine 880 fade q 0.01 0.15 0.03 vol 0.7
count=$((count + 1))

echo "$count sounds, $(du -sk "$media/son" | cut -f1) KB in $media/son"
echo "media folder: $(du -sk "$media" | cut -f1) KB"
