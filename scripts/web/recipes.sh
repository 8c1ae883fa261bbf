# SPDX-License-Identifier: GPL-3.0-or-later
# The libraries of the browser build, one recipe each; sourced by build-deps.sh.
# A recipe runs in the package's unpacked source folder and installs static libraries into
# $PREFIX. Only what the game uses is switched on: smaller downloads and fewer ways to break.

# Source packages in build order: the stages one after another, the lanes of a stage (split by
# '|') side by side, the packages of a lane in turn; each finds the ones built before it in
# $PREFIX. SDL2's configure alone takes as long as the whole other lane.
WEB_STAGES=(
  "libsdl2 | zlib libpng1.6 freetype libogg libvorbis libunibreak"
  "harfbuzz libsdl2-ttf | libsdl2-image"
)
WEB_SOURCES=$(printf '%s ' "${WEB_STAGES[@]}" | tr -d '|')

# Where a source package cannot be fetched, another Debian source package that carries the
# same library, and the folder of it inside that package.
declare -A WEB_ALTERNATE=([libunibreak]=efl)
declare -A WEB_SUBDIR=([efl]=src/static_libs/libunibreak)

# A CMake project, configured for Emscripten against $PREFIX only.
em_cmake() {
  emcmake cmake -S . -B _web -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build _web -j"$JOBS"
  cmake --install _web
}

# An autotools project, for the packages whose CMake type-size checks cannot read what emcc
# writes.
em_configure() {
  # The packages' own config.sub predate the emscripten system name; Debian's (autotools-dev)
  # knows it.
  find . -name config.sub -exec cp /usr/share/misc/config.sub {} \;
  emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$PREFIX" \
    --disable-shared --enable-static "$@"
  emmake make -j"$JOBS"
  emmake make install
}

# A pkg-config file from the package's template, where its CMake build writes one only for a
# shared library: $1 the template, $2 what it needs.
install_pc() {
  mkdir -p "$PREFIX/lib/pkgconfig"
  sed -e "s|@prefix@|$PREFIX|; s|@exec_prefix@|\${prefix}|; s|@libdir@|\${exec_prefix}/lib|" \
    -e "s|@includedir@|\${prefix}/include|; s|@PACKAGE@|${1%.pc.in}|; s|@VERSION@|$UPSTREAM_VERSION|" \
    -e "s|@SDL_VERSION@|2.0.0|; s|@PC_REQUIRES@|$2|; s|@PC_LIBS@||" "$1" >"$PREFIX/lib/pkgconfig/${1%.in}"
}

recipe_zlib() {
  emconfigure ./configure --static --prefix="$PREFIX"
  emmake make -j"$JOBS" libz.a
  emmake make install
}

recipe_libpng1_6() {
  em_cmake -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF
}

# PNG for the colour emoji font's bitmaps.
recipe_freetype() {
  em_cmake -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON
}

recipe_libogg() { em_configure; }

recipe_libvorbis() { em_configure --disable-docs --disable-examples --disable-oggtest; }

# Its sources are compiled as they stand (the build files differ between the package and the
# copy inside another package): every .c that no other .c includes.
recipe_libunibreak() {
  local c objs=() version
  for c in *.c; do
    grep -q "#include \"$c\"" ./*.c && continue
    emcc $CFLAGS -c "$c" -o "${c%.c}.o"
    objs+=("${c%.c}.o")
  done
  emar rcs libunibreak.a "${objs[@]}"
  mkdir -p "$PREFIX/lib/pkgconfig" "$PREFIX/include"
  cp libunibreak.a "$PREFIX/lib/"
  cp ./*.h "$PREFIX/include/"
  version=$(sed -n 's/^#define UNIBREAK_VERSION *\(0x[0-9a-fA-F]*\).*/\1/p' unibreakbase.h)
  version=$((${version:-0} >> 8)).$((${version:-0} & 255))
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: libunibreak\nDescription: Unicode line breaking\nVersion: %s\nLibs: -L${libdir} -lunibreak\nCflags: -I${includedir}\n' \
    "$PREFIX" "$version" >"$PREFIX/lib/pkgconfig/libunibreak.pc"
}

recipe_libsdl2() {
  em_cmake -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS="$THREADS"
}

# Shaping as the desktop's SDL2_ttf does it (kerning, the emoji's advance), so both draw the
# same picture; FreeType only underneath, nothing else switched on.
recipe_harfbuzz() {
  em_cmake -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_GOBJECT=OFF \
    -DHB_HAVE_ICU=OFF -DHB_BUILD_UTILS=OFF
  # Its pkg-config file asks for threads, which the single-threaded page links without.
  sed -i 's/ *-pthread//g' "$PREFIX/lib/pkgconfig/harfbuzz.pc"
}

recipe_libsdl2_ttf() {
  em_cmake -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON
  install_pc SDL2_ttf.pc.in "freetype2 harfbuzz"
}

# SVG for the art, PNG (through libpng) for saving pictures; every other format off.
recipe_libsdl2_image() {
  local off=() f
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV; do off+=("-DSDL2IMAGE_$f=OFF"); done
  em_cmake -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON "${off[@]}"
  install_pc SDL2_image.pc.in libpng
}
