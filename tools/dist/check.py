#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks of what the build makes for the desktop, as the tools a distribution uses see it.

  check.py COMMON validate   the install tree passes desktop-file-validate and appstreamcli
  check.py COMMON icons      the PNG icons exist at their sizes
  check.py COMMON man        the manual page reads cleanly and lists every option of --help
  check.py COMMON versions   the metainfo's newest release and the manual page carry the version
COMMON: --source DIR --build DIR --version X.Y.Z --kakera BIN
"""
import argparse
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen  # noqa: E402

PACKAGES = {"desktop-file-validate": "desktop-file-utils", "appstreamcli": "appstream", "groff": "groff-base",
            "mandoc": "mandoc", "lexgrog": "man-db", "man": "man-db"}


class CheckError(Exception):
    pass


def tool(name):
    path = shutil.which(name)
    if not path:
        raise CheckError(f"{name} not found (apt-get install {PACKAGES[name]})")
    return path


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def silent(cmd, what):
    """Runs a checker that must pass and say nothing at all (warnings and hints count)."""
    r = run(cmd)
    said = (r.stdout + r.stderr).strip()
    if r.returncode != 0 or said:
        raise CheckError(f"{what}: exit {r.returncode}\n{said}")


def appstream(cmd, what):
    r = run(cmd)
    print(f"{what}:\n{r.stdout.strip()}")
    if r.returncode != 0:
        raise CheckError(f"{what}: exit {r.returncode}\n{r.stderr.strip()}")


def validate(a):
    with tempfile.TemporaryDirectory() as tmp:
        root = Path(tmp)
        r = run([a.cmake, "--install", str(a.build), "--prefix", str(root / "usr")])
        if r.returncode != 0:
            raise CheckError(f"cmake --install: exit {r.returncode}\n{r.stderr.strip()}")
        share = root / "usr/share"
        wanted = [f"applications/{gen.APP_ID}.desktop", f"metainfo/{gen.APP_ID}.metainfo.xml",
                  "icons/hicolor/scalable/apps/kakera.svg", "man/man6/kakera.6"]
        wanted += [f"icons/hicolor/{s}x{s}/apps/kakera.png" for s in a.sizes]
        missing = [w for w in wanted if not (share / w).is_file()]
        if missing:
            raise CheckError(f"not installed under {share}: {', '.join(missing)}")
        silent([tool("desktop-file-validate"), str(share / wanted[0])], "desktop-file-validate")
        appstream([tool("appstreamcli"), "validate-tree", "--no-net", "--strict", str(root)],
                  "appstreamcli validate-tree")
        # The screenshots, left out while they have no web address, must validate once they get one.
        shots = root / "shots.metainfo.xml"
        shots.write_text(gen.metainfo(a.source, gen.languages(a.source), "https://example.org/kakera/screenshots"),
                         encoding="utf-8")
        if "<screenshot" not in shots.read_text(encoding="utf-8"):
            raise CheckError("the metainfo made with a screenshot address has no screenshots")
        appstream([tool("appstreamcli"), "validate", "--no-net", "--strict", str(shots)],
                  "appstreamcli validate, with screenshots")


def png_size(path):
    head = path.read_bytes()[:26]
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise CheckError(f"{path}: not a PNG")
    width, height, depth, colour = struct.unpack(">IIBB", head[16:26])
    return width, height, depth, colour


def icons(a):
    for s in a.sizes:
        png = a.build / "icons" / str(s) / "kakera.png"
        if not png.is_file():
            raise CheckError(f"{png}: missing")
        w, h, depth, colour = png_size(png)
        if (w, h) != (s, s) or depth != 8 or colour != 6:
            raise CheckError(f"{png}: {w}x{h}, {depth}-bit colour type {colour}; wanted {s}x{s} 8-bit RGBA")
        print(f"{png}: {w}x{h} RGBA")


def man_page(a):
    return a.build / "dist/kakera.6"


def man(a):
    page = man_page(a)
    if not page.is_file():
        raise CheckError(f"{page}: missing")
    silent([tool("groff"), "-man", "-ww", "-z", "-Kutf8", str(page)], "groff -man -ww")
    silent([tool("mandoc"), "-Tlint", "-Wwarning", str(page)], "mandoc -Tlint")
    r = run([tool("lexgrog"), str(page)])
    if r.returncode != 0 or "kakera - " not in r.stdout:
        raise CheckError(f"lexgrog finds no NAME line in {page}: {r.stdout.strip()}")
    r = run([tool("man"), "-l", str(page)], env={"MANWIDTH": "80", "PATH": "/usr/bin:/bin", "LANG": "C.UTF-8"})
    if r.returncode != 0 or r.stderr.strip():
        raise CheckError(f"man -l: exit {r.returncode}\n{r.stderr.strip()}")
    text = page.read_text(encoding="utf-8")
    helped = run([a.kakera, "--help"])
    options = sorted(set(re.findall(r"(?<![\w-])(--?[a-z][a-z0-9-]*)", helped.stdout)))
    if helped.returncode != 0 or not options:
        raise CheckError(f"{a.kakera} --help lists no options (exit {helped.returncode})")
    absent = [o for o in options if "\\fB" + o.replace("-", "\\-") + "\\fR" not in text]
    if absent:
        raise CheckError(f"{page}: --help has options the manual page lacks: {' '.join(absent)}")
    print(f"{page}: clean; {len(options)} options of --help, all in it")


def versions(a):
    releases = [r.get("version") for r in ET.parse(a.source / gen.METAINFO_TEMPLATE).getroot().iter("release")]
    if not releases or releases[0] != a.version:
        raise CheckError(f"{gen.METAINFO_TEMPLATE}: the newest release is {releases[:1] or 'none'}, "
                         f"the project's version {a.version} (add its <release> first)")
    th = next((line for line in man_page(a).read_text(encoding="utf-8").splitlines() if line.startswith(".TH")), "")
    if f'"kakera {a.version}"' not in th:
        raise CheckError(f"{man_page(a)}: the title line '{th}' does not carry version {a.version}")
    print(f"version {a.version}: metainfo release and manual page agree")


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--source", type=Path, required=True)
    ap.add_argument("--build", type=Path, required=True)
    ap.add_argument("--version", required=True)
    ap.add_argument("--kakera", required=True)
    ap.add_argument("--cmake", default="cmake", help="the cmake that installs the build (validate)")
    ap.add_argument("what", choices=["validate", "icons", "man", "versions"])
    ap.add_argument("--sizes", type=int, nargs="+", default=[48, 64, 128, 256])
    a = ap.parse_args(argv)
    try:
        {"validate": validate, "icons": icons, "man": man, "versions": versions}[a.what](a)
    except (CheckError, gen.GenError, OSError) as e:
        print(f"check.py {a.what}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
