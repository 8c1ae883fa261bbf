# SPDX-License-Identifier: GPL-3.0-or-later
"""The read stage: the tables, the dial pictures, the bindings, the English texts and the
handlers the built game registers. Nothing here decides how the scene looks."""
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TABLES = os.path.join(HERE, "tables")


class Tables:
    """What tables/*.tsv say. Object rows: [name, parent, kind, shown, keep, calls, look, file, line]."""

    def __init__(self):
        self.rows = []
        self.arrays = {}  # `# array NAME: a b c` lines: GameManager's object arrays
        self.rects = {}   # optional column 8: a rect in the parent's space
        self.texts = {}   # optional column 9: a localisation key
        # layout.tsv: where an object of any table sits and what it shows (look, rect, text key,
        # where), for objects whose rows live in other tables; a cell `-` keeps the object's own row.
        self.layout = {}
        self.clues = set()  # clues.tsv: in a lock close-up they go below the dials
        # bindings.tsv: component -> [(field, value)] in file order
        self.bindings = {}
        # art-*.tsv: object -> (drawing under data/art/ or "none", keeps its emoji, where)
        self.art = {}
        # spent.tsv: object -> (the object whose showing means a tap has nothing more to give, where)
        self.spent = {}


def parse_rect(cell, where):
    if cell in ("", "-"):
        return None
    try:
        rect = [float(v) for v in cell.split(",")]
    except ValueError:
        rect = []
    if len(rect) != 4:
        sys.exit("%s: rect takes x,y,w,h" % where)
    return rect


def _layout_row(t, cells, where, problems):
    cells += ["-"] * (4 - len(cells))
    name, look, rect, text = [c.strip() for c in cells[:4]]
    if name in t.layout:
        problems.append("%s: %s is laid out twice" % (where, name))
    t.layout[name] = (None if look == "-" else look, parse_rect(rect, where), None if text in ("", "-") else text,
                      where)


def _art_row(t, cells, where, problems):
    cells += ["-"] * (3 - len(cells))
    name, art, emoji = [c.strip() for c in cells[:3]]
    if name in t.art:
        problems.append("%s: %s has art twice (also %s)" % (where, name, t.art[name][2]))
    if art != "none" and not art.endswith(".svg"):
        problems.append("%s: art of %s is %r, neither an .svg file nor none" % (where, name, art))
    if emoji not in ("-", "keep"):
        problems.append("%s: the emoji column of %s takes keep or -, not %r" % (where, name, emoji))
    t.art[name] = (art, emoji == "keep", where)


def _spent_row(t, cells, where, problems):
    if len(cells) != 2:
        sys.exit("%s: a spent row takes the tappable and the object that marks it spent" % where)
    name, marker = [c.strip() for c in cells]
    if name in t.spent:
        problems.append("%s: %s is spent twice (also %s)" % (where, name, t.spent[name][1]))
    t.spent[name] = (marker, where)


def _binding_row(t, cells, where):
    if len(cells) != 4:
        sys.exit("%s: a binding takes component, field, kind and value" % where)
    component, field, kind, value = [c.strip() for c in cells]
    if kind == "text":
        v = value
    elif kind == "list":
        v = value.split()
    else:
        sys.exit("%s: binding kind %r is neither text nor list" % (where, kind))
    t.bindings.setdefault(component, []).append((field, v))


def _object_row(t, fn, n, cells, where, problems):
    if len(cells) < 5:
        sys.exit("%s: expected at least 5 columns" % where)
    cells += ["-"] * (9 - len(cells))
    name, parent, kind, shown, keep, calls, look, rect, text = [c.strip() for c in cells[:9]]
    calls = [] if calls in ("", "-") else calls.split()
    rect = parse_rect(rect, where)
    # An object listed in several tables takes the rect and text that one of them gives; two
    # different ones are a mistake, not a choice of the reading order.
    if rect:
        if t.rects.get(name) and t.rects[name] != rect:
            problems.append("%s: %s has another rect in an earlier table" % (where, name))
        t.rects[name] = rect
    if text not in ("", "-"):
        if t.texts.get(name, text) != text:
            problems.append("%s: %s has another text key in an earlier table" % (where, name))
        t.texts[name] = text
    if fn == "clues.tsv":
        t.clues.add(name)
    t.rows.append([name, parent, kind, int(shown), int(keep), calls, "" if look == "-" else look, fn, n])


def tables():
    """Every table, in file-name order; the header line says which kind of table it is."""
    t = Tables()
    problems = []
    for fn in sorted(os.listdir(TABLES)):
        if not fn.endswith(".tsv"):
            continue
        header = None
        for n, line in enumerate(open(os.path.join(TABLES, fn), encoding="utf-8"), 1):
            line = line.rstrip("\n")
            m = re.match(r"#\s*array\s+(\w+)\s*:\s*(.*)$", line)
            if m:
                t.arrays[m.group(1)] = m.group(2).split()
                continue
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            cells = line.split("\t")
            if header is None:
                header = cells
                continue
            where = "%s:%d" % (fn, n)
            if header[:2] == ["name", "look"]:
                _layout_row(t, cells, where, problems)
            elif header[:2] == ["name", "art"]:
                _art_row(t, cells, where, problems)
            elif header[:2] == ["name", "spent"]:
                _spent_row(t, cells, where, problems)
            elif header[:2] == ["component", "field"]:
                _binding_row(t, cells, where)
            elif header[:3] == ["name", "parent", "kind"]:
                _object_row(t, fn, n, cells, where, problems)
            else:
                sys.exit("%s:1: unknown table header %s" % (fn, " ".join(header)))
    if problems:
        sys.exit("\n".join(problems))
    return t


def dial_pictures():
    """dials.tsv: lock NN -> its pictures, value 0 first."""
    dials = {}
    for line in open(os.path.join(HERE, "dials.tsv"), encoding="utf-8"):
        cells = line.rstrip("\n").split("\t")
        if cells[0][:1].isdigit():
            dials[cells[0]] = cells[1].split()
    return dials


def locale(code):
    path = os.path.join(ROOT, "data", "locale", code + ".json")
    return json.load(open(path, encoding="utf-8"))["terms"]


def registered_handlers():
    """Every Component.Handler the built game registers (kakera --list-handlers)."""
    exe = os.environ.get("KAKERA_BIN", os.path.join(ROOT, "build", "release", "kakera"))
    if not os.path.exists(exe):
        sys.exit("build the game first (make build), or set KAKERA_BIN: %s is missing" % exe)
    out = subprocess.run([exe, "--list-handlers"], check=True, capture_output=True, text=True).stdout
    return set(out.split())
