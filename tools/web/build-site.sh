#!/usr/bin/env bash
# Builds the browser version of the game into a static site.
#
#   tools/web/build-site.sh NATIVE_BUILD_DIR WEB_BUILD_DIR
#
# NATIVE_BUILD_DIR is a finished native build: its assets/ (level database,
# sprite sheets, themes, string tables, sounds) are what the page loads.
# WEB_BUILD_DIR receives the WebAssembly libraries (prefix/), the program's
# build (game/) and the site (site/): index.html, pelmora.js, pelmora.wasm,
# pelmora.data (the assets, LZ4-compressed) and its loader, the web app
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
# The fonts the language tables name, packed because a browser has no
# fontconfig. The Japanese font is cut down to the characters the game's
# texts use, kana and ASCII: the whole font is 6 MB.
fonts=/usr/share/fonts
cp "$fonts/truetype/dejavu/DejaVuSans.ttf" "$fonts/truetype/tlwg/Loma.ttf" \
  "$stage/assets/generated/fonts/"
python3 "$here/text_characters.py" "$stage/assets" > "$out/japanese-text.txt"
pyftsubset "$fonts/opentype/ipafont-gothic/ipag.ttf" --text-file="$out/japanese-text.txt" \
  --unicodes="U+0020-007E,U+3000-30FF,U+FF00-FFEF" --layout-features='*' \
  --output-file="$stage/assets/generated/fonts/ipag.ttf" > "$out/logs/font-subset.log" 2>&1 \
  || { cat "$out/logs/font-subset.log" >&2; exit 1; }

rm -rf "$site"
mkdir -p "$site"
python3 /usr/share/emscripten/tools/file_packager.py "$site/pelmora.data" --preload "$stage/assets@/assets" \
  --lz4 --use-preload-cache --js-output="$site/pelmora-data.js" > "$out/logs/pack.log" 2>&1 \
  || { cat "$out/logs/pack.log" >&2; exit 1; }
cp "$out/game/pelmora.js" "$out/game/pelmora.wasm" "$site/"
cp "$here/index.html" "$here/manifest.webmanifest" "$site/"
python3 "$here/make_icons.py" "$site" > "$out/logs/icons.log" 2>&1 \
  || { cat "$out/logs/icons.log" >&2; exit 1; }

total=$(du -cb "$site"/* | tail -1 | cut -f1)
echo "web: site ready in $site ($(( total / 1024 )) KB)"
