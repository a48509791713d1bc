# Builds the third-party libraries the engine needs for the browser from Debian's source
# packages, into a prefix in the user's cache folder, once per package version. Sourced by
# scripts/build-web, which sets: web_cache (the cache folder) and jobs.
#
# The browser build takes no library from the compiler's own download service: each one comes
# from `apt-get source` (a deb-src line for Debian's archive, added by scripts/setup --web) and is
# compiled with emcc here. The small ones are compiled file by file, which is quicker and surer
# than teaching their build systems about the browser.

prefix="$web_cache/prefix"
sources="$web_cache/sources"
mkdir -p "$prefix/include" "$prefix/lib" "$sources"

# The source tree of a Debian source package, unpacked with Debian's patches under $sources;
# prints its folder. The version is part of the folder's name, so a new version builds afresh.
debian_source() {
  local package="$1" dsc dir
  dsc="$(ls "$sources"/"${package}"_*.dsc 2>/dev/null | head -n 1 || true)"
  if [ -z "$dsc" ]; then
    (cd "$sources" && apt-get source --download-only -qq "$package" >/dev/null 2>&1) || {
      echo "build-web: cannot fetch the source package $package (is a deb-src line set up?" \
        "scripts/setup --web adds one)" >&2
      return 1
    }
    dsc="$(ls "$sources"/"${package}"_*.dsc | head -n 1)"
  fi
  dir="${dsc%.dsc}"
  if [ ! -d "$dir" ]; then
    # apt checked every file against the archive's signed index as it fetched them; the
    # uploader's own signature would need Debian's keyring, which is not installed.
    rm -rf "$dir.tmp"
    dpkg-source --no-check -x "$dsc" "$dir.tmp" >/dev/null
    mv "$dir.tmp" "$dir"
  fi
  echo "$dir"
}

# Compiles the listed files (relative to the source folder) in parallel and archives them.
# Usage: compile_library NAME SOURCE_DIR "FLAGS" FILE...
compile_library() {
  local name="$1" dir="$2" flags="$3"
  shift 3
  local objects="$web_cache/objects/$name"
  rm -rf "$objects"
  mkdir -p "$objects"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c '
    f="$1"; o="$2/$(echo "$f" | tr / _).o"
    case "$f" in *.c) cc=emcc ;; *) cc=em++ ;; esac
    cd "$3" && $cc -O2 -w $4 -c "$f" -o "$o" || exit 255' _ {} "$objects" "$dir" "$flags"
  rm -f "$prefix/lib/lib$name.a"
  emar rcs "$prefix/lib/lib$name.a" "$objects"/*.o
}

# Whether a library was built from this source version (the stamp names it).
built() {
  [ -f "$prefix/stamps/$1" ] && [ "$(cat "$prefix/stamps/$1")" = "$(basename "$2")" ]
}
stamp() {
  mkdir -p "$prefix/stamps"
  basename "$2" >"$prefix/stamps/$1"
}

build_zlib() {
  local d="$1"
  compile_library z "$d" "-DHAVE_UNISTD_H" adler32.c compress.c crc32.c deflate.c gzclose.c \
    gzlib.c gzread.c gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
  cp "$d/zlib.h" "$d/zconf.h" "$prefix/include/"
}

build_libpng() {
  local d="$1"
  cp "$d/scripts/pnglibconf.h.prebuilt" "$d/pnglibconf.h"
  compile_library png16 "$d" "-I$prefix/include -DPNG_ARM_NEON_OPT=0" png.c pngerror.c \
    pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c pngrutil.c pngset.c pngtrans.c \
    pngwio.c pngwrite.c pngwtran.c pngwutil.c
  mkdir -p "$prefix/include/libpng16"
  cp "$d/png.h" "$d/pngconf.h" "$d/pnglibconf.h" "$prefix/include/libpng16/"
  cp "$d/png.h" "$d/pngconf.h" "$d/pnglibconf.h" "$prefix/include/"
}

build_libjpeg_turbo() {
  local d="$1" b="$web_cache/objects/jpeg-build"
  rm -rf "$b"
  emcmake cmake -S "$d" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWITH_SIMD=0 \
    -DENABLE_SHARED=0 -DENABLE_STATIC=1 -DWITH_TURBOJPEG=1 -DWITH_JAVA=0 \
    -DSIZE_T=4 -DHAVE_SIZE_T=TRUE -DUNSIGNED_LONG=4 -DHAVE_UNSIGNED_LONG=TRUE \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib >/dev/null
  cmake --build "$b" -j "$jobs" --target turbojpeg-static >/dev/null
  cp "$b/libturbojpeg.a" "$prefix/lib/"
  cp "$d/turbojpeg.h" "$prefix/include/"
}

build_freetype() {
  local d="$1" b="$web_cache/objects/freetype-build"
  rm -rf "$b"
  # With our zlib: without one FreeType compiles its own copy in, which clashes with libpng's.
  emcmake cmake -S "$d" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib >/dev/null
  cmake --build "$b" -j "$jobs" >/dev/null
  cmake --install "$b" >/dev/null
}

build_harfbuzz() {
  local d="$1"
  # The single-file build, with FreeType's font functions and without threads.
  compile_library harfbuzz "$d" "-I$prefix/include/freetype2 -DHAVE_FREETYPE=1 -DHB_NO_MT \
    -fno-exceptions -fno-rtti" src/harfbuzz.cc
  mkdir -p "$prefix/include/harfbuzz"
  cp "$d"/src/hb*.h "$prefix/include/harfbuzz/"
}

build_fribidi() {
  local d="$1" b="$web_cache/objects/fribidi-build"
  rm -rf "$b"
  mkdir -p "$b"
  # Its tables come generated with the release; only the configuration headers are made here.
  (cd "$b" && emconfigure "$d/configure" --host=i686-pc-linux-gnu --disable-shared \
    --enable-static --disable-debug --prefix="$prefix" >/dev/null 2>&1)
  emmake make -C "$b/lib" -j "$jobs" >/dev/null 2>&1
  emmake make -C "$b/lib" install >/dev/null 2>&1
}

build_pugixml() {
  local d="$1"
  compile_library pugixml "$d" "" src/pugixml.cpp
  cp "$d/src/pugixml.hpp" "$d/src/pugiconfig.hpp" "$prefix/include/"
}

build_bullet() {
  local d="$1"
  compile_library BulletAll "$d/src" "-I. -DBT_USE_SSE_IN_API=0 -DNO_OPENGL3" \
    btLinearMathAll.cpp btBulletCollisionAll.cpp btBulletDynamicsAll.cpp
  mkdir -p "$prefix/include/bullet"
  (cd "$d/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
}

# A pkg-config file for a built library, so the engine's build finds it by the same name as on
# the desktop. Usage: write_pc NAME "CFLAGS" "LIBS"
write_pc() {
  mkdir -p "$prefix/lib/pkgconfig"
  cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
Name: $1
Description: $1 built for the browser
Version: 0
Cflags: $2
Libs: $3
PC
}

# Header-only libraries the engine uses, copied from the desktop's Debian packages (plain C and
# C++ headers, nothing of the host's C library), and the CMake packages the build looks up.
install_header_libraries() {
  mkdir -p "$prefix/include/stb" "$prefix/include/nlohmann" "$prefix/lib/cmake/nlohmann_json" \
    "$prefix/lib/cmake/pugixml"
  cp /usr/include/stb/stb_image_write.h /usr/include/stb/stb_image.h "$prefix/include/stb/"
  cp -r /usr/include/nlohmann/. "$prefix/include/nlohmann/"
  local version
  version="$(dpkg-query -W -f='${Version}' nlohmann-json3-dev | sed 's/-.*//')"
  cat >"$prefix/lib/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" <<CM
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                      "$prefix/include")
CM
  cat >"$prefix/lib/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake" <<CM
set(PACKAGE_VERSION "$version")
set(PACKAGE_VERSION_COMPATIBLE TRUE)
CM
  cat >"$prefix/lib/cmake/pugixml/pugixmlConfig.cmake" <<CM
add_library(pugixml::pugixml STATIC IMPORTED)
set_target_properties(pugixml::pugixml PROPERTIES IMPORTED_LOCATION "$prefix/lib/libpugixml.a"
                      INTERFACE_INCLUDE_DIRECTORIES "$prefix/include")
CM
  write_pc bullet "-I$prefix/include/bullet" "-L$prefix/lib -lBulletAll"
  write_pc stb "-I$prefix/include/stb" ""
  write_pc libpng "-I$prefix/include/libpng16" "-L$prefix/lib -lpng16 -lz"
  write_pc libturbojpeg "-I$prefix/include" "-L$prefix/lib -lturbojpeg"
  write_pc harfbuzz "-I$prefix/include/harfbuzz" "-L$prefix/lib -lharfbuzz"
  write_pc fribidi "-I$prefix/include/fribidi" "-L$prefix/lib -lfribidi"
  write_pc freetype2 "-I$prefix/include/freetype2" "-L$prefix/lib -lfreetype"
}

build_third_party() {
  local package fn dir
  # jpeg's size checks run programs under node; the compiler wants its own modules.
  export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
  # zlib before libpng (its headers), FreeType before HarfBuzz.
  for package in zlib libpng1.6 libjpeg-turbo freetype harfbuzz fribidi pugixml bullet; do
    dir="$(debian_source "$package")" || return 1
    fn="build_${package//[-.]/_}"
    fn="${fn%1_6}"
    if ! built "$package" "$dir"; then
      echo "build-web: building $package for the browser"
      # Called outside any condition, so that the first failing step stops the build.
      "$fn" "$dir"
      stamp "$package" "$dir"
    fi
  done
  install_header_libraries
}
