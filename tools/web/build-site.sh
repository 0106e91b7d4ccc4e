#!/usr/bin/env bash
# Builds the browser version of the game into a static site.
#
#   tools/web/build-site.sh NATIVE_BUILD_DIR WEB_BUILD_DIR
#
# NATIVE_BUILD_DIR is a finished native build: its assets/ (level database,
# sprite sheets, themes, string tables, sounds) are what the page loads.
# WEB_BUILD_DIR receives the WebAssembly libraries (prefix/), the program's
# build (game/) and the site (site/): index.html, pelmora.js, pelmora.wasm,
# pelmora.data (the assets but the sprite sheets), pelmora-hd.data and
# pelmora-sd.data (the sheets of each density), each with its loader
# (NAME-data.js), the generator worker (pelmora-generator.js, .wasm), the
# editor's proof worker (pelmora-proof.js, .wasm), the
# service worker, the web app manifest and the icons; compressed copies
# beside them (see below).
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
# The sound effects as Ogg Vorbis, made from the same scores (the same
# samples; the music is sent so too): a tenth of the WAV files as sent. The
# themes name the .ogg files instead.
tool="$native/tools/assets/pelmora-assets"
for score in "$repo/art/sounds/"*.txt; do
  name="$(basename "$score" .txt)"
  "$tool" music "$stage/assets/generated/sounds/$name.ogg" "$score" \
    || { echo "web: the sound $name could not be made as Ogg Vorbis" >&2; exit 1; }
  rm -f "$stage/assets/generated/sounds/$name.wav"
done
sed -i -E 's|<string>sounds/([A-Za-z0-9_]+)\.wav</string>|<string>sounds/\1.ogg</string>|g' \
  "$stage/assets/generated/themes/"*.plist
if ls "$stage/assets/generated/sounds/"*.wav >/dev/null 2>&1 || grep -lq '\.wav<' "$stage/assets/generated/themes/"*.plist; then
  echo "web: a sound is still a WAV file or named as one" >&2
  exit 1
fi
# The fonts the language tables name, packed because a browser has no
# fontconfig, each cut down to the characters the game's texts use (the
# tables' and the program's own) plus the letters of its script (numbers and
# names are made at run time): the whole Japanese font is 6 MB, the Latin
# one 0.7 MB.
fonts=/usr/share/fonts
python3 "$here/text_characters.py" "$stage/assets" "$repo/src" > "$out/text-characters.txt"
subset() {
  local from="$1" to="$2" ranges="$3"
  pyftsubset "$from" --text-file="$out/text-characters.txt" --unicodes="$ranges" --layout-features='*' \
    --output-file="$stage/assets/generated/fonts/$to" >> "$out/logs/font-subset.log" 2>&1 \
    || { cat "$out/logs/font-subset.log" >&2; exit 1; }
}
: > "$out/logs/font-subset.log"
# Latin with its accents, the punctuation and the currency signs.
subset "$fonts/truetype/dejavu/DejaVuSans.ttf" DejaVuSans.ttf "U+0020-024F,U+02B0-036F,U+2000-206F,U+20A0-20CF"
# Thai with the Latin it is set beside.
subset "$fonts/truetype/tlwg/Loma.ttf" Loma.ttf "U+0020-007E,U+00A0-00FF,U+0E00-0E7F,U+2000-206F"
subset "$fonts/opentype/ipafont-gothic/ipag.ttf" ipag.ttf "U+0020-007E,U+3000-30FF"

rm -rf "$site"
mkdir -p "$site"
# The packages: what every device reads (pelmora), then per density (a
# device reads only the "hd" or only the "sd" sheets, and fetches only those)
# the sheets of no theme (pelmora-hd) and each theme's sheet on its own
# (pelmora-hd-theme_classic): the page fetches the theme the game shows
# with the program and another one when the game first wants it
# (BrowserPage::fetchFiles). The loaders start their downloads as soon as
# they run; none is kept in IndexedDB (the service worker keeps the files).
pack() {
  local name="$1" from="$2"
  python3 /usr/share/emscripten/tools/file_packager.py "$site/$name.data" --preload "$from@/assets" --no-node \
    --js-output="$site/$name-data.js" >> "$out/logs/pack.log" 2>&1 \
    || { cat "$out/logs/pack.log" >&2; exit 1; }
}
: > "$out/logs/pack.log"
{ read -r -a sheets; read -r -a start_sheets; } < <(python3 "$here/theme_sheets.py" "$stage/assets/generated")
[ ${#sheets[@]} -gt 0 ] && [ ${#start_sheets[@]} -gt 0 ] || { echo "web: the themes name no sprite sheets" >&2; exit 1; }
packages=(pelmora)
for density in hd sd; do
  [ -d "$stage/assets/generated/$density" ] || { echo "web: $native/assets holds no $density sheets" >&2; exit 1; }
  for sheet in "${sheets[@]}"; do
    mkdir -p "$stage/$density-$sheet/generated/$density"
    mv "$stage/assets/generated/$density/$sheet".* "$stage/$density-$sheet/generated/$density/"
    pack "pelmora-$density-$sheet" "$stage/$density-$sheet"
    packages+=("pelmora-$density-$sheet")
  done
  mkdir -p "$stage/$density/generated"
  mv "$stage/assets/generated/$density" "$stage/$density/generated/"
  pack "pelmora-$density" "$stage/$density"
  packages+=("pelmora-$density")
done
# Each piece of music on its own, fetched when it is first played (a page
# plays nothing before the first touch anyway).
late_files=()
music=()
for file in "$stage/assets/generated/music/"*.ogg; do
  name="$(basename "$file" .ogg)"
  mkdir -p "$stage/music-$name/generated/music"
  mv "$file" "$stage/music-$name/generated/music/"
  pack "pelmora-music-$name" "$stage/music-$name"
  music+=("pelmora-music-$name")
  late_files+=("\"music/$name.ogg\":\"pelmora-music-$name\"")
done
pack pelmora "$stage/assets"
cp "$out/game/pelmora.js" "$out/game/pelmora.wasm" "$out/game/pelmora-generator.js" "$out/game/pelmora-generator.wasm" \
  "$out/game/pelmora-proof.js" "$out/game/pelmora-proof.wasm" "$site/"
quoted() { local list; list="$(printf '"%s",' "$@")"; echo "[${list%,}]"; }
late_list="$(printf '%s,' "${late_files[@]}")"
sed -e "s|@SHEETS@|$(quoted "${sheets[@]}")|" -e "s|@START_SHEETS@|$(quoted "${start_sheets[@]}")|" \
  -e "s|@LATE_FILES@|{${late_list%,}}|" "$here/index.html" > "$site/index.html"
cp "$here/manifest.webmanifest" "$site/"
python3 "$here/make_icons.py" "$site" > "$out/logs/icons.log" 2>&1 \
  || { cat "$out/logs/icons.log" >&2; exit 1; }

# The service worker caches every file of this build under the build's own
# version (a hash of the files), so a new build is taken as a whole; of the
# density packages it keeps those of the density the page used.
files=(index.html pelmora.js pelmora.wasm pelmora-generator.js pelmora-generator.wasm pelmora-proof.js pelmora-proof.wasm
  manifest.webmanifest
  icon-192.png icon-512.png)
densities=()
for name in "${music[@]}"; do files+=("$name-data.js" "$name.data"); done
for name in "${packages[@]}"; do
  files+=("$name-data.js")
  if [ "$name" = pelmora ]; then files+=(pelmora.data); else densities+=("$name.data"); fi
done
version="$(cd "$site" && cat "${files[@]}" "${densities[@]}" | sha256sum | cut -c1-16)"
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|$(quoted "${files[@]}")|" -e "s|@DENSITY_FILES@|$(quoted "${densities[@]}")|" \
  "$here/sw.js" > "$site/sw.js"

# Compressed copies beside the files a browser fetches, sent by a host that
# offers them (tools/web/serve.py does) to a browser that accepts them; made
# side by side, brotli at its best being slow.
compressing=()
for f in "${files[@]}" "${densities[@]}" sw.js; do
  case "$f" in *.png) continue ;; esac
  { brotli -q 11 -w 24 -f -k "$site/$f" && gzip -9 -n -f -k "$site/$f"; } &
  compressing+=($!)
done
for job in "${compressing[@]}"; do
  wait "$job" || { echo "web: compressing the site failed" >&2; exit 1; }
done

# What a device downloads with the program (the default theme's sheets of
# its density) and what comes later (the music when it is first played, the
# other themes' sheets for the offline copy), each file as sent
# (brotli where there is a copy).
sent() {
  local total=0 f
  for f in "$@"; do
    if [ -f "$site/$f.br" ]; then f="$f.br"; fi
    total=$(( total + $(stat -c %s "$site/$f") ))
  done
  echo $(( total / 1024 ))
}
first() {
  local density="$1" sheet list=(index.html sw.js pelmora.js pelmora.wasm pelmora-data.js pelmora.data
    "pelmora-$1-data.js" "pelmora-$1.data" pelmora-generator.js pelmora-generator.wasm manifest.webmanifest icon-192.png)
  for sheet in "${start_sheets[@]}"; do list+=("pelmora-$density-$sheet-data.js" "pelmora-$density-$sheet.data"); done
  sent "${list[@]}"
}
later() {
  local density="$1" sheet name list=(icon-512.png)
  for name in "${music[@]}"; do list+=("$name-data.js" "$name.data"); done
  for sheet in "${sheets[@]}"; do
    case " ${start_sheets[*]} " in *" $sheet "*) ;; *) list+=("pelmora-$density-$sheet-data.js" "pelmora-$density-$sheet.data") ;; esac
  done
  sent "${list[@]}"
}
echo "web: site ready in $site (version $version), as sent with brotli: a high-density device's first load" \
  "$(first hd) KB (later $(later hd) KB), a low-density one's $(first sd) KB (later $(later sd) KB)"
