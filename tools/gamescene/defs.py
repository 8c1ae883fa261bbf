# SPDX-License-Identifier: GPL-3.0-or-later
"""The C++ .def lists of src/game that the scene shares with the game: the house map, the
close-ups, the dial locks and the sound slots. Each fact is written there once; this reads it."""
import os
import re
import sys

from read import ROOT

GAME = os.path.join(ROOT, "src", "game")


def _split(args):
    """Top-level comma-separated arguments; a parenthesised argument stays whole."""
    out, depth, cur = [], 0, ""
    for ch in args:
        depth += {"(": 1, ")": -1}.get(ch, 0)
        if ch == "," and depth == 0:
            out.append(cur.strip())
            cur = ""
        else:
            cur += ch
    if cur.strip():
        out.append(cur.strip())
    return out


def rows(fn, macros):
    """(macro, [arguments], where) of every row of src/game/<fn> that calls one of macros; a row
    may go on over several lines until its parentheses close."""
    path = os.path.join(GAME, fn)
    pending, start, out = "", 0, []
    for n, line in enumerate(open(path, encoding="utf-8"), 1):
        code = line.split("//")[0].strip()
        if not pending:
            m = re.match(r"(GM_\w+)\(", code)
            if not m or m.group(1) not in macros:
                continue
            start = n
        pending += " " + code
        if pending.count("(") == pending.count(")"):
            m = re.match(r"\s*(GM_\w+)\((.*)\)\s*$", pending)
            if not m:
                sys.exit("%s:%d: cannot read this row" % (fn, start))
            out.append((m.group(1), _split(m.group(2)), "%s:%d" % (fn, start)))
            pending = ""
    if pending:
        sys.exit("%s:%d: row never closes" % (fn, start))
    return out


def steps(cell):
    """A parenthesised step list, (SHOW(a), HIDE(b)), as [(name, shown)]."""
    return [(name, op == "SHOW") for op, name in re.findall(r"(SHOW|HIDE)\((\w+)\)", cell)]


class Place:
    def __init__(self, pid, x, y, group, wall, arrival=None):
        self.id, self.x, self.y = pid, x, y
        self.area = "area_" + pid
        self.group = group        # the move-button group, or None (the roof)
        self.wall = wall          # the wall cover of a room, or None
        self.arrival = arrival    # the roof: the slow panel move that brings it in view
        self.moves = []


class Move:
    """A button of a move-button group: a move of the map (GM_MOVE), or the way out (GM_EXIT:
    no trigger, no destination)."""

    def __init__(self, macro, args, where, index):
        if macro == "GM_MOVE":
            (self.origin, dest, self.button, self.direction, gated, self.handler, self.follow_up, _closeup,
             self.trigger, _sound, *_) = args
            if dest not in index:
                sys.exit("%s: unknown location %s" % (where, dest))
            self.dest = index[dest]  # 1-based, as RoomNo
        else:
            self.origin, self.button, self.direction, gated, self.handler = args
            self.dest = self.trigger = None
        self.gated = int(gated)
        if self.direction not in ("R", "L", "U", "D"):
            sys.exit("%s: direction %s is none of R L U D" % (where, self.direction))


def house():
    """HouseMap.def: the locations in RoomNo order, each with its moves."""
    places, moves = [], []
    for macro, a, where in rows("HouseMap.def", ("GM_ROOM", "GM_LANDING", "GM_ROOF", "GM_MOVE", "GM_EXIT")):
        if macro == "GM_ROOM":
            pid = "Room" + a[0]
            places.append(Place(pid, int(a[1]), int(a[2]), "moveButton" + pid, "room%sWall01" % a[0]))
        elif macro == "GM_LANDING":
            places.append(Place(a[0], int(a[1]), int(a[2]), "moveButton" + a[0], None))
        elif macro == "GM_ROOF":
            places.append(Place(a[0], int(a[1]), int(a[2]), None, None, a[3]))
        else:
            # A location's moves follow it: the map reads as a list of places.
            if not places or a[0] != places[-1].id:
                sys.exit("%s: a move from %s follows %s's row" % (where, a[0], places[-1].id if places else "no"))
            if not places[-1].group:
                sys.exit("%s: %s has no move buttons" % (where, a[0]))
            moves.append((macro, a, where))
    index = {p.id: i + 1 for i, p in enumerate(places)}
    for macro, a, where in moves:
        m = Move(macro, a, where, index)
        places[index[m.origin] - 1].moves.append(m)
    return places


def closeups():
    """CloseUps.def: the close-up roots, in the order the close button hides them, and the
    button boxes (a keypad inside a close-up) with their close-up."""
    roots, boxes = [], {}
    for macro, a, where in rows("CloseUps.def", ("GM_CLOSEUP", "GM_BOX")):
        if macro == "GM_CLOSEUP":
            roots.append(a[0])
        else:
            boxes[a[0]] = a[1]
    return roots, boxes


def dial_locks():
    """DialLocks.def: lock NN -> values per dial."""
    return {a[0]: int(a[5]) for _, a, _ in rows("DialLocks.def", ("GM_DIAL",))}


def sound_slots():
    """Sounds.def: the clips of SE_UI and SE_Obj, slot 0 first."""
    tables = {"GM_SE_UI": [], "GM_SE_OBJ": []}
    for macro, a, _ in rows("Sounds.def", tuple(tables)):
        tables[macro].append(a[1])
    return tables["GM_SE_UI"], tables["GM_SE_OBJ"]
