#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# make deb: the Debian package, built from a copy of the tree so that dpkg-buildpackage's outputs
# (written beside the source folder) land in OUT, not beside the clone.
#   usage: JOBS=N build-deb.sh [OUT]   (default OUT: build/deb)
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$src/build/deb}
version=$("$src/tools/package/version.sh")
tree=$out/kakera-$version
rm -rf "$out"
mkdir -p "$tree"
# The files git knows (committed or new, not ignored) as they are in the work tree.
if [ "$(git -C "$src" rev-parse --show-toplevel 2>/dev/null)" = "$src" ]; then
  git -C "$src" ls-files -z -co --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$src/$f" ] && printf '%s\0' "$f"; done |
    tar -C "$src" --null -T - -cf - | tar -C "$tree" -xf -
else
  tar -C "$src" --exclude=./build --exclude=./.git -cf - . | tar -C "$tree" -xf -
fi
tar -C "$out" --exclude="kakera-$version/debian" -czf "$out/kakera_$version.orig.tar.gz" "kakera-$version"
if ! (cd "$tree" && dpkg-buildpackage -us -uc -j"${JOBS:-8}") >"$out/build.log" 2>&1; then
  tail -40 "$out/build.log"
  echo "deb: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
fi
for f in "$out"/kakera_*.deb; do echo "deb: $f ($(du -k "$f" | cut -f1) KiB)"; done
