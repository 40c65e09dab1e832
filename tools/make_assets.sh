#!/bin/sh
# Regenerate the generated content files and check all content.
#
#   tools/make_assets.sh         sounds, music, tutorial PNGs, the icon PNG, font copy, then checks
#   tools/make_assets.sh --all   also rewrites the SVG sources and catalogue.json from
#                                the Python sources in tools/assets/ (overwrites edits
#                                made to those files by hand or in Inkscape)
#
# Needs: python3, sox (with Ogg Vorbis), espeak-ng, bc, rsvg-convert (librsvg2-bin).
# Output is deterministic: a rerun on the same machine writes identical files.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
A="$ROOT/assets"
T="$ROOT/tools/assets"
export PYTHONDONTWRITEBYTECODE=1

for tool in python3 sox espeak-ng bc rsvg-convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "make_assets: '$tool' is missing (see tools/packages.txt)" >&2; exit 1; }
done
sox --help-format ogg 2>/dev/null | grep -q "Writes" || { echo "make_assets: this sox cannot write Ogg Vorbis" >&2; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT INT TERM

if [ "${1:-}" = "--all" ]; then
  echo "== SVG sources"
  python3 "$T/levels.py" "$A"
  python3 "$T/album.py" "$A"
  python3 "$T/pens.py" "$A"
  python3 "$T/ui.py" "$A"
fi

echo "== sounds"
rm -rf "$A/audio/sfx" "$A/audio/praise"
sh "$T/make_sounds.sh" "$A" "$TMP/snd"

echo "== music"
mkdir -p "$A/audio/music"
python3 "$T/make_music.py" "$TMP/music"
for m in music_home music_play; do
  sox -R -V1 "$TMP/music/$m.wav" -C 3 "$A/audio/music/$m.ogg" gain -n -1
done

echo "== tutorial frames"
for f in "$A"/ui/tutorial/paint_*.svg; do
  rsvg-convert -w 256 -h 256 "$f" -o "${f%.svg}.png"
done

echo "== application icon"
rsvg-convert -w 256 -h 256 "$ROOT/packaging/colorgame.svg" -o "$ROOT/packaging/colorgame.png"

echo "== font"
mkdir -p "$A/fonts"
if [ -f /usr/share/fonts/truetype/wqy/wqy-microhei.ttc ]; then
  cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$A/fonts/wqy-microhei.ttc"
fi

if [ "${1:-}" = "--all" ]; then
  echo "== catalogue"
  python3 "$T/make_catalogue.py" "$A"
fi

echo "== checks"
python3 "$T/check_levels.py" "$A"
python3 "$T/make_catalogue.py" "$A" --check
size=$(du -sk "$A/audio" | cut -f1)
echo "audio folder: ${size} KiB"
[ "$size" -le 3072 ] || { echo "make_assets: audio folder is over 3 MiB" >&2; exit 1; }
