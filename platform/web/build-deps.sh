#!/usr/bin/env bash
# Builds the libraries the web build links, for WebAssembly, from their Debian source packages:
# SDL2, SDL2_image (PNG through its built-in stb backend), SDL2_ttf with FreeType, SDL2_mixer (WAV
# only: every sound of the game is a WAV file), Box2D, Bullet, SQLite and Dear ImGui's sources.
# Installs them under PREFIX (default build/web-deps/prefix); a stamp per library skips what is
# already built. Nothing is fetched but the Debian source packages (apt-get source): emcc's own ports
# are never used, and Debian's emscripten keeps its library cache frozen, so a port could not be
# built behind our back either.
#   platform/web/build-deps.sh [DEPS_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
deps=${1:-$root/build/web-deps}
src=$deps/src
prefix=$deps/prefix
jobs=${TW_JOBS:-$(nproc 2>/dev/null || echo 2)}
mkdir -p "$src" "$prefix/include" "$prefix/lib" "$deps/build"
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# emcc's JavaScript tools need Debian's node modules (acorn), whichever node runs them.
export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}

fetch() { # fetch PACKAGE DIR-GLOB: unpacks the Debian source package once
  local pkg=$1 glob=$2
  if ! compgen -G "$src/$glob" >/dev/null; then
    (cd "$src" && apt-get source -qq "$pkg" >/dev/null 2>"$src/$pkg.log") || {
      cat "$src/$pkg.log" >&2
      echo "web deps: 'apt-get source $pkg' failed (deb-src enabled? scripts/install-deps.sh --web does it)" >&2
      exit 1
    }
  fi
  local d
  for d in "$src"/$glob; do
    [ -d "$d" ] && { echo "$d"; return 0; }
  done
  echo "web deps: no source folder for $pkg" >&2
  exit 1
}

cmake_lib() { # cmake_lib NAME SOURCE_DIR [cmake args...]
  local name=$1 dir=$2
  shift 2
  [ -f "$deps/build/$name.stamp" ] && return 0
  echo "== web deps: $name =="
  rm -rf "$deps/build/$name"
  cmake -S "$dir" -B "$deps/build/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/build/$name.log" 2>&1 || {
    tail -40 "$deps/build/$name.log" >&2
    exit 1
  }
  cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/build/$name.log" 2>&1 &&
    cmake --install "$deps/build/$name" >>"$deps/build/$name.log" 2>&1 || {
    tail -40 "$deps/build/$name.log" >&2
    exit 1
  }
  touch "$deps/build/$name.stamp"
}

# compile_lib NAME "SOURCES..." FLAGS...: compiles the sources in parallel into PREFIX/lib/libNAME.a
compile_lib() {
  local name=$1 srcs=$2
  shift 2
  local dir=$deps/build/$name
  rm -rf "$dir"
  mkdir -p "$dir"
  local i=0 f objs=() commands=()
  for f in $srcs; do
    i=$((i + 1))
    objs+=("$dir/$i.o")
    commands+=("emcc -O2 -w $* -c $f -o $dir/$i.o")
  done
  printf '%s\0' "${commands[@]}" | xargs -0 -P "$jobs" -n 1 sh -c >"$dir.log" 2>&1 || {
    tail -40 "$dir.log" >&2
    exit 1
  }
  rm -f "$prefix/lib/lib$name.a"
  emar rcs "$prefix/lib/lib$name.a" "${objs[@]}"
}

# pc_file NAME VERSION LIBS [REQUIRES]: a pkg-config file for PREFIX
pc_file() {
  mkdir -p "$prefix/lib/pkgconfig"
  cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
Name: $1
Description: $1 for WebAssembly
Version: $2
Requires: ${4:-}
Libs: -L\${prefix}/lib $3
Cflags: -I\${prefix}/include/SDL2 -I\${prefix}/include
PC
}

# SDL2 as emcc's own port builds it: its sources compiled straight with the Emscripten configuration
# header that SDL ships (its CMake checks would take many minutes under emcc).
sdl=$(fetch libsdl2 'libsdl2-2*')
if [ ! -f "$deps/build/sdl2.stamp" ]; then
  echo "== web deps: sdl2 =="
  s=$sdl/src
  list=$(ls "$s"/*.c "$s"/{atomic,audio,cpuinfo,dynapi,events,file,haptic,joystick,libm,locale,misc,power,render,sensor,stdlib,thread,timer,video}/*.c \
    "$s"/render/*/*.c "$s"/video/{emscripten,dummy,yuv2rgb}/*.c "$s"/audio/{emscripten,dummy,disk}/*.c \
    "$s"/joystick/{emscripten,virtual}/*.c "$s"/haptic/dummy/*.c "$s"/sensor/dummy/*.c "$s"/loadso/dlopen/*.c \
    "$s"/filesystem/emscripten/*.c "$s"/power/emscripten/*.c "$s"/locale/emscripten/*.c \
    "$s"/misc/emscripten/*.c "$s"/timer/unix/*.c "$s"/thread/generic/*.c 2>/dev/null)
  compile_lib SDL2 "$list" -I"$sdl/include"
  mkdir -p "$prefix/include/SDL2"
  cp "$sdl"/include/*.h "$prefix/include/SDL2/"
  pc_file sdl2 2.26.5 -lSDL2
  touch "$deps/build/sdl2.stamp"
fi

img=$(fetch libsdl2-image 'libsdl2-image-2*')
if [ ! -f "$deps/build/sdl2_image.stamp" ]; then
  # PNG only (all the game's art), decoded by the stb_image copy SDL_image carries.
  echo "== web deps: sdl2_image =="
  compile_lib SDL2_image "$(ls "$img"/IMG*.c)" -I"$prefix/include/SDL2" \
    -DLOAD_PNG -DUSE_STBIMAGE
  cp "$img/SDL_image.h" "$prefix/include/SDL2/"
  pc_file SDL2_image 2.6.3 -lSDL2_image sdl2
  touch "$deps/build/sdl2_image.stamp"
fi

ft=$(fetch freetype 'freetype-2*')
cmake_lib freetype "$ft" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

ttf=$(fetch libsdl2-ttf 'libsdl2-ttf-2*')
if [ ! -f "$deps/build/sdl2_ttf.stamp" ]; then
  echo "== web deps: sdl2_ttf =="
  compile_lib SDL2_ttf "$ttf/SDL_ttf.c" -I"$prefix/include/SDL2" -I"$prefix/include/freetype2"
  cp "$ttf/SDL_ttf.h" "$prefix/include/SDL2/"
  pc_file SDL2_ttf 2.20.1 "-lSDL2_ttf -lfreetype" sdl2
  touch "$deps/build/sdl2_ttf.stamp"
fi

mix=$(fetch libsdl2-mixer 'libsdl2-mixer-2*')
if [ ! -f "$deps/build/sdl2_mixer.stamp" ]; then
  # WAV only: every sound of the game is one.
  echo "== web deps: sdl2_mixer =="
  m=$mix/src
  compile_lib SDL2_mixer "$m/*.c $m/codecs/music_wav.c $m/codecs/load_aiff.c $m/codecs/load_voc.c $m/codecs/mp3utils.c" \
    -I"$prefix/include/SDL2" -I"$mix/include" -I"$m" -I"$m/codecs" -DMUSIC_WAV
  cp "$mix/include/SDL_mixer.h" "$prefix/include/SDL2/"
  pc_file SDL2_mixer 2.6.2 -lSDL2_mixer sdl2
  touch "$deps/build/sdl2_mixer.stamp"
fi

b2=$(fetch box2d 'box2d-2*')
cmake_lib box2d "$b2" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

bullet=$(fetch bullet 'bullet-3*')
if [ ! -f "$deps/build/bullet.stamp" ]; then
  # Only the three libraries the engine links (collision, dynamics, linear maths), in single
  # precision like Debian's libbullet-dev.
  echo "== web deps: bullet =="
  rm -rf "$deps/build/bullet"
  cmake -S "$bullet" -B "$deps/build/bullet" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF >"$deps/build/bullet.log" 2>&1 &&
    cmake --build "$deps/build/bullet" -j "$jobs" --target BulletDynamics BulletCollision LinearMath \
      >>"$deps/build/bullet.log" 2>&1 || {
    tail -40 "$deps/build/bullet.log" >&2
    exit 1
  }
  find "$deps/build/bullet" -name 'lib*.a' -exec cp {} "$prefix/lib/" \;
  mkdir -p "$prefix/include/bullet"
  (cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  touch "$deps/build/bullet.stamp"
fi

sqlite=$(fetch sqlite3 'sqlite3-3*')
if [ ! -f "$deps/build/sqlite.stamp" ]; then
  # The amalgamation is made by the source tree's own build (tclsh), then compiled for the web.
  echo "== web deps: sqlite =="
  rm -rf "$deps/build/sqlite"
  mkdir -p "$deps/build/sqlite"
  (cd "$deps/build/sqlite" && "$sqlite/configure" --disable-tcl >configure.log 2>&1 &&
    make sqlite3.c >make.log 2>&1) || {
    tail -40 "$deps/build/sqlite"/*.log >&2
    exit 1
  }
  # Exclusive locking: one page owns the save file, and write-ahead logging then keeps its index in
  # memory, with no shared-memory file (which the browser's file system cannot map).
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 -c "$deps/build/sqlite/sqlite3.c" \
    -o "$deps/build/sqlite/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/build/sqlite/sqlite3.o"
  cp "$deps/build/sqlite/sqlite3.h" "$prefix/include/"
  touch "$deps/build/sqlite.stamp"
fi

imgui=$(fetch imgui 'imgui-1*')
if [ ! -f "$deps/build/imgui.stamp" ]; then
  # Dear ImGui as Debian builds it (its stb headers), with the SDL and OpenGL 3 backends.
  echo "== web deps: imgui =="
  rm -rf "$deps/build/imgui" "$prefix/include/imgui"
  mkdir -p "$deps/build/imgui" "$prefix/include/imgui/backends" "$prefix/include/imgui/misc/cpp"
  for h in nlohmann glm stb; do
    [ -e "$prefix/include/$h" ] || cp -r "/usr/include/$h" "$prefix/include/$h"
  done
  objs=()
  for f in imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui_demo.cpp misc/cpp/imgui_stdlib.cpp \
    backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl3.cpp; do
    o="$deps/build/imgui/$(basename "$f" .cpp).o"
    em++ -O2 -std=c++17 -I"$imgui" -I"$prefix/include" -I"$prefix/include/SDL2" \
      -DIMGUI_STB_RECT_PACK_FILENAME="<stb/stb_rect_pack.h>" -DIMGUI_STB_TRUETYPE_FILENAME="<stb/stb_truetype.h>" \
      -c "$imgui/$f" -o "$o" &
    objs+=("$o")
  done
  wait
  emar rcs "$prefix/lib/libimgui.a" "${objs[@]}"
  cp "$imgui"/*.h "$prefix/include/imgui/"
  cp "$imgui"/backends/*.h "$prefix/include/imgui/backends/"
  cp "$imgui"/misc/cpp/*.h "$prefix/include/imgui/misc/cpp/"
  cp "$imgui"/misc/cpp/*.h "$prefix/include/imgui/" # where Debian's package puts it
  touch "$deps/build/imgui.stamp"
fi

# What the desktop build finds through pkg-config and CMake packages, described for this prefix.
pc=$prefix/lib/pkgconfig
mkdir -p "$pc" "$prefix/share/cmake"
cat >"$pc/bullet.pc" <<PC
prefix=$prefix
Name: bullet
Description: Bullet collision and dynamics (WebAssembly)
Version: 3.24
Libs: -L\${prefix}/lib -lBulletDynamics -lBulletCollision -lLinearMath
Cflags: -I\${prefix}/include/bullet
PC
cat >"$pc/imgui.pc" <<PC
prefix=$prefix
Name: imgui
Description: Dear ImGui (WebAssembly)
Version: 1.86
Libs: -L\${prefix}/lib -limgui
Cflags: -I\${prefix}/include/imgui
PC
# OpenGL comes from the browser's WebGL 2 through emscripten's GLES 3 headers.
cat >"$pc/epoxy.pc" <<PC
prefix=$prefix
Name: epoxy
Description: GLES 3 headers standing in for libepoxy (WebGL 2)
Version: 1.5
Libs:
Cflags: -I$root/platform/web/include
PC
for h in nlohmann_json glm; do
  rm -rf "$prefix/share/cmake/$h"
  cp -r "/usr/share/cmake/$h" "$prefix/share/cmake/$h"
done
echo "== web deps: ready in $prefix =="
