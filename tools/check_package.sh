#!/usr/bin/env bash
# Makes the Debian package from an existing build (${BUILD_DIR:-build}) and checks it as a
# machine that never saw the source tree would meet it: runtime-library dependencies only,
# valid desktop metadata, and the unpacked program playing a level from a folder outside the
# source tree, with nothing but the package's own files to find.
set -euo pipefail
cd "$(dirname "$0")/.."
SRC="$(pwd)"
BUILD="$(realpath "${BUILD_DIR:-build}")"
OUT="$BUILD/package"
rm -rf "$OUT"
( cd "$BUILD" && cpack -G DEB -B "$OUT" >/dev/null )
deb=$(ls "$OUT"/colorgame_*.deb)
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
if grep -q -- '-dev\b' <<<"$depends"; then
  echo "check_package: the package depends on a -dev package" >&2; exit 1
fi
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libcairo2 librsvg2-2 libsqlite3-0 libturbojpeg0; do
  grep -q "\b$lib\b" <<<"$depends" || { echo "check_package: no dependency on $lib" >&2; exit 1; }
done

root=$(realpath "$(mktemp -d)")
dpkg-deb -x "$deb" "$root/pkg"
bin="$root/pkg/usr/bin/colorgame"
for f in usr/share/colorgame/catalogue.json usr/share/colorgame/fonts/wqy-microhei.ttc \
         usr/share/icons/hicolor/256x256/apps/colorgame.png \
         usr/share/icons/hicolor/scalable/apps/colorgame.svg; do
  [ -f "$root/pkg/$f" ] || { echo "check_package: $f is not in the package" >&2; exit 1; }
done
if grep -qF "$SRC/assets" "$bin"; then
  echo "check_package: the program has the source tree's asset path compiled in" >&2; exit 1
fi
# Both validators come with tools/packages.txt; a machine without them says so.
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root"/pkg/usr/share/metainfo/*.metainfo.xml
else
  echo "check_package: appstreamcli is not installed, the metainfo is not validated"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root"/pkg/usr/share/applications/*.desktop
else
  echo "check_package: desktop-file-validate is not installed, the desktop entry is not validated"
fi

# A home of its own, so no earlier data or settings of this machine take part.
mkdir "$root/play"
( cd "$root/play" && env -u XDG_DATA_HOME HOME="$root/play" "$bin" --version &&
  env -u XDG_DATA_HOME HOME="$root/play" "$bin" --headless --autoplay 1 --out out \
    --data-dir data --seed 1 )
grep -qx "assets: $root/pkg/usr/share/colorgame" "$root/play/data/colorgame.log" || {
  echo "check_package: the unpacked program did not read the package's assets:" >&2
  head -5 "$root/play/data/colorgame.log" >&2; exit 1
}
ls "$root"/play/out/level01_complete.png >/dev/null
rm -rf "$root"
echo "package: the unpacked program played a level from $root/play"
