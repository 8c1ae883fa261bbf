#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The two fonts of the browser build, cut down to the characters the game can show.

Every string of data/locale/*.json and data/scenes/*.json, plus printable ASCII (the engine's own
notices), decides what is kept. The text collection keeps its four regional faces (JP first, as
the game opens face 0) sharing one glyph table; the colour emoji font keeps its bitmaps
(CBDT/CBLC) and the sequences that join emoji.

  subset_fonts.py --data data --text NotoSansCJK-Regular.ttc --emoji NotoColorEmoji.ttf --out DIR
"""
import argparse
import json
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

REGIONS = ("JP", "KR", "SC", "TC")  # the faces the game picks per language, JP the default
ALWAYS = {chr(c) for c in range(0x20, 0x7F)} | {"\u00a0", "\u2026", "\u2014", "\u2013", "\u00b7"}
JOINERS = {"\u200d", "\ufe0f", "\ufe0e", "\u20e3"}  # emoji sequences are built with these


def strings(node):
    if isinstance(node, str):
        yield node
    elif isinstance(node, dict):
        for k, v in node.items():
            yield k
            yield from strings(v)
    elif isinstance(node, list):
        for v in node:
            yield from strings(v)


def used_characters(data):
    chars = set(ALWAYS)
    files = sorted((data / "locale").glob("*.json")) + sorted((data / "scenes").glob("*.json"))
    if not files:
        sys.exit(f"subset_fonts: no locale or scene files under {data}")
    for f in files:
        try:
            doc = json.loads(f.read_text(encoding="utf-8"))
        except (OSError, ValueError) as e:
            sys.exit(f"subset_fonts: cannot read {f}: {e}")
        for s in strings(doc):
            chars.update(s)
    return chars


def options(**extra):
    o = subset.Options()
    o.layout_features = ["*"]  # line layout and the emoji sequences
    o.name_IDs = ["*"]  # the family names pick the regional face
    o.notdef_outline = True
    o.recalc_timestamp = False  # the same input gives the same bytes
    for k, v in extra.items():
        setattr(o, k, v)
    return o


def subset_text(src, chars, out):
    collection = TTCollection(str(src))
    faces = {}
    for font in collection.fonts:
        family = font["name"].getDebugName(1) or ""
        for region in REGIONS:
            if family.endswith(" " + region) and "Mono" not in family:
                faces.setdefault(region, font)
    missing = [r for r in REGIONS if r not in faces]
    if missing:
        sys.exit(f"subset_fonts: {src} has no face for {', '.join(missing)}")
    unicodes = [ord(c) for c in chars]
    # One glyph set for all faces: the faces share their outlines, so the saved tables are shared too.
    glyphs = set()
    for region in REGIONS:
        s = subset.Subsetter(options())
        s.populate(unicodes=unicodes)
        s._prune_pre_subset(faces[region])
        s._closure_glyphs(faces[region])
        glyphs |= s.glyphs_retained
    kept = TTCollection()
    for region in REGIONS:
        font = faces[region]
        s = subset.Subsetter(options())
        s.populate(glyphs=sorted(glyphs), unicodes=unicodes)
        s.subset(font)
        kept.fonts.append(font)
    kept.save(str(out), shareTables=True)


def subset_emoji(src, chars, out):
    font = TTFont(str(src))
    cmap = font.getBestCmap()
    wanted = [ord(c) for c in chars | JOINERS if ord(c) in cmap]
    s = subset.Subsetter(options())
    s.populate(unicodes=wanted)
    s.subset(font)
    for table in ("CBDT", "CBLC"):
        if table not in font:
            sys.exit(f"subset_fonts: {src} lost its {table} table")
    font.save(str(out))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--data", type=pathlib.Path, required=True)
    ap.add_argument("--text", type=pathlib.Path, required=True)
    ap.add_argument("--emoji", type=pathlib.Path, required=True)
    ap.add_argument("--out", type=pathlib.Path, required=True)
    a = ap.parse_args()
    chars = used_characters(a.data)
    a.out.mkdir(parents=True, exist_ok=True)
    subset_text(a.text, chars, a.out / a.text.name)
    subset_emoji(a.emoji, chars, a.out / a.emoji.name)
    for f in (a.text, a.emoji):
        print(f"{f.name}: {f.stat().st_size} -> {(a.out / f.name).stat().st_size} bytes, {len(chars)} characters")


if __name__ == "__main__":
    main()
