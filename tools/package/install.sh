#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# make install: the game's build folder into DESTDIR/PREFIX, noting the folders the install
# creates, so that make uninstall (uninstall.sh) removes exactly what was put in place.
#   usage: DESTDIR=... install.sh BUILD_DIR PREFIX
set -eu
build=$1
prefix=$2
root=${DESTDIR:-}
cmake=${CMAKE:-cmake}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# A dry run into a scratch folder tells which folders the install will need.
DESTDIR="$stage" "$cmake" --install "$build" --prefix "$prefix" >/dev/null
new=$( (cd "$stage" && find . -mindepth 1 -type d | sed 's|^\.||') | while IFS= read -r d; do
  [ -d "$root$d" ] || printf '%s\n' "$root$d"
done)
if [ -f "$build/install_destdir.txt" ] && [ "$(cat "$build/install_destdir.txt")" != "$root" ]; then
  echo "install: $build holds an install into '$(cat "$build/install_destdir.txt")'; make uninstall that first" >&2
  exit 1
fi
DESTDIR="$root" "$cmake" --install "$build" --prefix "$prefix"
# Deepest first; a second install keeps the folders the first one created.
touch "$build/install_dirs.txt"
{ cat "$build/install_dirs.txt"; printf '%s\n' "$new"; } | grep -v '^$' | LC_ALL=C sort -ru >"$build/install_dirs.txt.new" || true
mv "$build/install_dirs.txt.new" "$build/install_dirs.txt"
printf '%s' "$root" >"$build/install_destdir.txt"
