#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# debian/changelog's newest version must be the project line's version with a Debian revision
# (1.0.0 -> 1.0.0-N). Prints the project version.
#   usage: version.sh [PROJECT_VERSION]   (default: read from CMakeLists.txt's project line)
set -eu
src=$(cd "$(dirname "$0")/../.." && pwd)
project=${1:-$(sed -n 's/^project(kakera VERSION \([^ )]*\).*/\1/p' "$src/CMakeLists.txt")}
if [ -z "$project" ]; then
  echo "version: no 'project(kakera VERSION ...)' line in $src/CMakeLists.txt" >&2
  exit 1
fi
changelog=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
case $changelog in
  "$project"-[0-9]*) printf '%s\n' "$project" ;;
  *)
    echo "debian/changelog: version $changelog, but the project line says $project (want $project-N)" >&2
    exit 1
    ;;
esac
