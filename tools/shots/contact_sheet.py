#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""One picture of the whole game: every location, every close-up and both endings, as the two
whole-game scripts meet them, in a grid with their names.

python3 tools/shots/contact_sheet.py --lang ja --out docs/screenshots/contact-ja.png [--bin build/release/kakera]

The game draws each view the first time it settles (kakera --screenshot-views); ImageMagick's
montage lays them out.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPTS = ["tests/scripts/perfect_ending.script", "tests/scripts/normal_ending.script"]
CELL = "150x267"  # a 540x960 picture at a quarter of its area


def views(binary, lang, script, out):
    """The script's views in one language: its presses of the language buttons are left out."""
    save = tempfile.mkdtemp(prefix="kakera-sheet-save-")
    try:
        played = os.path.join(save, os.path.basename(script))
        with open(os.path.join(ROOT, script), encoding="utf-8") as f:
            lines = [l for l in f if not re.match(r"\s*use\s+PushButton_Languag_", l)]
        with open(played, "w", encoding="utf-8") as f:
            f.writelines(lines)
        subprocess.run([binary, "--screenshot-views", out, "--screenshot-size", "540x960", "--save-dir",
                        os.path.join(save, "save"), "--system-language", lang, "--script", played], check=True)
    finally:
        shutil.rmtree(save, ignore_errors=True)


def wanted(view):
    """Locations, close-ups and endings: no upper-layer views over them, no title."""
    return "+" not in view and view != "TitleScene"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--lang", default="en")
    ap.add_argument("--out", required=True)
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "release", "kakera"))
    a = ap.parse_args()
    if not shutil.which("montage"):
        sys.exit("contact_sheet.py: montage is missing (apt-get install imagemagick)")
    work = tempfile.mkdtemp(prefix="kakera-sheet-")
    try:
        cells, seen = [], set()
        for i, script in enumerate(SCRIPTS):
            folder = os.path.join(work, str(i))
            views(a.bin, a.lang, script, folder)
            for fn in sorted(os.listdir(folder)):
                view = re.sub(r"^\d+-", "", fn[:-4])
                if wanted(view) and view not in seen:
                    seen.add(view)
                    cells.append((view.replace("GameScene-", ""), os.path.join(folder, fn)))
        args = ["montage", "-background", "#20242c", "-fill", "#f3ead8", "-pointsize", "12", "-tile", "10x",
                "-geometry", CELL + "+6+6", "-title", "Kakera (%s): %d views" % (a.lang, len(cells))]
        for label, path in cells:
            args += ["-label", label, path]
        subprocess.run(args + [a.out], check=True)
        print("%s: %d views" % (a.out, len(cells)))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
