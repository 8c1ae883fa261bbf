#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds data/scenes/GameScene.json from the frame (frame.py) and the object tables in tables/.

Run from anywhere after a build: python3 tools/gamescene/gen.py (--check compares instead of
writing). Stages: read (read.py), merge, layout (layout.py), looks (looks.py), bindings, write.
A call to a handler the build does not register stops the generator.
"""
import json
import os
import re
import sys

import defs
import frame
import layout
import looks
import read
import style

OUT = os.path.join(read.ROOT, "data", "scenes", "GameScene.json")

KINDS = {"group", "closeup", "cover", "button", "image", "label", "dial"}


class Content:
    """What the read stage gathers beside the tables."""

    def __init__(self):
        self.dials = read.dial_pictures()
        self.english = read.locale("en")
        self.known = read.registered_handlers()
        self.locks = defs.dial_locks()  # lock NN -> values per dial
        self.se_ui, self.se_obj = defs.sound_slots()


class Scene:
    """The merged rows and the tree they make: rows[name] = [name, parent, kind, shown, keep,
    calls, look], in first-listed order."""

    def __init__(self):
        self.rows, self.where, self.order = {}, {}, []
        self.children, self.ancestors, self.dfs = {}, {}, []
        self.decor = {}
        self.groups = [p.group for p in frame.PLACES if p.group]
        self.area_pos = {p.area: (p.x, -p.y) for p in frame.PLACES}  # panel space, y down
        self.move_dir = {m.button: m.direction for p in frame.PLACES for m in p.moves}
        self.panel_moves = frame.panel_moves()


def fail_on(problems):
    if problems:
        sys.exit("\n".join(problems))


def merge(t):
    """The frame and the tables as one tree. An object listed twice must agree on parent, kind,
    shown and keep; a later row may add the calls or the look the first one lacks."""
    s = Scene()
    problems = []

    def put(row, origin):
        name = row[0]
        if name in s.rows:
            a, b = s.rows[name], row
            if a[1:5] != b[1:5] or (a[5] and b[5] and a[5] != b[5]):
                problems.append("%s: %s differs from %s (%s vs %s)" % (origin, name, s.where[name], a[1:6], b[1:6]))
            if not a[5] and b[5]:
                a[5] = b[5]
            if not a[6] and b[6]:
                a[6] = b[6]
            return
        s.rows[name] = row[:7]
        s.where[name] = origin
        s.order.append(name)

    for row in frame.frame_rows():
        put(row, "frame")
    for row in frame.closeup_rows():
        put(row, "src/game/CloseUps.def")
    for row in t.rows:
        if row[2] not in KINDS:
            problems.append("%s:%d: unknown kind %r" % (row[7], row[8], row[2]))
        put(row[:7], "%s:%d" % (row[7], row[8]))
    for row in frame.late_frame_rows():
        put(row, "frame")
    for name in s.order:
        parent = s.rows[name][1]
        if parent and parent not in s.rows:
            problems.append("%s: %s has unknown parent %s" % (s.where[name], name, parent))
    roots, boxes = defs.closeups()
    for name in s.order:
        if s.rows[name][2] == "closeup" and name not in roots:
            problems.append("%s: close-up %s is not in src/game/CloseUps.def" % (s.where[name], name))
    for box, root in boxes.items():
        if s.rows.get(box, [None, None])[1] != root:
            problems.append("src/game/CloseUps.def: button box %s does not lie in %s" % (box, root))
    fail_on(problems)
    for name, (_, _, _, origin) in t.layout.items():
        if name not in s.rows:
            problems.append("%s: %s is in no table" % (origin, name))
    fail_on(problems)

    for name in s.order:
        s.children.setdefault(s.rows[name][1], []).append(name)
    # Every close-up lies on a paper panel inside a wooden rim: the panel is its first child.
    s.decor = {d[0]: d for d in style.decorations(frame.PLACES)}
    for name in s.order:
        if s.rows[name][2] == "closeup":
            panel = style.closeup_panel(name)
            s.decor[panel[0]] = panel
            s.rows[panel[0]] = [panel[0], name, "image", 1, 0, [], ""]
            s.children.setdefault(name, []).insert(0, panel[0])
    # A close-up's close button draws above everything else in it, covers included; a button box
    # (a keypad with a close button of its own) lies over the rest of its close-up.
    for kids in s.children.values():
        kids.sort(key=lambda c: (c.endswith("_CloseButton"), c + "_CloseButton" in s.rows))

    def walk(parent):
        for c in s.children.get(parent, []):
            s.dfs.append(c)
            walk(c)

    walk("")
    for name in s.dfs:
        p = s.rows[name][1]
        s.ancestors[name] = ([p] + s.ancestors.get(p, [])) if p else []
    return s


def bindings(s, t, c, objects, texts):
    """The components of the manager objects: GameManager's clip tables, addresses and the ad
    unit from tables/bindings.tsv, the dial images and pictures of every lock, the object arrays."""
    by_name = {o["name"]: o for o in objects}

    def bind(component):
        return {field: value for field, value in t.bindings.get(component, [])}

    gm = {"SE_UI": c.se_ui, "SE_Obj": c.se_obj}  # src/game/Sounds.def
    gm.update(bind("GameManager"))
    dial_images = {}
    for name in s.order:
        m = re.match(r"ans(\d\d)Dial(\d+)$", name)
        if m:
            dial_images.setdefault(m.group(1), []).append((int(m.group(2)), name))
    for nn, count in c.locks.items():
        gm["Ans%sbutton_0" % nn] = [n for _, n in sorted(dial_images.get(nn, []))]
        pictures = c.dials.get(nn, [])
        if len(pictures) < count:
            sys.exit("dials.tsv: lock %s needs %d pictures, has %d" % (nn, count, len(pictures)))
        gm["Ans%sbuttonPicture" % nn] = pictures
    for field in ("CI_Setting", "Hint", "hint_Kakera", "SignNormPiece"):
        if field in t.arrays:
            gm[field] = t.arrays[field]
    by_name["GameManager"]["components"] = [{"class": "GameManager", "bind": gm}]
    keep = [n for n in s.order if s.rows[n][4]]
    by_name["SaveManager"]["components"] = [
        {"class": "SaveService", "bind": {"components": ["GameManager", "SoundManager"], "keepShown": keep}},
        {"class": "SaveManager"}]
    by_name["AdMobManager"]["components"] = [{"class": "AdMobReward", "bind": bind("AdMobReward")}]
    by_name["AdViewManager"]["components"] = [{"class": "AdView", "bind": bind("AdView")}]
    by_name["SoundManager"]["components"] = [{"class": "SoundManager", "bind": bind("SoundManager")}]
    by_name["HintPageManager"]["components"] = [{"class": "HintPage", "bind": bind("HintPage")}]
    by_name["AboutPageManager"]["components"] = [{"class": "AboutPage", "bind": bind("AboutPage")}]
    for n, key in texts.items():
        by_name[n]["text"] = key
    return keep


def write(objects, keep):
    text = '{"scene": "GameScene",\n "mixer": {"BGMVol": 0, "SEVol": 0},\n "objects": [\n'
    text += ",\n".join("  " + json.dumps(o, ensure_ascii=False) for o in objects)
    text += "\n ]}\n"
    rel = os.path.relpath(OUT, read.ROOT)
    if "--check" in sys.argv:
        old = open(OUT, encoding="utf-8").read() if os.path.exists(OUT) else ""
        if old != text:
            sys.exit("%s is out of date: run python3 tools/gamescene/gen.py" % rel)
        print("%s is up to date" % rel)
        return
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    print("%d objects, %d kept across saves -> %s" % (len(objects), len(keep), rel))


def main():
    t = read.tables()
    c = Content()
    s = merge(t)
    lay = layout.run(s, t)
    objects, texts = looks.run(s, t, lay, c)
    keep = bindings(s, t, c, objects, texts)
    write(objects, keep)


if __name__ == "__main__":
    main()
