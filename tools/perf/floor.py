# SPDX-License-Identifier: GPL-3.0-or-later
"""The floor program (bench/floor/floor.c) built twice: plain, and linked against the libraries the
game's binary (and its window module, when there is one) names as needed, so that the cost of
loading them shows apart from the game's own start-up."""
import glob
import os
import re
import shlex
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOURCE = os.path.join(ROOT, "bench", "floor", "floor.c")


def needed(binary):
    """DT_NEEDED names of an ELF file, in order."""
    out = subprocess.run(["readelf", "-d", binary], check=True, capture_output=True, text=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def resolved(binary):
    """name -> path of the libraries the dynamic loader finds for a binary."""
    out = subprocess.run(["ldd", binary], check=True, capture_output=True, text=True).stdout
    return dict(re.findall(r"^\s*(\S+) => (/\S+)", out, re.M))


def game_objects(exe):
    """The game binary and the shared modules of ours beside it (a window module loaded later)."""
    here = os.path.dirname(exe)
    mods = [p for p in glob.glob(os.path.join(here, "*.so")) + glob.glob(os.path.join(here, "lib", "kakera", "*.so"))
            if "kakera" in os.path.basename(p)]
    return [exe] + sorted(mods)


def game_libraries(exe):
    """Paths of every library the game's objects name, without our own modules."""
    paths = []
    for obj in game_objects(exe):
        where = resolved(obj)
        for name in needed(obj):
            if "kakera" in name:
                continue
            path = where.get(name)
            if not path:
                raise RuntimeError("%s needs %s, which the loader does not find" % (obj, name))
            if path not in paths:
                paths.append(path)
    return paths


def build(exe, out_dir):
    """Returns (floor, floor linked against the game's libraries)."""
    os.makedirs(out_dir, exist_ok=True)
    flags = shlex.split(subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2"], check=True,
                                       capture_output=True, text=True).stdout)
    plain = os.path.join(out_dir, "floor")
    libs = os.path.join(out_dir, "floor-libs")
    subprocess.run(["cc", "-O2", "-o", plain, SOURCE, *flags], check=True)
    subprocess.run(["cc", "-O2", "-o", libs, SOURCE, *flags, "-Wl,--no-as-needed", *game_libraries(exe)], check=True)
    return plain, libs
