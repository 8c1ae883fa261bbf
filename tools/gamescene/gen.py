#!/usr/bin/env python3
"""Builds data/scenes/GameScene.json from the frame below and the object tables in tables/.

Run from anywhere after a build: python3 tools/gamescene/gen.py. Calls to handlers that the
build does not register yet are left out of the buttons (and counted), so the scene always loads.
"""
import json
import math
import os
import re
import subprocess
import sys

import style

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "data", "scenes", "GameScene.json")

# ---------------------------------------------------------------- the frame

# Location areas on the rooms panel: grid place (x, y), y upwards, 1000 units per step.
AREAS = [
    ("area_Room01", 0, 0), ("area_Room02", 1000, 0), ("area_Room03", -1000, 0), ("area_Room04", 0, -1000),
    ("area_Room05", 0, 1000), ("area_Room06", 1000, -1000), ("area_Room07", -1000, 1000),
    ("area_Room08", -1000, -1000), ("area_Room09", 1000, 1000), ("area_Room10", -1000, -2000),
    ("area_Room11", 0, -2000), ("area_Room12", 1000, -2000), ("area_OutSideR01", 2000, -1000),
    ("area_OutSideR02", 2000, 0), ("area_OutSideR03", 2000, 1000), ("area_OutSideL01", -2000, 1000),
    ("area_OutSideL02", -2000, 0), ("area_OutSideL03", -2000, -1000), ("area_OutSideT01", 1000, 2000),
    ("area_OutSideT02", 0, 2000),
]
GROUPS = ["moveButtonRoom%02d" % k for k in range(1, 13)] + \
    ["moveButtonOutSideR%02d" % k for k in range(1, 4)] + ["moveButtonOutSideL%02d" % k for k in range(1, 4)]

# Move buttons per group: (name, handler, direction, gated). Gated buttons start hidden and are
# shown for good by what opens the way; way-back buttons are always shown with their group.
MOVES = {
    1: [("moveButtonRoom01_R", "PushButton_Room01Right", "R", 1), ("moveButtonRoom01_L", "PushButton_Room01Left", "L", 1),
        ("moveButtonRoom01_D", "PushButton_Room01Down", "D", 1), ("moveButtonRoom01_U", "PushButton_Room01Up", "U", 1)],
    2: [("moveBackRoom02_L", "PushButton_Room02Left", "L", 0), ("moveButtonRoom02_D", "PushButton_Room02Down", "D", 1)],
    3: [("moveBackRoom03_R", "PushButton_Room03Right", "R", 0), ("moveButtonRoom03_U", "PushButton_Room03Up", "U", 1)],
    4: [("moveBackRoom04_U", "PushButton_Room04Up", "U", 0), ("moveButtonRoom04_L", "PushButton_Room04Lift", "L", 1)],
    5: [("moveBackRoom05_D", "PushButton_Room05Down", "D", 0), ("moveButtonRoom05_R", "PushButton_Room05Right", "R", 1)],
    6: [("moveBackRoom06_U", "PushButton_Room06Up", "U", 0), ("moveButtonRoom06_R", "PushButton_Room06Right", "R", 1)],
    7: [("moveBackRoom07_D", "PushButton_Room07Down", "D", 0), ("moveButtonRoom07_L", "PushButton_Room07Left", "L", 1)],
    8: [("moveBackRoom08_R", "PushButton_Room08Right", "R", 0), ("moveButtonRoom08_D", "PushButton_Room08Down", "D", 1)],
    9: [("moveBackRoom09_L", "PushButton_Room09Left", "L", 0), ("moveButtonRoom09_Goal", "PushButton_Room09Up", "U", 1)],
    10: [("moveBackRoom10_U", "PushButton_Room10Up", "U", 0), ("moveButtonRoom10_R", "PushButton_Room10Right", "R", 1)],
    11: [("moveBackRoom11_L", "PushButton_Room11Left", "L", 0), ("moveButtonRoom11_R", "PushButton_Room11Right", "R", 1)],
    12: [("moveBackRoom12_L", "PushButton_Room12Left", "L", 0)],
    13: [("moveBackOutSideR01_L", "PushButton_OutSidR01L", "L", 0), ("moveButtonOutSideR01_U", "PushButton_OutSidR01U", "U", 1)],
    14: [("moveBackOutSideR02_D", "PushButton_OutSidR02D", "D", 0), ("moveButtonOutSideR02_U", "PushButton_OutSidR02U", "U", 1)],
    15: [("moveBackOutSideR03_D", "PushButton_OutSidR03D", "D", 0)],
    16: [("moveBackOutSideL01_R", "PushButton_OutSidL01R", "R", 0), ("moveButtonOutSideL01_D", "PushButton_OutSidL01D", "D", 1)],
    17: [("moveBackOutSideL02_U", "PushButton_OutSidL02U", "U", 0), ("moveButtonOutSideL02_D", "PushButton_OutSidL02D", "D", 1)],
    18: [("moveBackOutSideL03_U", "PushButton_OutSidL03U", "U", 0)],
}
ARROWS = {"R": "▶️", "L": "◀️", "U": "🔼", "D": "🔽"}

# Panel trigger -> destination location (1-based index into AREAS), for the cosmetic moves.
TRIGGERS = {
    "from1to2": 2, "from1to3": 3, "from1to4": 4, "from1to5": 5, "from2to1": 1, "from2to6": 6, "from3to1": 1,
    "from3to7": 7, "from4to1": 1, "from4to8": 8, "from5to1": 1, "from5to9": 9, "from6to2": 2, "from6toOSR1": 13,
    "from7to3": 3, "from7toOSL1": 16, "from8to4": 4, "from8to10": 10, "from9to5": 5, "from10to8": 8,
    "from10to11": 11, "from11to10": 10, "from11to12": 12, "from12to11": 11, "fromOSR1to6": 6,
    "fromOSR1toOSR2": 14, "fromOSR2toOSR1": 13, "fromOSR2toOSR3": 15, "fromOSR3toOSR2": 14, "fromOSL1to7": 7,
    "fromOSL1toOSL2": 17, "fromOSL2toOSL1": 16, "fromOSL2toOSL3": 18, "fromOSL3toOSL2": 17,
}

# The two slow panel moves of the escape, each ending where DisplayRoom puts the panel 3 s later.
ROOF_TRIGGERS = {"from9toTopFloor": 19, "fromToptoEnd1": 20}
# Fades of the introduction's backdrop and of the closing texts on the roof's white cover.
FADE_CLIPS = {"tutorial_BG01": 1.9}
# Sounds that go with a clip: the hero steps out while the introduction's backdrop fades.
CLIP_EVENTS = {"tutorial_BG01": [(0.2, "TutorialCharaSound01"), (0.6, "TutorialCharaSound02"),
                                 (1.0, "TutorialCharaSound03"), (1.4, "TutorialCharaSound04"),
                                 (1.8, "TutorialCharaSound05")]}
# One-shots that go with an object's appearance (its onShow tween): the pages turn, the garden's
# champagne pops, the bottle sprays and each new plant drinks, and on the roof the hero walks,
# sheds the dark outfit (zipper, hood, clothes) and everyone walks off.
ON_SHOW = {"tutorial_Book02": [(0.4, "TutorialBookSound02")], "tutorial_Book04": [(0.4, "TutorialBookSound04")],
           "room09Chara01_Item02": [(0.9, "Room09_Champagne01")],
           "room09Chara01_Bottle01": [(1.0, "Room09_WaterSpray01")],
           "room09Plant01": [(0.2, "Room09_DrinkWater01")], "room09Plant02": [(0.2, "Room09_DrinkWater01")],
           "room09Plant03": [(0.2, "Room09_DrinkWater01")],
           "chara01OutSideT1Walk01": [(0, "ClearCharaWalk01")], "charaAllWalk01": [(0, "ClearCharaWalk01")],
           "chara01OutSideT1ShadowOff01": [(0.6, "EndCharaZipper01"), (1.6, "EndCharaHood01"),
                                           (2.6, "EndCharaClothes01")]}
# The hero jumps down through the floor door of room 8.
TRIGGER_EVENTS = {"from8to10": [(0, "Room08_Jump01")]}
# Handlers that close the view their button lies in; Esc presses such a button while its view is on
# screen. The view is the nearest close-up, cover or hidden group that holds the button (or the
# button itself, a backdrop that closes on a tap).
CLOSERS = {"PushButtonClear", "PushButton_CutInClear", "PushButton_CutInBoxClear", "PushButton_RestartClear",
           "PushButton_Close_LanguageCI", "PushButton_FinalAns_Back01", "PushButton_TutorialSkip01",
           "AdView.PushButton_AdClose"}
ESC_MENU = "upperMenuButton01"
FADE_TRIGGERS = {"clearWhiteText01": "ClearText01Off", "clearTextObj01": "ClearText02Off",
                 "clearTextObj02": "ClearText03Off", "clearTextObj03": "ClearText04Off"}

# The game's store page: the menu's "Rate" and both endings' "Rate the game" open this one address.
STORE_PAGE = "https://example.org/kakera/store"

CANVAS = [0, 0, 1080, 1920]
ROOM_VIEW = [40, 380, 1000, 1000]


def frame_rows():
    """(name, parent, kind, shown, keep, calls, look) of everything the tables build on."""
    r = []
    add = lambda *row: r.append(list(row))
    add("gameCanvas", "", "group", 1, 0, [], "")
    add("roomView", "gameCanvas", "group", 1, 0, [], "")
    add("panelRooms", "roomView", "group", 1, 0, [], "")
    for side in ("R", "L"):
        for k in range(1, 5):
            add("bg_OutSide%s%02d" % (side, k), "roomView", "image", 0 if k == 2 else 1, 0, [], "🌳")
    for name, _, _ in AREAS:
        add(name, "panelRooms", "group", 1, 0, [], "")
    for name, parent, *_ in style.decorations():
        add(name, parent, "image", 1, 0, [], "")
    add("bg_SkyT01", "area_OutSideT01", "image", 1, 0, [], "☁️ sky")
    add("bg_SkyR01", "area_OutSideR03", "image", 1, 0, [], "☁️")
    add("bg_SkyL01", "area_OutSideL01", "image", 1, 0, [], "☁️")
    for side, areas in (("R", ("area_OutSideR01", "area_OutSideR02", "area_OutSideR03")),
                        ("L", ("area_OutSideL01", "area_OutSideL02", "area_OutSideL03"))):
        for k, area in enumerate(areas, 1):
            base = "outSide%s%02d" % (side, k)
            add(base + "_BG00", area, "image", 0, 0, [], "🧱")
            add(base + "_BG01", area, "image", 1, 0, [], "🪜 landing")
            add(base + "_Obj01", area, "image", 1, 0, [], "🪴")
    add("cutInLayer", "gameCanvas", "group", 1, 0, [], "")
    add("upperUI", "gameCanvas", "group", 0, 0, [], "")
    add("KakeraValue", "upperUI", "label", 1, 0, [], "0")
    add("bottomUI", "gameCanvas", "group", 1, 0, [], "")
    add("overlayLayer", "gameCanvas", "group", 1, 0, [], "")
    for cover, shown in (("blackOut01", 0), ("blackIn01", 0), ("blackOut02", 0), ("blackIn02", 0),
                         ("whiteOut01", 0), ("whiteIn01", 1)):
        add(cover, "overlayLayer", "cover", shown, 0, [], "")
    add("GameManager", "gameCanvas", "image", 1, 0, [], "")
    add("SaveManager", "gameCanvas", "image", 1, 0, [], "")
    add("AdMobManager", "gameCanvas", "image", 1, 0, [], "")
    return r


def late_frame_rows():
    """Walls and move buttons go last in their areas, so they draw above the room's contents;
    the advertisement placeholder goes last of all, above everything."""
    r = []
    add = lambda *row: r.append(list(row))
    add("AdScreen01", "gameCanvas", "cover", 0, 0, [], "")
    add("AdHeadline01", "AdScreen01", "label", 1, 0, [], "Advertisement")
    add("AdPicture01", "AdScreen01", "image", 1, 0, [], "📺")
    add("AdCountdown01", "AdScreen01", "label", 1, 0, [], "5")
    add("AdClose01", "AdScreen01", "button", 1, 0, ["AdView.PushButton_AdClose"], "Close")
    add("AdViewManager", "gameCanvas", "image", 1, 0, [], "")
    add("SoundManager", "gameCanvas", "image", 1, 0, [], "")
    for k in range(1, 13):
        add("room%02dWall01" % k, "area_Room%02d" % k, "cover", 0 if k == 1 else 1, 0, [], "🧱 wall")
    for i, group in enumerate(GROUPS):
        area = AREAS[i][0]
        add(group, area, "group", 0, 0, [], "")
        for name, handler, direction, gated in MOVES[i + 1]:
            add(name, group, "button", 0 if gated else 1, gated, [handler], ARROWS[direction])
    return r


# ---------------------------------------------------------------- tables

# Optional columns 8 and 9 of the tables: a rect in the parent's space, a localisation key.
TABLE_RECTS = {}
TABLE_TEXTS = {}
# layout.tsv: where an object of any table sits and what it shows (look, rect, text key), for
# objects whose rows live in other tables; a cell `-` keeps what the object's own row says.
LAYOUT = {}
# Clue pieces (clues.tsv): in a lock close-up they go below the dials.
CLUES = set()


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


def read_tables():
    rows, arrays = [], {}
    problems = []
    tdir = os.path.join(HERE, "tables")
    for fn in sorted(os.listdir(tdir)):
        if not fn.endswith(".tsv"):
            continue
        header = None
        for n, line in enumerate(open(os.path.join(tdir, fn), encoding="utf-8"), 1):
            line = line.rstrip("\n")
            m = re.match(r"#\s*array\s+(\w+)\s*:\s*(.*)$", line)
            if m:
                arrays[m.group(1)] = m.group(2).split()
                continue
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            cells = line.split("\t")
            if header is None:
                header = cells
                continue
            where = "%s:%d" % (fn, n)
            if header[:2] == ["name", "look"]:
                cells += ["-"] * (4 - len(cells))
                name, look, rect, text = [c.strip() for c in cells[:4]]
                if name in LAYOUT:
                    problems.append("%s: %s is laid out twice" % (where, name))
                LAYOUT[name] = (None if look == "-" else look, parse_rect(rect, where),
                                None if text in ("", "-") else text, where)
                continue
            if len(cells) < 5:
                sys.exit("%s: expected at least 5 columns" % where)
            cells += ["-"] * (9 - len(cells))
            name, parent, kind, shown, keep, calls, look, rect, text = [c.strip() for c in cells[:9]]
            calls = [] if calls in ("", "-") else calls.split()
            rect = parse_rect(rect, where)
            # An object listed in several tables takes the rect and text that one of them gives;
            # two different ones are a mistake, not a choice of the reading order.
            if rect:
                if TABLE_RECTS.get(name) and TABLE_RECTS[name] != rect:
                    problems.append("%s: %s has another rect in an earlier table" % (where, name))
                TABLE_RECTS[name] = rect
            if text not in ("", "-"):
                if TABLE_TEXTS.get(name, text) != text:
                    problems.append("%s: %s has another text key in an earlier table" % (where, name))
                TABLE_TEXTS[name] = text
            if fn == "clues.tsv":
                CLUES.add(name)
            rows.append([name, parent, kind, int(shown), int(keep), calls, "" if look == "-" else look, fn, n])
    if problems:
        sys.exit("\n".join(problems))
    return rows, arrays


DIALS = {}


def dial_pictures(nn, count=1):
    """The pictures of lock nn from dials.tsv, value 0 first."""
    if not DIALS:
        for line in open(os.path.join(HERE, "dials.tsv"), encoding="utf-8"):
            cells = line.rstrip("\n").split("\t")
            if cells[0][:1].isdigit():
                DIALS[cells[0]] = cells[1].split()
    if len(DIALS.get(nn, [])) < count:
        sys.exit("dials.tsv: lock %s needs %d pictures, has %d" % (nn, count, len(DIALS.get(nn, []))))
    return DIALS[nn]


# ---------------------------------------------------------------- layout

KINDS = {"group", "closeup", "cover", "button", "image", "label", "dial"}
TAKES_TAPS = {"closeup", "cover", "button", "dial"}
MANAGERS = ("GameManager", "SaveManager", "AdMobManager", "AdViewManager", "SoundManager")

# Localised texts of the frame's own objects.
TEXT_KEYS = {"AdHeadline01": "ad.headline", "AdClose01": "ad.close"}

BACKDROPS = {"gameCanvas": "#101418", "upperUI": "#1f2a36", "bottomUI": "#1b2129", "roomView": "#000000"}
BACKDROPS.update({a: wall for a, (wall, _) in style.ROOM_COLOURS.items()})

SYMBOL = re.compile("[\u2190-\u2bff\ufe0f\u200d\U0001f000-\U0001faff]")


def parse_look(look):
    """A look cell: an emoji first, then words (the label where no text key gives one) and
    optional style marks: #rrggbb[aa] fill, @round/@rect/@none shape, t#rrggbb text colour,
    fNN font size."""
    lk, words = {}, []
    for i, tok in enumerate(look.split()):
        if i == 0 and SYMBOL.search(tok):
            lk["emoji"] = tok
        elif re.fullmatch(r"#[0-9a-fA-F]{6}([0-9a-fA-F]{2})?", tok):
            lk["color"] = tok.lower()
        elif re.fullmatch(r"t#[0-9a-fA-F]{6}([0-9a-fA-F]{2})?", tok):
            lk["textColor"] = tok[1:].lower()
        elif re.fullmatch(r"f\d+", tok):
            lk["fontSize"] = int(tok[1:])
        elif tok in ("@round", "@rect", "@none"):
            lk["shape"] = tok[1:]
        elif not (SYMBOL.search(tok) and not re.search(r"\w", tok)):
            words.append(tok)
    return lk, " ".join(words)


def read_locale(code):
    path = os.path.join(ROOT, "data", "locale", code + ".json")
    return json.load(open(path, encoding="utf-8"))["terms"]


def registered_handlers():
    """Every Component.Handler the built game registers (kakera --list-handlers)."""
    exe = os.environ.get("KAKERA_BIN", os.path.join(ROOT, "build", "release", "kakera"))
    if not os.path.exists(exe):
        sys.exit("build the game first (make build), or set KAKERA_BIN: %s is missing" % exe)
    out = subprocess.run([exe, "--list-handlers"], check=True, capture_output=True, text=True).stdout
    return set(out.split())


def main():
    frame = frame_rows()
    late = late_frame_rows()
    table_rows, arrays = read_tables()
    known = registered_handlers()
    rows, where = {}, {}
    order = []
    problems = []

    def put(row, origin):
        name = row[0]
        if name in rows:
            a, b = rows[name], row
            if a[1:5] != b[1:5] or (a[5] and b[5] and a[5] != b[5]):
                problems.append("%s: %s differs from %s (%s vs %s)" % (origin, name, where[name], a[1:6], b[1:6]))
            if not a[5] and b[5]:
                a[5] = b[5]
            if not a[6] and b[6]:
                a[6] = b[6]
            return
        rows[name] = row[:7]
        where[name] = origin
        order.append(name)

    for row in frame:
        put(row, "frame")
    for row in table_rows:
        if row[2] not in KINDS:
            problems.append("%s:%d: unknown kind %r" % (row[7], row[8], row[2]))
        put(row[:7], "%s:%d" % (row[7], row[8]))
    for row in late:
        put(row, "frame")
    for name in order:
        parent = rows[name][1]
        if parent and parent not in rows:
            problems.append("%s: %s has unknown parent %s" % (where[name], name, parent))
    if problems:
        sys.exit("\n".join(problems))

    for name, (_, _, _, origin) in LAYOUT.items():
        if name not in rows:
            problems.append("%s: %s is in no table" % (origin, name))
    if problems:
        sys.exit("\n".join(problems))

    children = {}
    for name in order:
        children.setdefault(rows[name][1], []).append(name)
    # Every close-up lies on a paper panel inside a wooden rim: the panel is its first child.
    decor = {d[0]: d for d in style.decorations()}
    for name in order:
        if rows[name][2] == "closeup":
            panel = style.closeup_panel(name)
            decor[panel[0]] = panel
            rows[panel[0]] = [panel[0], name, "image", 1, 0, [], ""]
            children.setdefault(name, []).insert(0, panel[0])
    # A close-up's close button draws above everything else in it, covers included; a button box
    # (a keypad with a close button of its own) lies over the rest of its close-up.
    for kids in children.values():
        kids.sort(key=lambda c: (c.endswith("_CloseButton"), c + "_CloseButton" in rows))

    rects = {}
    area_pos = {name: (x, -y) for name, x, y in AREAS}
    fixed = {"gameCanvas": CANVAS, "roomView": ROOM_VIEW, "panelRooms": [0, 0, 1000, 1000],
             "cutInLayer": ROOM_VIEW, "upperUI": [0, 0, 1080, 360], "bottomUI": [0, 1400, 1080, 520],
             "overlayLayer": CANVAS, "KakeraValue": [850, 150, 110, 160],
             "GameManager": [0, 0, 0, 0], "SaveManager": [0, 0, 0, 0], "AdMobManager": [0, 0, 0, 0],
             "AdViewManager": [0, 0, 0, 0], "SoundManager": [0, 0, 0, 0]}
    for k, side in enumerate(("R", "L")):
        for i in range(1, 5):
            fixed["bg_OutSide%s%02d" % (side, i)] = [1000 if side == "R" else -40, 100 + (i - 1) * 200, 40, 800]
    fixed.update(style.regular_rects())
    fixed.update({n: d[2] for n, d in decor.items()})
    move_dir = {m[0]: m[2] for ms in MOVES.values() for m in ms}
    # A location's contents keep clear of the edge strips where its move buttons lie: the move
    # buttons draw above the room, so a prop under one could never be tapped.
    area_inset = 130
    # What lies on a button (the bottle in the open fridge, the charm on the open bed) takes its
    # lower part, so the button's own face, its centre, stays free to be tapped.
    on_button_top = 0.55

    def authored(c):
        if c in LAYOUT and LAYOUT[c][1]:
            return LAYOUT[c][1]
        return TABLE_RECTS.get(c)

    is_dial = lambda c: rows[c][2] == "dial"
    planned = {}
    bands = set()  # the locked things and their other states: a calm band under the dials
    bare = set()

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
            if c in CLUES or rows[c][2] == "label":
                return "piece"
            # Named after a locked part (door 1 / door 2, book L / book L open): another state of it.
            if any(style._prefix(b, c) > style._prefix(b, root) + 1 for b in bodies):
                return "state"
            if rows[c][5] or any(g in CLUES for g in children.get(c, [])):
                return "piece"
            return "state"
        info = []
        for c in kids:
            gk = children.get(c, [])
            info.append((c, role(c), [g for g in gk if is_dial(g)], [g for g in gk if not is_dial(g)]))
        if not any(k[1] == "body" for k in info):
            return
        for name, rect in style.lock_layout(info).items():
            if not authored(name):
                planned[name] = rect
        bands.update(k[0] for k in info if k[1] in ("body", "state"))
        # A dial panel over another look of its part (the open page under the dials) shows no
        # picture of its own: the page is the picture.
        if any(k[1] == "state" for k in info):
            bare.update(k[0] for k in info if k[1] == "body" and rows[k[0]][2] == "group")
        # Nor does a state that carries a clue (the opened page, the open rack): the clue is.
        for c, r, _, marks in info:
            if r == "state" and any(g in CLUES for g in marks):
                bare.add(c)

    def layout(parent, box):
        kids = children.get(parent, [])
        pkind = rows[parent][2] if parent in rows else ""
        header = {c: style.closeup_rects(c, pkind) for c in kids}
        if pkind == "closeup":
            plan_lock(parent, kids, header)
        grid = [c for c in kids if rows[c][2] not in ("cover", "closeup") and c not in fixed and not authored(c)
                and c not in move_dir and not header[c] and c not in planned
                and not (rows[c][2] == "group" and c in GROUPS)]
        cols = max(1, math.ceil(math.sqrt(len(grid))))
        lines = max(1, math.ceil(len(grid) / cols))
        x0 = y0 = area_inset if parent in area_pos else 0
        gw, gh = box[2] - 2 * x0, box[3] - 2 * y0
        if pkind == "closeup":
            x0, y0, gw, gh = style.CLOSEUP_BODY
        if pkind == "button" and any(rows[c][2] in TAKES_TAPS for c in kids):
            y0, gh = box[3] * on_button_top, box[3] * (1 - on_button_top)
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
            elif c in area_pos:
                r = [area_pos[c][0], area_pos[c][1], 1000, 1000]
            elif c in move_dir:
                r = style.MOVE_RECTS[move_dir[c]]
            elif rows[c][2] in ("cover", "closeup") or c in GROUPS:
                r = [0, 0, box[2], box[3]]
            else:
                i = grid.index(c)
                col, line = i % cols, i // cols
                r = [round(x0 + col * cw + cw * 0.06, 1), round(y0 + line * ch + ch * 0.06, 1), round(cw * 0.88, 1),
                     round(ch * 0.88, 1)]
            rects[c] = r
            layout(c, r)

    layout("", [0, 0, 1080, 1920])

    dials = {}
    for name in order:
        m = re.match(r"ans(\d\d)Dial(\d+)$", name)
        if m:
            dials.setdefault(m.group(1), []).append((int(m.group(2)), name))
    left_out = set()
    objects = []
    dfs = []

    def walk(parent):
        for c in children.get(parent, []):
            dfs.append(c)
            walk(c)

    walk("")
    ancestors = {}
    for name in dfs:
        p = rows[name][1]
        ancestors[name] = ([p] + ancestors.get(p, [])) if p else []
    kinds_above = lambda n: {rows[a][2] for a in ancestors[n]}
    in_area = lambda n: any(a in area_pos for a in ancestors[n])

    texts = dict(TEXT_KEYS)
    texts.update(TABLE_TEXTS)
    texts.update({n: d[4] for n, d in decor.items() if d[4]})
    texts.update({n: v[2] for n, v in LAYOUT.items() if v[2]})
    english = read_locale("en")
    tweens = style.tweens()

    def default_look(name, kind):
        """The house style by where an object lies; a look cell's marks override it."""
        above = kinds_above(name)
        if name in MANAGERS or kind == "group":
            return {}
        if re.match(r"room\d\dWall01$", name):
            return {"color": style.shade(style.ROOM_COLOURS[rows[name][1]][0], 0.55)}
        if name in move_dir:
            return {"color": "#161a22b0", "shape": "round"}
        if kind == "closeup":
            return {"color": style.FRAME, "shape": "round"}
        if kind == "dial":
            return dict(style.DIAL_LOOK)
        if kind == "label":
            return {"shape": "none"}
        if "closeup" in above:
            if name in bands and kind != "group":
                return dict(style.BAND_LOOK)
            if name.endswith("_CloseButton"):
                return {"color": style.RED, "shape": "round", "emoji": "✖️"}
            if header_hint(name):
                return {"color": style.GOLD, "shape": "round", "emoji": "💡"}
            if kind == "cover":
                return {"color": "#1a1410e6", "textColor": "#ffffff"}
            if kind == "button":
                return {"color": "#00000014", "shape": "round", "textColor": style.INK}
            return {"shape": "none", "textColor": style.INK}
        if in_area(name):
            if kind == "cover":
                return {"color": "#00000099"}
            return {"shape": "none", "textColor": style.INK}
        if kind == "cover":
            return {"color": style.DIM}
        if kind == "button":
            return {"color": style.GOLD, "shape": "round", "textColor": style.INK}
        return {"shape": "none", "textColor": style.INK}

    def closed_view(name):
        for v in [name] + ancestors[name]:
            kind, shown = rows[v][2], rows[v][3]
            if kind in ("closeup", "cover") or (kind == "group" and not shown):
                return v
        problems.append("%s closes a view but lies in none" % name)

    def header_hint(name):
        return style.closeup_rects(name, "closeup") == [30, 30, 124, 124]

    for name in dfs:
        _, parent, kind, shown, keep, calls, look = rows[name]
        o = {"name": name}
        if parent:
            o["parent"] = parent
        o["rect"] = [int(round(v)) for v in rects[name]]  # whole units read fastest
        if not shown:
            o["shown"] = False
        bound = []
        for c in calls:
            full = c if "." in c else "GameManager." + c
            if full not in known:
                left_out.add(c)
                continue
            bound.append(c if "." in c else "GameManager." + c)
        if bound:
            o["button"] = bound
        elif kind in ("cover", "closeup", "button", "dial"):
            o["blocks"] = True
        lk = default_look(name, kind)
        if name in LAYOUT and LAYOUT[name][0] is not None:
            look = LAYOUT[name][0]
        marks, words = parse_look(look)
        lk.update(marks)
        if name in bare:
            lk.pop("emoji", None)
        if CLOSERS.intersection(calls):
            lk["closes"] = closed_view(name)
        if name == ESC_MENU:
            lk["escMenu"] = True
        if name in decor:
            lk.update({"shape": "rect"} if "color" in decor[name][3] else {})
            lk.update(decor[name][3])
            if len(decor[name]) > 5:
                words = decor[name][5]
        # In the house and its close-ups the pictures speak; words show only through a text key
        # (so in every language), numbers and signs need none.
        if (in_area(name) or "closeup" in kinds_above(name)) and re.search(r"[^\W\d_]", words):
            words = ""
        if name in texts:
            key = texts[name]
            if key not in english:
                problems.append("%s: text key %s is not in data/locale/en.json" % (name, key))
            o["label"] = english.get(key, words)
        elif words and kind not in ("dial", "cover", "group", "closeup"):
            o["label"] = words
        if kind == "dial":
            o["picture"] = dial_pictures(name[3:5])[0]
        if name == "roomView":
            lk["clip"] = True  # the neighbouring locations stay out of sight
        if name in BACKDROPS:
            lk["color"] = BACKDROPS[name]
        if lk:
            o["look"] = lk
        if name == "panelRooms":
            o["animator"] = {t: {"to": [-AREAS[i - 1][1], AREAS[i - 1][2]], "duration": 0.3}
                             for t, i in TRIGGERS.items()}
            o["animator"].update({t: {"to": [-AREAS[i - 1][1], AREAS[i - 1][2]], "duration": 3}
                                  for t, i in ROOF_TRIGGERS.items()})
            for t, events in TRIGGER_EVENTS.items():
                o["animator"][t]["events"] = [{"at": at, "call": "SoundManager." + h} for at, h in events]
        if name in FADE_CLIPS:
            o["clip"] = {"fade": [1, 0], "duration": FADE_CLIPS[name]}
        if name in CLIP_EVENTS and "clip" in o:
            o["clip"]["events"] = [{"at": at, "call": "SoundManager." + h} for at, h in CLIP_EVENTS[name]]
        if name in FADE_TRIGGERS:
            o["animator"] = {FADE_TRIGGERS[name]: {"fade": [1, 0], "duration": 1}}
        if re.match(r"room\d\dWall01$", name):
            o["animator"] = {"WallOFF": {"fade": [1, 0], "duration": 0.3}}
        if name in tweens:
            what, tween = tweens[name]
            o[what] = tween
        if name in ON_SHOW:
            o["onShow"] = {"events": [{"at": at, "call": "SoundManager." + h} for at, h in ON_SHOW[name]]}
        objects.append(o)
    if problems:
        sys.exit("\n".join(problems))

    def obj(name):
        return next(o for o in objects if o["name"] == name)

    gm = {"class": "GameManager", "bind": {
        "SE_UI": ["ui_click", "ui_open", "ui_view", "ui_close", "item_get", "ui_refuse", "chime_correct",
                  "ui_page", "fanfare_big", "ui_tick", "dial_click", "dial_turn", "pc_key", "book_page",
                  "box_click", "dial_ring", "stair_click", "scoop_click", "stone_click", "lock_click",
                  "ui_soft", "ui_pop"],
        "SE_Obj": ["obj_%02d" % k for k in range(31)],
        "storePageUrl": STORE_PAGE,
        "developerPageUrl": "https://example.org/kakera/more-games",
        "twitterUrl": "https://example.org/kakera/social/twitter",
        "instagramUrl": "https://example.org/kakera/social/instagram",
    }}
    values = {}
    for line in open(os.path.join(ROOT, "src", "game", "DialLocks.def")):
        m = re.match(r"GM_DIAL\((\d\d), (\d+), (\d+), (\d+), (\d+), (\d+)\)", line)
        if m:
            values[m.group(1)] = int(m.group(6))
    for nn, count in values.items():
        gm["bind"]["Ans%sbutton_0" % nn] = [n for _, n in sorted(dials.get(nn, []))]
        gm["bind"]["Ans%sbuttonPicture" % nn] = dial_pictures(nn, count)
    for field in ("CI_Setting", "Hint", "hint_Kakera", "SignNormPiece"):
        if field in arrays:
            gm["bind"][field] = arrays[field]
    obj("GameManager")["components"] = [gm]
    keep = [n for n in order if rows[n][4]]
    obj("SaveManager")["components"] = [
        {"class": "SaveService", "bind": {"components": ["GameManager", "SoundManager"], "keepShown": keep}},
        {"class": "SaveManager"}]
    obj("AdMobManager")["components"] = [
        {"class": "AdMobReward", "bind": {"rewardedAdUnitId": "ca-app-pub-0000000000000000/1000000003"}}]
    obj("AdViewManager")["components"] = [
        {"class": "AdView", "bind": {"screen": "AdScreen01", "countdown": "AdCountdown01", "closeButton": "AdClose01"}}]
    obj("SoundManager")["components"] = [{"class": "SoundManager", "bind": {
        "SE_Tuto": ["tuto_page", "tuto_turn", "tuto_chime", "tuto_pop"], "SE_Game": ["game_unlock", "game_spray"],
        "SE_End": ["end_walk", "end_pop", "end_rustle"], "SE_UI": ["ui_click"]}}]
    for n, key in texts.items():
        obj(n)["text"] = key

    text = '{"scene": "GameScene",\n "mixer": {"BGMVol": 0, "SEVol": 0},\n "objects": [\n'
    text += ",\n".join("  " + json.dumps(o, ensure_ascii=False) for o in objects)
    text += "\n ]}\n"
    if "--check" in sys.argv:
        old = open(OUT, encoding="utf-8").read() if os.path.exists(OUT) else ""
        if old != text:
            sys.exit("%s is out of date: run python3 tools/gamescene/gen.py" % os.path.relpath(OUT, ROOT))
        print("%s is up to date" % os.path.relpath(OUT, ROOT))
        return
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    print("%d objects, %d kept across saves -> %s" % (len(objects), len(keep), os.path.relpath(OUT, ROOT)))
    if left_out:
        print("handlers not registered yet, left out of buttons: %d (%s ...)" % (len(left_out), " ".join(sorted(left_out)[:8])))


if __name__ == "__main__":
    main()
