#!/usr/bin/env bash
# Builds the browser version of the game into a static site.
#
#   tools/web/build-site.sh NATIVE_BUILD_DIR WEB_BUILD_DIR
#
# NATIVE_BUILD_DIR is a finished native build: its assets/ (level database,
# sprite sheets, themes, string tables, sounds) are what the page loads.
# WEB_BUILD_DIR receives the WebAssembly libraries (prefix/), the program's
# build (game/) and the site (site/): index.html, pelmora.js, pelmora.wasm,
# pelmora.data (the assets; compressed for sending, see below) and its loader, the web app
# manifest and the icons.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
native="$(cd "$1" && pwd)"
out="$(mkdir -p "$2" && cd "$2" && pwd)"
site="$out/site"
stage="$out/stage"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
jobs="$(nproc 2>/dev/null || echo 2)"

[ -f "$native/assets/level/levels.movegame.db" ] || { echo "web: $native holds no built assets; run ./run first" >&2; exit 1; }

"$here/build-libs.sh" "$out"

echo "web: building the game for WebAssembly"
emcmake cmake -S "$repo" -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPELMORA_TESTS=OFF -DPELMORA_BENCH=OFF -DPELMORA_FUZZ=OFF -DPELMORA_WEB_PREFIX="$out/prefix" > "$out/logs/game-configure.log" 2>&1 \
  || { tail -20 "$out/logs/game-configure.log" >&2; exit 1; }
cmake --build "$out/game" -j "$jobs" > "$out/logs/game-build.log" 2>&1 \
  || { grep -E 'error|FAILED' "$out/logs/game-build.log" | head -20 >&2; echo "web: the game did not build (log: $out/logs/game-build.log)" >&2; exit 1; }

echo "web: packing the assets"
rm -rf "$stage"
mkdir -p "$stage/assets/generated/fonts" "$stage/assets/shipped"
cp -r "$native/assets/." "$stage/assets/generated/"
cp -r "$repo/assets/." "$stage/assets/shipped/"
rm -f "$stage/assets/shipped/level/levels.txt"
# A sheet's prepared pixels (NAME.pixels) load faster than its PNG but are
# two to three times its size: the page reads the PNGs and downloads less.
find "$stage/assets/generated" -name '*.pixels' -delete
# The fonts the language tables name, packed because a browser has no
# fontconfig, each cut down to the characters the game's texts use plus the
# whole of its script (numbers and names are made at run time): the whole
# Japanese font is 6 MB, the Latin one 0.7 MB.
fonts=/usr/share/fonts
python3 "$here/text_characters.py" "$stage/assets" > "$out/text-characters.txt"
subset() {
  local from="$1" to="$2" ranges="$3"
  pyftsubset "$from" --text-file="$out/text-characters.txt" --unicodes="$ranges" --layout-features='*' \
    --output-file="$stage/assets/generated/fonts/$to" >> "$out/logs/font-subset.log" 2>&1 \
    || { cat "$out/logs/font-subset.log" >&2; exit 1; }
}
: > "$out/logs/font-subset.log"
# Latin with its accents and the punctuation and signs around it.
subset "$fonts/truetype/dejavu/DejaVuSans.ttf" DejaVuSans.ttf "U+0020-024F,U+02B0-036F,U+2000-206F,U+20A0-20CF,U+2100-21FF,U+2200-22FF,U+2460-24FF,U+25A0-27BF"
# Thai with the Latin it is set beside.
subset "$fonts/truetype/tlwg/Loma.ttf" Loma.ttf "U+0020-007E,U+00A0-00FF,U+0E00-0E7F,U+2000-206F"
subset "$fonts/opentype/ipafont-gothic/ipag.ttf" ipag.ttf "U+0020-007E,U+3000-30FF,U+FF00-FFEF"

rm -rf "$site"
mkdir -p "$site"
python3 /usr/share/emscripten/tools/file_packager.py "$site/pelmora.data" --preload "$stage/assets@/assets" \
  --use-preload-cache --js-output="$site/pelmora-data.js" > "$out/logs/pack.log" 2>&1 \
  || { cat "$out/logs/pack.log" >&2; exit 1; }
cp "$out/game/pelmora.js" "$out/game/pelmora.wasm" "$site/"
cp "$here/index.html" "$here/manifest.webmanifest" "$site/"
python3 "$here/make_icons.py" "$site" > "$out/logs/icons.log" 2>&1 \
  || { cat "$out/logs/icons.log" >&2; exit 1; }

# The service worker caches every file of this build under the build's own
# version (a hash of the files), so a new build is taken as a whole.
files=(index.html pelmora.js pelmora.wasm pelmora-data.js pelmora.data manifest.webmanifest icon-192.png icon-512.png)
version="$(cd "$site" && cat "${files[@]}" | sha256sum | cut -c1-16)"
list="$(printf '"%s",' "${files[@]}")"
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|[${list%,}]|" "$here/sw.js" > "$site/sw.js"

# Compressed copies beside the big files, sent by a host that offers them
# (tools/web/serve.py does) to a browser that accepts them.
for f in pelmora.js pelmora.wasm pelmora-data.js pelmora.data; do
  brotli -q 11 -f -k "$site/$f"
  gzip -9 -n -f -k "$site/$f"
done

plain=$(cd "$site" && du -cb "${files[@]}" sw.js | tail -1 | cut -f1)
packed=$(cd "$site" && du -cb pelmora.js.br pelmora.wasm.br pelmora-data.js.br pelmora.data.br index.html sw.js \
  manifest.webmanifest icon-192.png icon-512.png | tail -1 | cut -f1)
echo "web: site ready in $site (version $version: $(( plain / 1024 )) KB, $(( packed / 1024 )) KB as sent with brotli)"
