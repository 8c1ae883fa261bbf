#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# make install then make uninstall on a build folder, staged under a scratch DESTDIR that already
# holds files and folders of others: the installed game plays from its own data, and uninstall
# leaves exactly what was there before.
#   usage: test-install.sh BUILD_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
mkdir -p "$root/usr/share/applications" "$root/usr/share/man/man6" "$root/usr/bin"
echo other >"$root/usr/share/applications/other.desktop"
echo other >"$root/usr/bin/other"
before=$(cd "$root" && find . | LC_ALL=C sort)
# A record from an earlier install of this build folder is set aside and put back.
for f in install_manifest.txt install_dirs.txt install_destdir.txt; do
  [ -f "$build/$f" ] && mv "$build/$f" "$tmp/$f.kept"
done
restore() {
  for f in install_manifest.txt install_dirs.txt install_destdir.txt; do
    rm -f "$build/$f"
    [ -f "$tmp/$f.kept" ] && mv "$tmp/$f.kept" "$build/$f"
  done
  rm -rf "$tmp"
}
trap restore EXIT
fail() {
  echo "install: $*" >&2
  exit 1
}

DESTDIR=$root "$here/install.sh" "$build" /usr >/dev/null
[ -x "$root/usr/bin/kakera" ] || fail "no usr/bin/kakera after make install"
[ -f "$root/usr/share/kakera/data/scenes/TitleScene.json" ] || fail "no usr/share/kakera/data/scenes after make install"
printf 'expect scene TitleScene\n' >"$tmp/title.script"
out=$("$root/usr/bin/kakera" --headless --strict --script "$tmp/title.script" --save-dir "$tmp/save" 2>&1) ||
  fail "the installed game does not reach the title: $out"
# Installing twice records the same folders.
DESTDIR=$root "$here/install.sh" "$build" /usr >/dev/null

if DESTDIR=$tmp/elsewhere "$here/uninstall.sh" "$build" 2>/dev/null; then
  fail "uninstall with another DESTDIR than the install's went ahead"
fi
[ -x "$root/usr/bin/kakera" ] || fail "a refused uninstall removed files"
DESTDIR=$root "$here/uninstall.sh" "$build" >/dev/null
after=$(cd "$root" && find . | LC_ALL=C sort)
if [ "$before" != "$after" ]; then
  echo "$before" >"$tmp/before"
  echo "$after" >"$tmp/after"
  fail "make uninstall did not leave the tree as it was: $(diff "$tmp/before" "$tmp/after" | grep '^[<>]' | head -5 | tr '\n' ' ')..."
fi
echo "install: make install and make uninstall leave the tree as it was"
