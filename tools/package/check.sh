#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built package as a player gets it: its files, its dependencies, lintian, the desktop file
# and metainfo it carries, and the game started from its unpacked files. One line per failure;
# the machine's installed set is left alone.
#   usage: check.sh [OUT]   (default OUT: build/deb, where build-deb.sh leaves the package)
set -uo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$src/build/deb}
version=$("$src/tools/package/version.sh") || exit 1
arch=$(dpkg --print-architecture)
fails=0
fail() {
  echo "package: $*" >&2
  fails=$((fails + 1))
}

debs=("$out"/kakera_"$version"-*_"$arch".deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "package: want one $out/kakera_${version}-N_$arch.deb (make deb builds it), found: ${debs[*]}" >&2
  exit 1
fi
deb=${debs[0]}
changes=${deb%.deb}.changes
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg -x "$deb" "$tmp/root"
files=$(cd "$tmp/root" && find . ! -type d | sed 's|^\./|/|' | LC_ALL=C sort)
has() { grep -qxE -- "$1" <<<"$files"; }

# Where everything lies.
has /usr/games/kakera || fail "no /usr/games/kakera"
others=$(grep -vE '^/usr/(games/kakera|lib/games/kakera/kakera-window\.so|share/games/kakera/.*|share/(applications|metainfo|man/man6|doc/kakera)/.*|share/icons/hicolor/.*)$' <<<"$files")
[ -z "$others" ] || fail "files outside the game's places: $(tr '\n' ' ' <<<"$others")"
for f in $(cd "$src/data" && find . -type f | sed 's|^\./||'); do
  has "/usr/share/games/kakera/$f" || fail "data file $f is not in /usr/share/games/kakera"
done
music=$(cd "$out" && ls kakera-"$version"/obj-*/music/*.ogg 2>/dev/null)
[ -n "$music" ] || fail "the package build rendered no music"
for m in $music; do
  has "/usr/share/games/kakera/music/$(basename "$m")" || fail "music $(basename "$m") is not in /usr/share/games/kakera/music"
done
has /usr/share/man/man6/kakera\.6\.gz || fail "no manual page /usr/share/man/man6/kakera.6.gz"
has /usr/share/doc/kakera/copyright || fail "no /usr/share/doc/kakera/copyright"
has /usr/lib/games/kakera/kakera-window\.so || fail "no window front end /usr/lib/games/kakera/kakera-window.so"
exes=$(cd "$tmp/root" && find . -type f -perm -u+x ! -name kakera-window.so | sed 's|^\./|/|')
[ "$exes" = /usr/games/kakera ] || fail "executables besides the game (tests, tools?): $(tr '\n' ' ' <<<"$exes")"
tests=$(grep -iE '(_tests|_bench|Replay|Fuzz|/tests?/)' <<<"$files")
[ -z "$tests" ] || fail "test files in the package: $(tr '\n' ' ' <<<"$tests")"

# The fields, the dependencies.
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "Section is '$(dpkg-deb -f "$deb" Section)', not games"
depends=$(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*//; s/^ *//; s/ *$//' | grep -v '^$')
for p in fonts-dejavu-core fonts-noto-cjk fonts-noto-color-emoji libsdl2-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 \
  libvorbisfile3; do
  grep -qx -- "$p" <<<"$depends" || fail "Depends lacks $p: $(dpkg-deb -f "$deb" Depends)"
done
dev=$(grep -E -- '-dev$' <<<"$depends")
[ -z "$dev" ] || fail "Depends names development packages: $(tr '\n' ' ' <<<"$dev")"

# The desktop entry and the metainfo it carries, as the desktop's tools read them.
desktops=$(grep -E '^/usr/share/applications/[^/]+\.desktop$' <<<"$files")
[ -n "$desktops" ] || fail "no desktop file in /usr/share/applications"
for d in $desktops; do
  out_=$(desktop-file-validate "$tmp/root$d" 2>&1) || fail "desktop-file-validate $d: $(tr '\n' ' ' <<<"$out_")"
  [ -z "$out_" ] || echo "$out_"
  icon=$(sed -n 's/^Icon=//p' "$tmp/root$d" | head -1)
  has "/usr/share/icons/hicolor/[^/]+/apps/$icon\.(png|svg)" || fail "$d: no icon '$icon' in /usr/share/icons/hicolor/*/apps"
  exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$tmp/root$d" | head -1)
  [ "$exec" = kakera ] || [ "$exec" = /usr/games/kakera ] || fail "$d: Exec=$exec does not start the game"
done
metainfos=$(grep -E '^/usr/share/metainfo/[^/]+\.metainfo\.xml$' <<<"$files")
[ -n "$metainfos" ] || fail "no metainfo in /usr/share/metainfo"
for m in $metainfos; do
  out_=$(appstreamcli validate --no-net "$tmp/root$m" 2>&1) || fail "appstreamcli validate $m: $(tr '\n' ' ' <<<"$out_")"
  release=$(grep -o '<release [^>]*version="[^"]*"' "$tmp/root$m" | head -1 | sed 's/.*version="\([^"]*\)"/\1/')
  [ "$release" = "$version" ] || fail "$m: newest release is '$release', the project's version is $version"
done

# lintian on the source and binary packages: no errors (the warnings left are in docs/packaging.md).
if [ -f "$changes" ]; then
  lint=$(lintian --fail-on error --tag-display-limit 0 "$changes" 2>&1 | { grep -v '^running with root privileges' || true; })
  status=$?
  [ -z "$lint" ] || echo "$lint"
  errors=$(grep '^E:' <<<"$lint")
  if [ $status -ne 0 ] || [ -n "$errors" ]; then
    fail "lintian on $changes: $(tr '\n' ' ' <<<"${errors:-$lint}")"
  fi
else
  fail "no $changes beside the package"
fi

# The game from the unpacked files, finding its own data and music: the title, then the game.
game=$tmp/root/usr/games/kakera
run=$("$game" --headless --strict --script "$src/tests/scripts/title_start.script" --save-dir "$tmp/save" \
  --audio-out "$tmp/title.wav" 2>&1) || fail "the unpacked game does not play title_start.script: $(tr '\n' ' ' <<<"$run")"
[ -z "$run" ] || fail "the unpacked game warns: $(tr '\n' ' ' <<<"$run")"
# Alone, away from its data, the game says where it looked: the installed data folder among them.
mkdir -p "$tmp/alone"
cp "$game" "$tmp/alone/kakera"
alone=$(cd "$tmp/alone" && ./kakera --headless --script "$src/tests/scripts/title_start.script" 2>&1)
grep -q '/usr/share/games/kakera[,;]' <<<"$alone" ||
  fail "/usr/games/kakera does not look for its data in /usr/share/games/kakera: $alone"
# A picture loads the window front end from the unpacked /usr/lib/games/kakera.
shot=$("$game" --screenshot "$tmp/title.png" --screenshot-size 90x160 --script "$src/tests/scripts/title_start.script" \
  --save-dir "$tmp/save-shot" 2>&1) && [ -s "$tmp/title.png" ] ||
  fail "the unpacked game draws no picture: $(tr '\n' ' ' <<<"$shot")"
said=$("$game" --version 2>&1)
grep -qw -- "$version" <<<"$said" || fail "'kakera --version' says '$said', not $version"

if [ $fails -ne 0 ]; then
  echo "package: $fails problems in $deb" >&2
  exit 1
fi
echo "package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB): files, Depends, lintian, desktop entry, metainfo and a run from its unpacked files pass"
