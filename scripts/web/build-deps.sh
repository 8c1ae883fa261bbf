#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libraries of the browser build for WebAssembly from Debian's source packages and
# prints the prefix they are in on its last line. Installs nothing: `make web` installs the
# toolchain (WEB_PACKAGES in mk/web.mk) first.
#
# The prefix is $XDG_CACHE_HOME/kakera-web/<key>, the key made of the source versions, the
# emscripten version, the thread setting and these scripts; a finished prefix carries a stamp
# and is used as it is. KAKERA_WEB_THREADS=1 builds with -pthread (the game must then link with
# -pthread too). JOBS sets the parallel jobs (8).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=recipes.sh
. "$here/recipes.sh"

die() { echo "build-deps: $*" >&2; exit 1; }
say() { echo "build-deps: $*" >&2; }

command -v emcc >/dev/null || die "emcc not found: install the emscripten package (make web does)"
command -v apt-get >/dev/null || die "apt-get not found: the sources come from Debian's archive"

cache=${XDG_CACHE_HOME:-$HOME/.cache}/kakera-web
export JOBS=${JOBS:-8}
case ${KAKERA_WEB_THREADS:-0} in
  0) export THREADS=OFF CFLAGS="-O2" LDFLAGS="" ;;
  1) export THREADS=ON CFLAGS="-O2 -pthread" LDFLAGS="-pthread" ;;
  *) die "KAKERA_WEB_THREADS must be 0 or 1, not '${KAKERA_WEB_THREADS}'" ;;
esac
export CXXFLAGS=$CFLAGS
# Debian's emscripten cache is read-only and frozen: the system libraries are built into ours.
export EM_CACHE=$cache/em-cache EM_FROZEN_CACHE=
# emcc's optimiser runs under node and needs Debian's node modules (acorn), which a node
# that is not Debian's own does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mkdir -p "$cache/src" "$EM_CACHE"

# One build at a time per cache: the browser build may call this while another one runs.
exec 9>"$cache/lock"
flock -n 9 || { say "another build holds $cache/lock: waiting for it"; flock 9; }

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

# A deb-src entry mirroring the configured Debian archives, written only where none is.
ensure_deb_src() {
  local entry=/etc/apt/sources.list.d/kakera-deb-src.sources derived
  derived=$(python3 "$here/deb-src.py")
  if [ -n "$derived" ]; then
    say "adding $entry"
    printf '%s\n' "$derived" | $sudo tee "$entry" >/dev/null
    $sudo apt-get update -qq
  elif [ -z "$(apt-cache showsrc zlib 2>/dev/null)" ]; then
    $sudo apt-get update -qq
  fi
}

# The versions apt knows of a source package, newest first.
source_versions() {
  local v sorted=() i
  for v in $(apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -u); do
    i=${#sorted[@]}
    sorted+=("$v")
    while [ "$i" -gt 0 ] && dpkg --compare-versions "${sorted[i - 1]}" lt "$v"; do
      sorted[i]=${sorted[i - 1]}
      i=$((i - 1))
    done
    sorted[i]=$v
  done
  printf '%s\n' "${sorted[@]}"
}

dsc_of() { echo "$cache/src/${1}_${2#*:}.dsc"; }

# True when a .dsc and every file it lists are in the source folder, at their sizes.
dsc_complete() {
  [ -f "$1" ] || return 1
  local size name
  while read -r _ size name; do
    [ "$(stat -c %s "$cache/src/$name" 2>/dev/null)" = "$size" ] || return 1
  done < <(awk '/^Files:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3' "$1")
}

# Prints the newest version of a source package that is here or can be fetched (the archive
# may lack some files of a version); a fetched one stays here for the next builds. A version
# that could not be fetched is noted in $unavailable and not asked for again, so that a warm
# start needs no network (delete the file to try again).
unavailable=$cache/src/unavailable
fetch_source() {
  local pkg=$1 v
  for v in $(source_versions "$pkg"); do
    dsc_complete "$(dsc_of "$pkg" "$v")" && { echo "$v"; return; }
    grep -qxF "$pkg=$v" "$unavailable" 2>/dev/null && continue
    if (cd "$cache/src" && apt-get source --download-only -qq "$pkg=$v" >>fetch.log 2>&1); then
      dsc_complete "$(dsc_of "$pkg" "$v")" && { echo "$v"; return; }
    fi
    echo "$pkg=$v" >>"$unavailable"
    say "$pkg $v could not be fetched (see $cache/src/fetch.log); noted in $unavailable"
  done
  return 1
}

ensure_deb_src

# Which source package and version each library comes from.
declare -A from version
for lib in $WEB_SOURCES; do
  for pkg in "$lib" ${WEB_ALTERNATE[$lib]:-}; do
    if v=$(fetch_source "$pkg"); then
      from[$lib]=$pkg version[$lib]=$v
      break
    fi
  done
  [ -n "${from[$lib]:-}" ] || die "no source package of $lib could be fetched from the apt sources"
done

emver=$(emcc -dumpversion 2>/dev/null) || die "emcc does not run (EM_CACHE=$EM_CACHE)"
emdeb=$(dpkg-query -W -f='${Version}' emscripten 2>/dev/null || echo "$emver")
manifest=$(
  echo "emscripten $emdeb"
  echo "threads $THREADS, flags $CFLAGS"
  for lib in $WEB_SOURCES; do echo "$lib ${from[$lib]} ${version[$lib]}"; done
  cat "$here/recipes.sh"
  if [ -d "$here/patches" ]; then find "$here/patches" -type f -print0 | sort -z | xargs -0r cat; fi
)
key="em$emver-$(printf '%s' "$manifest" | sha256sum | cut -c1-16)"
if [ "$THREADS" = ON ]; then key="$key-mt"; fi
export PREFIX=$cache/$key

if [ -f "$PREFIX/.stamp" ]; then
  say "warm: $PREFIX"
  echo "$PREFIX"
  exit 0
fi

say "cold: building into $PREFIX"
work=$cache/build/$key
rm -rf "$PREFIX" "$work"
mkdir -p "$PREFIX" "$work"
# pkg-config and CMake look in the prefix only, never at the machine's own libraries.
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig EM_PKG_CONFIG_PATH=$PREFIX/lib/pkgconfig
export PKG_CONFIG_PATH=$PREFIX/lib/pkgconfig

unpack() {
  local pkg=$1 v=$2 dest=$3 dsc sub
  dsc=$(dsc_of "$pkg" "$v")
  sub=${WEB_SUBDIR[$pkg]:-}
  if [ -n "$sub" ]; then
    # Only the folder that is needed out of a large package.
    mkdir -p "$dest"
    tar -xf "$cache/src/$(awk '/^Files:/ { on = 1; next } on && $3 ~ /orig\.tar/ { print $3; exit }' "$dsc")" \
      -C "$dest" --strip-components=1 --wildcards "*/$sub/*"
    echo "$dest/$sub"
  else
    dpkg-source -x "$dsc" "$dest" >/dev/null
    echo "$dest"
  fi
}

# One library: unpacked, patched, built by its recipe; the log stays in $work on failure.
build_lib() {
  local lib=$1 pkg=${from[$1]} v=${version[$1]} log=$work/$1.log src p upstream
  say "$lib: $pkg $v"
  src=$(unpack "$pkg" "$v" "$work/$lib" 2>"$log") || { cat "$log" >&2; die "unpacking $pkg $v failed"; }
  for p in "$here/patches/$lib"/*.patch; do
    [ -f "$p" ] || continue
    patch -d "$src" -p1 <"$p" >>"$log" 2>&1 || die "patch $p does not apply to $pkg $v (see $log)"
  done
  upstream=${v#*:}
  upstream=${upstream%-*}
  # A shell of its own, so that the first failing step of a recipe stops it.
  UPSTREAM_VERSION=${upstream%%+*} bash -euo pipefail -c '. "$1" && cd "$2" && "$3"' recipe \
    "$here/recipes.sh" "$src" "recipe_${lib//[.-]/_}" >>"$log" 2>&1 || {
    tail -n 30 "$log" >&2
    die "building $lib from $pkg $v failed (whole log: $log)"
  }
}

started=$SECONDS
for stage in "${WEB_STAGES[@]}"; do
  IFS='|' read -ra lanes <<<"$stage"
  pids=()
  # The jobs shared out among the lanes.
  lane_jobs=$((JOBS / ${#lanes[@]}))
  for lane in "${lanes[@]}"; do
    (
      export JOBS=$((lane_jobs > 0 ? lane_jobs : 1))
      for lib in $lane; do build_lib "$lib"; done
    ) &
    pids+=($!)
  done
  failed=0
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [ "$failed" = 0 ] || die "stopped: a library did not build"
done
say "libraries built in $((SECONDS - started)) s"

# A prefix of static libraries only: what the libraries need goes into the plain link line, so
# that `pkg-config --libs` (and CMake's pkg_check_modules) link them without --static.
for pc in "$PREFIX"/lib/pkgconfig/*.pc; do
  awk '/^Requires.private:/ { rp = rp " " substr($0, 18); next }
       /^Libs.private:/ { lp = lp " " substr($0, 14); next }
       { line[n++] = $0 }
       END {
         for (i = 0; i < n; i++) {
           if (line[i] ~ /^Requires:/) { if (rp ~ /[^ ]/) line[i] = line[i] (line[i] ~ /: *$/ ? "" : ",") rp; rp = "" }
           if (line[i] ~ /^Libs:/) line[i] = line[i] lp
           print line[i]
         }
         if (rp ~ /[^ ]/) print "Requires:" rp
       }' "$pc" >"$pc.new"
  mv "$pc.new" "$pc"
done

say "smoke test"
smoke=$work/smoke
mkdir -p "$smoke"
# shellcheck disable=SC2046
emcc $CFLAGS "$here/smoke.c" -o "$smoke/smoke.js" -sWASM_ASYNC_COMPILATION=0 \
  $(pkg-config --cflags --libs sdl2 SDL2_ttf SDL2_image vorbisfile libunibreak) \
  >"$smoke/build.log" 2>&1 || { cat "$smoke/build.log" >&2; die "the smoke test does not link"; }
if [ "$THREADS" = OFF ]; then
  node "$smoke/smoke.js" >&2 || die "the smoke test fails under node"
else
  say "threads: the smoke test links; it runs in a browser only"
fi

for lib in $WEB_SOURCES; do echo "$lib ${from[$lib]} ${version[$lib]}"; done >"$PREFIX/versions.txt"
echo "emscripten $emdeb" >>"$PREFIX/versions.txt"
# What a build against this prefix needs in its environment.
cat >"$PREFIX/env.sh" <<EOF
export EM_CACHE='$EM_CACHE' EM_FROZEN_CACHE= NODE_PATH='$NODE_PATH'
export PKG_CONFIG_LIBDIR='$PREFIX/lib/pkgconfig' EM_PKG_CONFIG_PATH='$PREFIX/lib/pkgconfig'
EOF
rm -rf "$work"
date -u +%FT%TZ >"$PREFIX/.stamp"
say "done: $PREFIX"
echo "$PREFIX"
