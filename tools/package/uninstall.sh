#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# make uninstall: removes the files of the last make install (CMake's install_manifest.txt, under
# the same DESTDIR) and the folders that install created once they are empty; nothing else.
#   usage: DESTDIR=... uninstall.sh BUILD_DIR
set -eu
build=$1
root=${DESTDIR:-}
manifest=$build/install_manifest.txt
if [ ! -f "$manifest" ] || [ ! -f "$build/install_destdir.txt" ]; then
  echo "uninstall: nothing to remove: no $manifest from make install" >&2
  exit 1
fi
installed=$(cat "$build/install_destdir.txt")
if [ "$installed" != "$root" ]; then
  echo "uninstall: the install went to DESTDIR='$installed', not '$root'" >&2
  exit 1
fi
removed=0
# The manifest names the files without the DESTDIR they went under.
while IFS= read -r f || [ -n "$f" ]; do
  if [ -e "$root$f" ] || [ -L "$root$f" ]; then
    rm -f -- "$root$f"
    removed=$((removed + 1))
  fi
done <"$manifest"
if [ -f "$build/install_dirs.txt" ]; then
  while IFS= read -r d; do
    rmdir -- "$d" 2>/dev/null || true
  done <"$build/install_dirs.txt"
fi
rm -f "$manifest" "$build/install_dirs.txt" "$build/install_destdir.txt"
echo "uninstall: removed $removed files${root:+ under $root}"
