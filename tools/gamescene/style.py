# SPDX-License-Identifier: GPL-3.0-or-later
"""How the game scene looks: colours per location, the decorations the frame adds (floors, cards
behind dialogs, close-up panels), the places of regular rows (item bar, fragment panel, bookshelf,
sign pieces, language list) and the tweens of the objects the game animates.

Rects are in the parent's space (canvas units, y down). A location is 1000 x 1000; its move buttons
lie on its edge strips (see MOVE_RECTS), so nothing tappable sits there.
"""
import re

# ---------------------------------------------------------------- palette

INK = "#2b2118"          # text on light cards
PAPER = "#f3ead8"        # cards, close-up panels, item slots
FRAME = "#4a3424f6"      # the wooden rim of a close-up
DIM = "#0b0d12c8"        # what a dialog lays over the game
GOLD = "#f0c040"
RED = "#c0533f"
SLOT = "#2a323d"

# Wall and floor of every location (outside: sky and landing); a location not listed takes the
# colours of its kind (DEFAULT_COLOURS).
ROOM_COLOURS = {
    "area_Room01": ("#d9c7a3", "#8b5e3c"), "area_Room02": ("#b8c9d6", "#6d7480"),
    "area_Room03": ("#e3bfa6", "#7a5136"), "area_Room04": ("#c8d5b0", "#7b6a4f"),
    "area_Room05": ("#e6d08f", "#8a5a3b"), "area_Room06": ("#a9c4b7", "#6f5a45"),
    "area_Room07": ("#c9b2d6", "#5e4b63"), "area_Room08": ("#9ba9cf", "#4f4a66"),
    "area_Room09": ("#c4e2b4", "#7d6242"), "area_Room10": ("#8f957d", "#4c5a3a"),
    "area_Room11": ("#857b6e", "#4a443c"), "area_Room12": ("#5a5670", "#34324a"),
    "area_OutSideR01": ("#8fc1e8", "#8c8f96"), "area_OutSideR02": ("#9ccbec", "#8c8f96"),
    "area_OutSideR03": ("#a9d4f0", "#8c8f96"), "area_OutSideL01": ("#a9d4f0", "#8c8f96"),
    "area_OutSideL02": ("#9ccbec", "#8c8f96"), "area_OutSideL03": ("#8fc1e8", "#8c8f96"),
    "area_OutSideT01": ("#7fb8e6", "#a4493d"), "area_OutSideT02": ("#7fb8e6", "#a4493d"),
}
DEFAULT_COLOURS = {"Room": ("#d9c7a3", "#8b5e3c"), "OutSideT": ("#7fb8e6", "#a4493d"),
                   "OutSide": ("#9ccbec", "#8c8f96")}
FLOOR_Y = 640  # where the wall meets the floor in a room


def colours(area):
    """(wall, floor) of a location area."""
    if area in ROOM_COLOURS:
        return ROOM_COLOURS[area]
    place = area[len("area_"):]
    return next(c for kind, c in DEFAULT_COLOURS.items() if place.startswith(kind))

MOVE_RECTS = {"R": [880, 400, 110, 200], "L": [10, 400, 110, 200], "U": [400, 10, 200, 110],
              "D": [400, 880, 200, 110]}


def shade(colour, k):
    """The colour with its channels scaled by k (k < 1 darkens)."""
    c = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % max(0, min(255, int(v * k))) for v in c)


# ---------------------------------------------------------------- decorations

def decorations(places):
    """(name, parent, rect, look, text key) of pictures the frame adds; they take no taps and
    draw under their parent's other children. places: the house map (defs.house())."""
    d = []
    for p in places:
        area, place = p.area, p.id
        floor = colours(area)[1]
        if place.startswith("Room"):
            d.append(("bgFloor_" + place, area, [0, FLOOR_Y, 1000, 1000 - FLOOR_Y], {"color": floor}, None))
            d.append(("bgSkirting_" + place, area, [0, FLOOR_Y - 14, 1000, 22], {"color": shade(floor, 0.7)}, None))
        elif place.startswith("OutSideT"):
            d.append(("bgFloor_" + place, area, [0, 760, 1000, 240], {"color": floor}, None))
            d.append(("bgCloud_" + place, area, [600, 60, 320, 200], {"emoji": "☁️", "shape": "none"}, None))
        else:
            # A landing: the house wall on the side of the house, a stone slab, a railing.
            house_left = place.startswith("OutSideR")
            d.append(("bgHouse_" + place, area, [0 if house_left else 820, 0, 180, 1000], {"color": "#b5705a"}, None))
            d.append(("bgFloor_" + place, area, [0, 760, 1000, 240], {"color": floor}, None))
            d.append(("bgRail_" + place, area, [0, 700, 1000, 16], {"color": "#5b5f66"}, None))
            d.append(("bgCloud_" + place, area, [300, 60, 300, 180], {"emoji": "☁️", "shape": "none"}, None))
    # The upper bar's score pill.
    d.append(("upperScoreBase", "upperUI", [700, 130, 350, 200], {"color": "#00000040", "shape": "round"}, None))
    d.append(("upperScoreIcon", "upperUI", [712, 160, 140, 140], {"emoji": "💎", "shape": "none"}, None))
    d.append(("upperScoreMax", "upperUI", [950, 205, 90, 80], {"textColor": "#d8d2c0", "fontSize": 40, "shape": "none"}, None, "/20"))
    d.append(("bottomFriendsIcon", "bottomUI", [30, 362, 190, 136], {"emoji": "🤝", "shape": "none"}, None))
    # Cards behind the dialogs and panels of the upper layer.
    cards = [
        ("FinalAnsBG01", [90, 600, 900, 700], "🧗", "game.climb.question"),
        ("RestartCHeck_Base01", [90, 600, 900, 700], "🔄", "game.restart.question"),
        ("ADCheckBase01", [90, 600, 900, 700], "📺", "game.ad.question"),
        ("notEnoughBG01", [90, 520, 900, 880], None, "game.notEnough.title"),
        ("UI_kakeraBase01", [40, 240, 1000, 1440], None, "game.fragments.title"),
        ("hintBase01", [40, 240, 1000, 1440], None, "game.hint.title"),
        ("hintPage01", [90, 360, 900, 1180], "💡", "game.hintpage.title"),
        ("SettingBG_Black", None, None, None),
        ("settingLanguagePage01", [90, 360, 900, 1180], None, "game.language.title"),
        ("aboutPage01", [40, 180, 1000, 1580], None, "game.about.title"),
    ]
    for parent, rect, emoji, key in cards:
        if not rect:
            continue
        d.append((parent + "_Card", parent, rect, {"color": PAPER, "shape": "round"}, None))
        d.append((parent + "_Title", parent, [rect[0] + 100, rect[1] + 40, rect[2] - 200, 120],
                  {"textColor": INK, "fontSize": 54, "shape": "none"}, key))
        if emoji:
            d.append((parent + "_Picture", parent, [rect[0] + 300, rect[1] + 190, 300, 260],
                      {"emoji": emoji, "shape": "none"}, None))
    d.append(("settingMenuTitle", "settingMenuPage01", [40, 40, 660, 120], {"textColor": INK, "fontSize": 56, "shape": "none"}, "game.menu.title"))
    # On the backdrop, so it draws above it (and fades with it) under the pages.
    d.append(("tutorialTapHint", "tutorial_BG01", [140, 1420, 800, 90], {"textColor": "#f3ead8", "fontSize": 38, "shape": "none"}, "game.tutorial.tap"))
    return d


CLOSEUP_PANEL = [18, 18, 964, 964]


def closeup_panel(root):
    return (root + "_Panel", root, CLOSEUP_PANEL, {"color": PAPER, "shape": "round"}, None)


# ---------------------------------------------------------------- regular rows

def area_cell(place):
    """(column, row) of a room on the 3 x 4 map of rooms 1 to 12, the bookshelf's layout."""
    return place.x // 1000 + 1, (1000 - place.y) // 1000


def regular_rects(places):
    r = {}
    # Item bar: five columns; items 1-5, items 6-9, then the four friends after the friends icon.
    col = lambda i: 30 + i * 206
    for k in range(1, 10):
        i = k - 1
        rect = [col(i % 5), 24 + (i // 5) * 168, 190, 150]
        r["icon_Item%02d_0" % k] = r["icon_Item%02d_1" % k] = rect
    for k in range(1, 5):
        r["icon_Chara%02d_0" % k] = r["icon_Chara%02d_1" % k] = [col(k), 360, 190, 140]
    # Fragment panel: 5 x 4 slots on its card.
    for k in range(1, 21):
        i = k - 1
        r["UI_kakeraSlot%02d" % k] = [100 + (i % 5) * 180, 420 + (i // 5) * 200, 160, 180]
        r["hintButtonKakera%02d" % k] = r["UI_kakeraPiece%02d" % k] = [0, 0, 160, 180]
    r["UI_kakeraEscape01"] = [100, 1250, 420, 200]
    r["UI_kakeraPerfect01"] = [560, 1250, 420, 200]
    r["UI_kakeraClose01"] = [880, 260, 140, 140]
    # Bookshelf of room 1 and its close-up: one rack per room, as the rooms lie on the map; the
    # freed friends stand on the bottom board.
    # The close-up's shelf fills its content area right of the opened door (x 200..940).
    for scope, x0, w, h, top in (("room01BS_", 0, 260, 300, 10), ("cutInUse09_", 190, 750, 950, 180)):
        cw, ch = (w - 20) / 3, (h - top - 10) * 0.8 / 4
        for k in range(1, 13):
            c, l = area_cell(places[k - 1])
            r["%sRack%02d" % (scope, k)] = [x0 + 10 + c * cw + 3, top + l * ch + 3, cw - 6, ch - 6]
        for k in range(2, 6):
            r["%sChara%02d" % (scope, k)] = [x0 + 10 + (k - 2) * (w - 20) / 4, top + 4 * ch + 4, (w - 20) / 4,
                                             (h - top - 10) * 0.2]
    # Sign of the exit: twenty pieces in two rows.
    for k in range(1, 21):
        i = k - 1
        r["signNormPiece%02d" % k] = [20 + (i % 10) * 46, 30 + (i // 10) * 46, 42, 42]
    # Language page: one row per language, its mark at the left.
    for i, code in enumerate(("JPN", "ENG", "KOR", "TWA", "CHN")):
        r["languageButton%s01" % code] = [150, 560 + i * 170, 780, 140]
        r["languageMark%sOff01" % code] = r["languageMark%sOn01" % code] = [20, 20, 100, 100]
    r["languageCloseButton01"] = [860, 380, 140, 140]
    return r


def closeup_rects(name, parent_kind):
    """Header of every close-up: its hint button at the top left, its close button at the top right."""
    if name.endswith("_CloseButton") and parent_kind == "closeup":
        return [852, 30, 124, 124]
    if parent_kind == "closeup" and re.match(r"(hintButton(Ans\d\d|Use\d\d)|Hint\d\dButton|Hint_Use\d\dButton)$", name):
        return [30, 30, 124, 124]
    return None


# Where the contents of a close-up go when nothing places them: below its header.
CLOSEUP_BODY = [50, 170, 900, 780]

# A lock close-up, top to bottom: the locked thing as a band (its other states share the band),
# the dials in a row under it, then the clue pieces and the other buttons. The solved mark sits
# in the header between the hint and close buttons.
DIAL_MAX, DIAL_GAP, BODY_GAP = 180, 18, 40
DIAL_LOOK = {"color": "#fffaf0", "textColor": INK, "shape": "round", "fontSize": 80}  # drawn as its wheel (art-locks.tsv)
BAND_LOOK = {"color": "#e6d8bc", "shape": "round"}
BADGE = [14, 14, 110, 110]  # a mark on the locked thing (the colour tag of a suitcase)


def _prefix(a, b):
    n = 0
    while n < min(len(a), len(b)) and a[n] == b[n]:
        n += 1
    return n


def lock_layout(kids, weights=None):
    """Rects for a lock close-up's contents. kids: (name, role, dials, marks) per child in
    drawing order; role is 'body' (carries dials), 'state' (another look of the locked thing),
    'solved', 'piece' (clue or button below the dials) or None (placed elsewhere); dials are the
    ones a player turns. weights: body -> its share of the width (default: its dials). Returns
    name -> rect in the close-up root, and for dials and marks in their body."""
    x0, y0, w, h = CLOSEUP_BODY
    bodies = [k for k in kids if k[1] == "body"]
    pieces = [k for k in kids if k[1] == "piece"]
    solved = [k for k in kids if k[1] == "solved"]
    weights = weights or {}
    shares = [max(1, weights.get(b[0], len(b[2]))) for b in bodies]
    avail = w - (len(bodies) - 1) * BODY_GAP
    widths = [w] if len(bodies) == 1 else [avail * s / sum(shares) for s in shares]
    # One row of dials, all of one size: the biggest that fits every body's row.
    size = min([DIAL_MAX] + [(bw - (len(b[2]) - 1) * DIAL_GAP) / len(b[2]) for b, bw in zip(bodies, widths) if b[2]])
    band = 200 if pieces else 300
    r = {}
    bx = x0
    for (name, _, dials, marks), bw in zip(bodies, widths):
        r[name] = [bx, y0, bw, band]
        used = len(dials) * size + (len(dials) - 1) * DIAL_GAP
        for i, d in enumerate(dials):
            r[d] = [round((bw - used) / 2 + i * (size + DIAL_GAP), 1), band + 20, round(size, 1), round(size, 1)]
        for m in marks:
            r[m] = list(BADGE)
        bx += bw + BODY_GAP
    # Other states of a locked thing take its band: the nearest body by name.
    for name, role, _, _ in kids:
        if role == "state" and bodies:
            home = max(bodies, key=lambda b: _prefix(b[0], name))
            r[name] = list(r[home[0]])
    for i, (name, *_) in enumerate(solved):
        r[name] = [500 - 62 * len(solved) + i * 124 + 6, 42, 112, 112]
    top = y0 + band + 20 + size + 28
    if pieces:
        ph = (y0 + h - top - (len(pieces) - 1) * 16) / len(pieces)
        for i, (name, *_) in enumerate(pieces):
            r[name] = [x0, round(top + i * (ph + 16), 1), w, round(ph, 1)]
    return r


# ---------------------------------------------------------------- tweens

def _pop(d=0.5):
    return {"fade": [0, 1], "scale": [0.4, 1], "duration": d}


def tweens():
    """object -> ("animator", {trigger: tween}) or ("clip", tween)."""
    t = {}
    for o in ("room08Ghost01", "outSideL01_Ghost01"):
        t[o] = ("animator", {"GhostOFF": {"move": [0, -160], "fade": [1, 0], "scale": [1, 1.25], "duration": 1.2}})
    # The ghost of the left landing takes the charm as an offering and eats it as it goes.
    t["outSideL01_Ghost01"][1]["GhostOFF"]["events"] = [{"at": 0.3, "call": "SoundManager.OutSide_Eat01"}]
    for o in ("room11Web01", "room11Web02", "room11Web03", "outSideR01_Web01"):
        t[o] = ("animator", {"Tap_Item08_1": {"fade": [1, 0], "scale": [1, 0.5], "duration": 1.0}})
    # The fragment drops from the rack: it grows in where it lands (the tap rect never moves).
    t["room03Kakera02"] = ("animator", {"Kakera02Drop": {"fade": [0, 1], "scale": [0.2, 1], "duration": 0.6}})
    t["room11Crow03"] = ("clip", {"move": [320, -360], "fade": [1, 0], "scale": [1, 0.6], "duration": 0.5})
    t["cutInAns28_Jizo01"] = ("clip", {"move": [-340, 0], "duration": 0.4})
    for o in ("room05BoxLOpen02", "room05BoxROpen02"):
        t[o] = ("clip", {"fade": [1, 0], "scale": [1, 0.6], "duration": 0.5})
    for o in ("cutInAns18_CharaBlack01", "cutInAns20_CharaBlack01", "cutInAns22_CharaBlack01",
              "cutInAns18_Chara02B", "cutInAns20_Chara03B", "cutInAns22_Chara04B"):
        t[o] = ("clip", {"fade": [1, 0], "duration": 1.2})
    # The friend's shadow lifts with the unlock sound (once per rescue: on the shadow only).
    for o in ("cutInAns18_CharaBlack01", "cutInAns20_CharaBlack01", "cutInAns22_CharaBlack01"):
        t[o][1]["events"] = [{"at": 0, "call": "SoundManager.CutIn_UnlockSound01"}]
    # Stairs of the landings come down into place.
    for o in ("outSideR01_StairB01", "outSideL01_StairB01", "cutInAns24_Hashigo01", "cutInAns25_Hashigo01"):
        t[o] = ("clip", {"move": [0, 140], "duration": 0.8})
    for k in range(1, 21):
        t["UI_kakeraPiece%02d" % k] = ("clip", {"fade": [0, 1], "scale": [1.8, 1], "duration": 0.4})
    t["UI_kakeraEscape01"] = ("clip", _pop(0.6))
    t["UI_kakeraPerfect01"] = ("clip", _pop(0.6))
    return t
