#!/usr/bin/env bash
# Builds the libraries the game links for WebAssembly, from Debian's source
# packages at the versions pinned in packages.txt, into <out>/prefix.
#
#   tools/web/build-libs.sh OUT_DIR
#
# Sources come through apt-get source with a source list kept inside OUT_DIR,
# so the machine's own package configuration is never changed; apt checks
# every file against the signed Debian archive. Each library is built once:
# a stamp file per package records the version it was built from.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
out="$(mkdir -p "$1" && cd "$1" && pwd)"
prefix="$out/prefix"
src="$out/src"
obj="$out/obj"
logs="$out/logs"
apt_dir="$out/apt"
mkdir -p "$prefix/lib" "$prefix/include" "$src" "$obj" "$logs" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"

# Debian's emscripten runs its JavaScript optimiser with the system's Node.js;
# its modules (acorn) live in Debian's own Node.js module folder.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
jobs="$(nproc 2>/dev/null || echo 2)"

cat > "$apt_dir/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
EOF
apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root"
)

say() { echo "web: $*"; }

# version_of SOURCE: the pinned version from packages.txt.
version_of() {
  awk -F= -v name="$1" '$1 == name { print $2 }' "$here/packages.txt"
}

# source_dir SOURCE: unpacks the pinned source package (once) and prints its folder.
source_dir() {
  local name="$1" version upstream dir
  version="$(version_of "$name")"
  [ -n "$version" ] || { echo "web: $name is not pinned in packages.txt" >&2; exit 1; }
  upstream="${version#*:}"
  upstream="${upstream%-*}"
  dir="$src/$name-$upstream"
  if [ ! -d "$dir" ]; then
    if [ ! -s "$apt_dir/lists/updated" ]; then
      apt-get "${apt_opts[@]}" update -qq > "$logs/apt-update.log" 2>&1 \
        || { echo "web: apt-get update failed (see $logs/apt-update.log)" >&2; exit 1; }
      date > "$apt_dir/lists/updated"
    fi
    (cd "$src" && apt-get "${apt_opts[@]}" source -qq "$name=$version" > "$logs/source-$name.log" 2>&1) \
      || { echo "web: apt-get source $name=$version failed (see $logs/source-$name.log)" >&2; exit 1; }
  fi
  [ -d "$dir" ] || { echo "web: $name unpacked somewhere other than $dir" >&2; exit 1; }
  echo "$dir"
}

# built NAME: true when NAME was already built from its pinned version by
# this script as it is now (a changed option builds it again).
recipe() { echo "$(version_of "$1") $(sha256sum "$here/build-libs.sh" | cut -c1-16)"; }
built() { [ "$(cat "$prefix/.stamp-$1" 2>/dev/null)" = "$(recipe "$1")" ]; }
mark_built() { recipe "$1" > "$prefix/.stamp-$1"; }

# cmake_lib NAME SOURCE_DIR [cmake args...]: configure, build and install one CMake project.
cmake_lib() {
  local name="$1" dir="$2"; shift 2
  local log="$logs/$name.log"
  say "building $name $(version_of "$name")"
  rm -rf "$obj/$name"
  if ! { emcmake cmake -S "$dir" -B "$obj/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
           -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
           -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0074=NEW -Wno-dev "$@" \
         && cmake --build "$obj/$name" -j "$jobs" && cmake --install "$obj/$name"; } > "$log" 2>&1; then
    tail -30 "$log" >&2
    echo "web: building $name failed (full log: $log)" >&2
    exit 1
  fi
  mark_built "$name"
}

# compile_lib NAME OUT.a CFLAGS FILES...: for sources whose own build system
# cannot run under emscripten, compile the library's files directly.
compile_lib() {
  local name="$1" archive="$2" flags="$3"; shift 3
  local log="$logs/$name.log" objdir="$obj/$name" f
  say "building $name $(version_of "$name")"
  rm -rf "$objdir"; mkdir -p "$objdir"
  : > "$log"
  for f in "$@"; do
    # shellcheck disable=SC2086
    emcc -O2 $flags -c "$f" -o "$objdir/$(basename "${f%.*}").o" >> "$log" 2>&1 \
      || { tail -30 "$log" >&2; echo "web: building $name failed at $f (log: $log)" >&2; exit 1; }
  done
  emar rcs "$prefix/lib/$archive" "$objdir"/*.o >> "$log" 2>&1
  mark_built "$name"
}

lib=( -DCMAKE_C_FLAGS=-O2 )

if ! built zlib; then
  d="$(source_dir zlib)"
  cp "$d/zconf.h.in" "$prefix/include/zconf.h"
  cp "$d/zlib.h" "$prefix/include/zlib.h"
  compile_lib zlib libz.a "-DHAVE_UNISTD_H -DHAVE_STDARG_H -I$prefix/include" \
    "$d"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
fi
zlib_args=( -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" )

built libpng1.6 || cmake_lib libpng1.6 "$(source_dir libpng1.6)" "${lib[@]}" "${zlib_args[@]}" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF
png_args=( -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include" )

built freetype || cmake_lib freetype "$(source_dir freetype)" "${lib[@]}" "${zlib_args[@]}" "${png_args[@]}" \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON

if ! built harfbuzz; then
  # The single-file build: one translation unit holds the whole shaper.
  d="$(source_dir harfbuzz)"
  mkdir -p "$prefix/include/harfbuzz"
  cp "$d"/src/hb.h "$d"/src/hb-*.h "$prefix/include/harfbuzz/"
  compile_lib harfbuzz libharfbuzz.a "-std=c++17 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -I$prefix/include/freetype2 -I$prefix/include" \
    "$d/src/harfbuzz.cc"
fi

if ! built libogg; then
  # libogg's CMake probes type sizes by running test programs, which a
  # cross build cannot; its one generated header is fixed on WebAssembly.
  d="$(source_dir libogg)"
  mkdir -p "$prefix/include/ogg"
  cp "$d"/include/ogg/ogg.h "$d"/include/ogg/os_types.h "$prefix/include/ogg/"
  cat > "$prefix/include/ogg/config_types.h" <<'EOT'
#ifndef __CONFIG_TYPES_H__
#define __CONFIG_TYPES_H__
#include <stdint.h>
typedef int16_t ogg_int16_t;
typedef uint16_t ogg_uint16_t;
typedef int32_t ogg_int32_t;
typedef uint32_t ogg_uint32_t;
typedef int64_t ogg_int64_t;
typedef uint64_t ogg_uint64_t;
#endif
EOT
  compile_lib libogg libogg.a "-I$prefix/include" "$d"/src/bitwise.c "$d"/src/framing.c
fi
built libvorbis || cmake_lib libvorbis "$(source_dir libvorbis)" "${lib[@]}" \
  -DOGG_INCLUDE_DIR="$prefix/include" -DOGG_LIBRARY="$prefix/lib/libogg.a"

if ! built sqlite3; then
  # Debian ships SQLite as its source tree; the amalgamation is generated
  # by its own makefile with tclsh, on the build machine.
  d="$(source_dir sqlite3)"
  amal="$obj/sqlite3-amalgamation"
  if [ ! -f "$amal/sqlite3.c" ]; then
    say "generating the SQLite amalgamation"
    rm -rf "$amal"; mkdir -p "$amal"
    (cd "$amal" && "$d/configure" --disable-tcl > "$logs/sqlite3-configure.log" 2>&1 \
      && make sqlite3.c > "$logs/sqlite3-amalgamation.log" 2>&1) \
      || { echo "web: generating sqlite3.c failed (logs in $logs)" >&2; exit 1; }
  fi
  cp "$amal/sqlite3.h" "$prefix/include/"
  cp "$d/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null || true
  compile_lib sqlite3 libsqlite3.a "-DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0" \
    "$amal/sqlite3.c"
fi

built pugixml || cmake_lib pugixml "$(source_dir pugixml)" -DCMAKE_CXX_FLAGS=-O2 -DPUGIXML_BUILD_TESTS=OFF

built libsdl2 || cmake_lib libsdl2 "$(source_dir libsdl2)" "${lib[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
sdl_args=( -DSDL2_DIR="$prefix/lib/cmake/SDL2" )

built libsdl2-image || cmake_lib libsdl2-image "$(source_dir libsdl2-image)" "${lib[@]}" "${sdl_args[@]}" "${zlib_args[@]}" "${png_args[@]}" \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

built libsdl2-ttf || cmake_lib libsdl2-ttf "$(source_dir libsdl2-ttf)" "${lib[@]}" "${sdl_args[@]}" \
  -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
  -Dharfbuzz_LIBRARY="$prefix/lib/libharfbuzz.a" -Dharfbuzz_INCLUDE_DIR="$prefix/include/harfbuzz"

built libsdl2-mixer || cmake_lib libsdl2-mixer "$(source_dir libsdl2-mixer)" "${lib[@]}" "${sdl_args[@]}" \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
  -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF \
  -DVorbis_vorbisfile_INCLUDE_PATH="$prefix/include" -DVorbis_vorbisfile_LIBRARY="$prefix/lib/libvorbisfile.a" \
  -DVorbis_vorbis_LIBRARY="$prefix/lib/libvorbis.a" -DOgg_LIBRARY="$prefix/lib/libogg.a" -DOgg_INCLUDE_PATH="$prefix/include"

say "libraries ready in $prefix"
