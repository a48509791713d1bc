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

# The compilers' work of every library to build, queued as lines of NAME, SOURCE_DIR, FLAGS and
# FILE (separated by |, which no path or flag here holds) and run in one pool: a library of one
# large file (HarfBuzz) then compiles beside the many small files of the others instead of
# leaving the other processors idle.
tasks="$web_cache/objects/tasks"
queued=()

# Queues the listed files (relative to the source folder) as the library NAME.
# Usage: compile_library NAME SOURCE_DIR "FLAGS" FILE...
compile_library() {
  local name="$1" dir="$2" flags="$3" f
  shift 3
  rm -rf "$web_cache/objects/$name"
  mkdir -p "$web_cache/objects/$name"
  for f in "$@"; do
    printf '%s|%s|%s|%s\n' "$name" "$dir" "$flags" "$f" >>"$tasks"
  done
  queued+=("$name")
}

# Compiles every queued file, at most $jobs at once, and archives each library.
compile_queued() {
  [ -s "$tasks" ] || return 0
  xargs -a "$tasks" -d '\n' -I{} -P "$jobs" bash -c '
    IFS="|" read -r name dir flags f <<<"$1"
    o="$2/$name/$(echo "$f" | tr / _).o"
    case "$f" in *.c) cc=emcc ;; *) cc=em++ ;; esac
    # shellcheck disable=SC2086
    cd "$dir" && $cc -O2 -w $flags -c "$f" -o "$o" || exit 255' _ {} "$web_cache/objects" || {
    echo "build-web: a library failed to compile for the browser" >&2
    return 1
  }
  local name
  for name in "${queued[@]}"; do
    rm -f "$prefix/lib/lib$name.a"
    emar rcs "$prefix/lib/lib$name.a" "$web_cache/objects/$name"/*.o
  done
  rm -f "$tasks"
  queued=()
}

# Whether a library was built from this source version (the stamp names it).
built() {
  [ -f "$prefix/stamps/$1" ] && [ "$(cat "$prefix/stamps/$1")" = "$(basename "$2")" ]
}
stamp() {
  mkdir -p "$prefix/stamps"
  basename "$2" >"$prefix/stamps/$1"
}

# The version of a source package's folder (NAME_VERSION-REVISION), without Debian's parts.
upstream_version() {
  basename "$1" | sed 's/^[^_]*_//; s/[-+~].*//; s/\.dfsg$//'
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

# TurboJPEG without SIMD, file by file: its configuration headers are written here with what
# its CMake build finds for the browser, which saves that build's minute of probes.
build_libjpeg_turbo() {
  local d="$1" c="$web_cache/objects/jpeg-config" v number
  v="$(upstream_version "$d")"
  number="$(echo "$v" | awk -F. '{ printf "%d%03d%03d", $1, $2, $3 }')"
  rm -rf "$c"
  mkdir -p "$c"
  sed -e "s/@JPEG_LIB_VERSION@/62/; s/@VERSION@/$v/; s/@LIBJPEG_TURBO_VERSION_NUMBER@/$number/" \
    -e 's/@BITS_IN_JSAMPLE@/8/' \
    -e 's/^#cmakedefine \([CD]_ARITH_CODING_SUPPORTED\|MEM_SRCDST_SUPPORTED\) 1/#define \1 1/' \
    -e 's/^#cmakedefine \(.*\)/\/* #undef \1 *\//' "$d/jconfig.h.in" >"$c/jconfig.h"
  sed -e "s/@BUILD@/$v/; s/@INLINE@/__inline__ __attribute__((always_inline))/" \
    -e "s/@THREAD_LOCAL@/__thread/; s/@CMAKE_PROJECT_NAME@/libjpeg-turbo/; s/@VERSION@/$v/" \
    -e 's/@SIZE_T@/4/; s/^#cmakedefine HAVE_BUILTIN_CTZL$/#define HAVE_BUILTIN_CTZL/' \
    -e 's/^#cmakedefine \(.*\)/\/* #undef \1 *\//' "$d/jconfigint.h.in" >"$c/jconfigint.h"
  sed "s/@COPYRIGHT_YEAR@/1991-2023/" "$d/jversion.h.in" >"$c/jversion.h"
  compile_library turbojpeg "$d" "-I$c -I. -DBMP_SUPPORTED -DPPM_SUPPORTED" jsimd_none.c \
    jcapimin.c jcapistd.c jccoefct.c jccolor.c jcdctmgr.c jchuff.c jcicc.c jcinit.c jcmainct.c \
    jcmarker.c jcmaster.c jcomapi.c jcparam.c jcphuff.c jcprepct.c jcsample.c jctrans.c \
    jdapimin.c jdapistd.c jdatadst.c jdatasrc.c jdcoefct.c jdcolor.c jddctmgr.c jdhuff.c jdicc.c \
    jdinput.c jdmainct.c jdmarker.c jdmaster.c jdmerge.c jdphuff.c jdpostct.c jdsample.c \
    jdtrans.c jerror.c jfdctflt.c jfdctfst.c jfdctint.c jidctflt.c jidctfst.c jidctint.c \
    jidctred.c jquant1.c jquant2.c jutils.c jmemmgr.c jmemnobs.c jaricom.c jcarith.c jdarith.c \
    turbojpeg.c transupp.c jdatadst-tj.c jdatasrc-tj.c rdbmp.c rdppm.c wrbmp.c wrppm.c
  cp "$d/turbojpeg.h" "$prefix/include/"
}

# FreeType with the modules a TrueType font needs (its driver, the tables, the anti-aliased
# renderer, the auto-hinter and the glyph names), file by file against our zlib: without it
# FreeType compiles its own copy in, which clashes with libpng's.
build_freetype() {
  local d="$1" h="$prefix/include/freetype2"
  rm -rf "$h"
  mkdir -p "$h"
  cp -r "$d/include/." "$h/"
  sed -i 's|^/\* #define FT_CONFIG_OPTION_SYSTEM_ZLIB \*/|#define FT_CONFIG_OPTION_SYSTEM_ZLIB|' \
    "$h/freetype/config/ftoption.h"
  cat >"$h/freetype/config/ftmodule.h" <<MODULES
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
  compile_library freetype "$d" "-I$h -I$prefix/include -DFT2_BUILD_LIBRARY -DHAVE_UNISTD_H=1 \
    -DHAVE_FCNTL_H=1" builds/unix/ftsystem.c src/base/ftdebug.c src/base/ftinit.c \
    src/base/ftbase.c src/base/ftbitmap.c src/base/ftglyph.c src/base/ftmm.c \
    src/autofit/autofit.c src/truetype/truetype.c src/sfnt/sfnt.c src/smooth/smooth.c \
    src/psnames/psnames.c src/gzip/ftgzip.c
}

build_harfbuzz() {
  local d="$1"
  # The single-file build, with FreeType's font functions and without threads.
  compile_library harfbuzz "$d" "-I$prefix/include/freetype2 -DHAVE_FREETYPE=1 -DHB_NO_MT \
    -fno-exceptions -fno-rtti" src/harfbuzz.cc
  mkdir -p "$prefix/include/harfbuzz"
  cp "$d"/src/hb*.h "$prefix/include/harfbuzz/"
}

# FriBidi's tables come generated with the release; its two configuration headers are written
# here instead of running its configure script, which probes for a minute under emcc.
build_fribidi() {
  local d="$1" c="$web_cache/objects/fribidi-config" v major minor micro interface
  v="$(upstream_version "$d")"
  IFS=. read -r major minor micro <<<"$v"
  interface="$(sed -n 's/^m4_define(fribidi_interface_version, *\([0-9]*\)).*/\1/p' \
    "$d/configure.ac")"
  rm -rf "$c"
  mkdir -p "$c"
  sed -e 's/@configure_input@/written by web\/third-party.sh/; s/@PACKAGE@/fribidi/' \
    -e 's/@PACKAGE_NAME@/GNU FriBidi/' \
    -e 's|@PACKAGE_BUGREPORT@|https://github.com/fribidi/fribidi/issues/new|' \
    -e "s/@FRIBIDI_VERSION@/$v/; s/@FRIBIDI_MAJOR_VERSION@/$major/" \
    -e "s/@FRIBIDI_MINOR_VERSION@/$minor/; s/@FRIBIDI_MICRO_VERSION@/$micro/" \
    -e "s/@FRIBIDI_INTERFACE_VERSION@/$interface/g; s/@SIZEOF_INT@/4/" \
    -e 's/@FRIBIDI_MSVC_BUILD_PLACEHOLDER@/#undef FRIBIDI_BUILT_WITH_MSVC/' \
    "$d/lib/fribidi-config.h.in" >"$c/fribidi-config.h"
  printf '#define %s\n' "HAVE_INTTYPES_H 1" "HAVE_MEMMOVE 1" "HAVE_MEMSET 1" "HAVE_STDINT_H 1" \
    "HAVE_STDLIB_H 1" "HAVE_STRDUP 1" "HAVE_STRINGIZE 1" "HAVE_STRINGS_H 1" "HAVE_STRING_H 1" \
    "HAVE_SYS_TYPES_H 1" "HAVE_UNISTD_H 1" "HAVE_WCHAR_H 1" "SIZEOF_INT 4" "SIZEOF_SHORT 2" \
    "SIZEOF_VOID_P 4" "SIZEOF_WCHAR_T 4" "STDC_HEADERS 1" >"$c/config.h"
  compile_library fribidi "$d/lib" "-I$c -I. -DHAVE_CONFIG_H" fribidi.c fribidi-arabic.c \
    fribidi-bidi.c fribidi-bidi-types.c fribidi-char-sets.c fribidi-char-sets-cap-rtl.c \
    fribidi-char-sets-cp1255.c fribidi-char-sets-cp1256.c fribidi-char-sets-iso8859-6.c \
    fribidi-char-sets-iso8859-8.c fribidi-char-sets-utf8.c fribidi-deprecated.c \
    fribidi-joining.c fribidi-joining-types.c fribidi-mirroring.c fribidi-brackets.c \
    fribidi-run.c fribidi-shape.c
  mkdir -p "$prefix/include/fribidi"
  local header
  for header in $(sed -n 's/^\t*\(fribidi[-a-z]*\.h\).*/\1/p' "$d/lib/Headers.mk"); do
    cp "$d/lib/$header" "$prefix/include/fribidi/"
  done
  cp "$c/fribidi-config.h" "$prefix/include/fribidi/"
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

# Writes its input to the file only where that changes it: the game's build compares the times
# of the headers and of CMake's package files, and a file written anew would rebuild it.
write_file() {
  local text
  text="$(cat)"
  [ -f "$1" ] && [ "$(cat "$1")" = "$text" ] && return 0
  printf '%s\n' "$text" >"$1"
}

# A pkg-config file for a built library, so the engine's build finds it by the same name as on
# the desktop. Usage: write_pc NAME "CFLAGS" "LIBS"
write_pc() {
  mkdir -p "$prefix/lib/pkgconfig"
  write_file "$prefix/lib/pkgconfig/$1.pc" <<PC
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
  cp -p /usr/include/stb/stb_image_write.h /usr/include/stb/stb_image.h "$prefix/include/stb/"
  cp -rp /usr/include/nlohmann/. "$prefix/include/nlohmann/"
  local version
  version="$(dpkg-query -W -f='${Version}' nlohmann-json3-dev | sed 's/-.*//')"
  write_file "$prefix/lib/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" <<CM
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                      "$prefix/include")
CM
  write_file "$prefix/lib/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake" <<CM
set(PACKAGE_VERSION "$version")
set(PACKAGE_VERSION_COMPATIBLE TRUE)
CM
  write_file "$prefix/lib/cmake/pugixml/pugixmlConfig.cmake" <<CM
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
  local package fn dir pending=() missing=()
  # The largest files first, so that the pool does not end on them alone.
  local packages=(harfbuzz bullet freetype libjpeg-turbo fribidi zlib libpng1.6 pugixml)
  # The source packages not fetched yet, in one call to apt.
  for package in "${packages[@]}"; do
    ls "$sources"/"${package}"_*.dsc >/dev/null 2>&1 || missing+=("$package")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    (cd "$sources" && apt-get source --download-only -qq "${missing[@]}" >/dev/null 2>&1) || true
  fi
  rm -f "$tasks"
  for package in "${packages[@]}"; do
    dir="$(debian_source "$package")" || return 1
    fn="build_${package//[-.]/_}"
    fn="${fn%1_6}"
    if ! built "$package" "$dir"; then
      # Called outside any condition, so that the first failing step stops the build.
      "$fn" "$dir"
      pending+=("$package:$dir")
    fi
  done
  if [ ${#pending[@]} -gt 0 ]; then
    echo "build-web: building ${pending[*]%%:*} for the browser"
    compile_queued || return 1
    for package in "${pending[@]}"; do
      stamp "${package%%:*}" "${package#*:}"
    done
  fi
  install_header_libraries
}
