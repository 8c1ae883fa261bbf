# SPDX-License-Identifier: GPL-3.0-or-later
"""The layout stage: a rect for every object, in its parent's space. The tables' own rects win,
then the skeleton's, the close-up headers, the lock rule (style.lock_layout), the areas on the
rooms panel and the move strips; whatever is left is gridded inside its parent."""
import math
import os
import re

import frame
import style

# A location's contents keep clear of the edge strips where its move buttons lie: the move
# buttons draw above the room, so a prop under one could never be tapped.
AREA_INSET = 130
# What lies on a button (the bottle in the open fridge, the charm on the open bed) takes its
# lower part, so the button's own face, its centre, stays free to be tapped.
ON_BUTTON_TOP = 0.55

TAKES_TAPS = {"closeup", "cover", "button", "dial"}
# A dial the lock's answer never reads is laid out with no size: not drawn, out of every tap's
# reach, yet still bound (scripts and saves name it).
UNREAD_DIAL = [0, 0, 0, 0]


def read_dials():
    """dials.tsv: lock NN -> how many dials its answer reads (the first ones of the lock)."""
    counts = {}
    for line in open(os.path.join(os.path.dirname(__file__), "dials.tsv"), encoding="utf-8"):
        cells = line.rstrip("\n").split("\t")
        if cells[0][:1].isdigit():
            counts[cells[0]] = len(cells[2].split())
    return counts


class Layout:
    def __init__(self):
        self.rects = {}
        self.bands = set()  # the locked things and their other states: a calm band under the dials
        self.bare = set()   # dial panels and clue-carrying states that show no picture of their own


def run(s, t):
    """s: the merged scene (rows, children, decor, area_pos, move_dir); t: the tables."""
    out = Layout()
    rows, children = s.rows, s.children
    fixed = frame.fixed_rects()
    fixed.update({n: d[2] for n, d in s.decor.items()})
    planned = {}

    def authored(c):
        if c in t.layout and t.layout[c][1]:
            return t.layout[c][1]
        return t.rects.get(c)

    is_dial = lambda c: rows[c][2] == "dial"
    reads = read_dials()

    def read(dial):
        m = re.match(r"ans(\d\d)Dial(\d+)$", dial)
        if not m or m.group(1) not in reads:
            raise SystemExit("dials.tsv: no answer for the dial %s" % dial)
        return int(m.group(2)) <= reads[m.group(1)]

    def plan_lock(root, kids, header):
        """A close-up whose children carry dials is laid out as a lock (style.lock_layout)."""
        bodies = [c for c in kids if any(is_dial(g) for g in children.get(c, []))]

        def role(c):
            if header[c] or c.endswith("_Panel") or rows[c][2] == "cover":
                return None
            if c in bodies:
                return "body"
            if re.match(r"ans\d\d[A-Z]?Correct$", c):
                return "solved"
            if c in t.clues or rows[c][2] == "label":
                return "piece"
            # Named after a locked part (door 1 / door 2, book L / book L open): another state of it.
            if any(style._prefix(b, c) > style._prefix(b, root) + 1 for b in bodies):
                return "state"
            if rows[c][5] or any(g in t.clues for g in children.get(c, [])):
                return "piece"
            return "state"
        info = []
        for c in kids:
            gk = children.get(c, [])
            info.append((c, role(c), [g for g in gk if is_dial(g) and read(g)], [g for g in gk if not is_dial(g)]))
            planned.update({g: list(UNREAD_DIAL) for g in gk if is_dial(g) and not read(g) and not authored(g)})
        if not any(k[1] == "body" for k in info):
            return
        # A locked thing keeps the width of all its dials, read or not: the books and cases of a
        # two-part lock stay where they were and only their dials change.
        weights = {c: sum(1 for g in children.get(c, []) if is_dial(g)) for c in kids}
        for name, rect in style.lock_layout(info, weights).items():
            if not authored(name):
                planned[name] = rect
        out.bands.update(k[0] for k in info if k[1] in ("body", "state"))
        # A dial panel over another look of its part (the open page under the dials) shows no
        # picture of its own: the page is the picture.
        if any(k[1] == "state" for k in info):
            out.bare.update(k[0] for k in info if k[1] == "body" and rows[k[0]][2] == "group")
        # Nor does a state that carries a clue (the opened page, the open rack): the clue is.
        for c, r, _, marks in info:
            if r == "state" and any(g in t.clues for g in marks):
                out.bare.add(c)

    def place(parent, box):
        kids = children.get(parent, [])
        pkind = rows[parent][2] if parent in rows else ""
        header = {c: style.closeup_rects(c, pkind) for c in kids}
        if pkind == "closeup":
            plan_lock(parent, kids, header)
        grid = [c for c in kids if rows[c][2] not in ("cover", "closeup") and c not in fixed and not authored(c)
                and c not in s.move_dir and not header[c] and c not in planned
                and not (rows[c][2] == "group" and c in s.groups)]
        cols = max(1, math.ceil(math.sqrt(len(grid))))
        lines = max(1, math.ceil(len(grid) / cols))
        x0 = y0 = AREA_INSET if parent in s.area_pos else 0
        gw, gh = box[2] - 2 * x0, box[3] - 2 * y0
        if pkind == "closeup":
            x0, y0, gw, gh = style.CLOSEUP_BODY
        if pkind == "button" and any(rows[c][2] in TAKES_TAPS for c in kids):
            y0, gh = box[3] * ON_BUTTON_TOP, box[3] * (1 - ON_BUTTON_TOP)
        cw, ch = gw / cols, gh / lines
        for c in kids:
            if authored(c):
                r = authored(c)
            elif c in fixed:
                r = fixed[c]
            elif header[c]:
                r = header[c]
            elif c in planned:
                r = planned[c]
            elif c in s.area_pos:
                r = [s.area_pos[c][0], s.area_pos[c][1], 1000, 1000]
            elif c in s.move_dir:
                r = style.MOVE_RECTS[s.move_dir[c]]
            elif rows[c][2] in ("cover", "closeup") or c in s.groups:
                r = [0, 0, box[2], box[3]]
            else:
                i = grid.index(c)
                col, line = i % cols, i // cols
                r = [round(x0 + col * cw + cw * 0.06, 1), round(y0 + line * ch + ch * 0.06, 1), round(cw * 0.88, 1),
                     round(ch * 0.88, 1)]
            out.rects[c] = r
            place(c, r)

    place("", frame.CANVAS)
    return out
