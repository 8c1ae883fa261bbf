# SPDX-License-Identifier: GPL-3.0-or-later
"""The frame: the skeleton the tables build on (canvas, room view, the rooms panel and its twenty
location areas, move-button groups and buttons, walls, covers, managers, the ad screen) and the
timed events that go with its objects."""
import defs
import style

# The house (src/game/HouseMap.def): the locations in RoomNo order, their move buttons and the
# panel moves between them. Gated buttons start hidden and are shown for good by what opens the
# way; way-back buttons are always shown with their group.
PLACES = defs.house()
ARROWS = {"R": "▶️", "L": "◀️", "U": "🔼", "D": "🔽"}


def panel_moves():
    """The rooms panel's tweens: each move's trigger takes it to the move's destination in 0.3 s,
    the escape's two slow moves to the roof in 3 s, each ending where DisplayRoom puts the panel."""
    to = lambda p: [-p.x, p.y]  # canvas space, y down
    moves = {m.trigger: {"to": to(PLACES[m.dest - 1]), "duration": 0.3} for p in PLACES for m in p.moves
             if m.trigger}
    moves.update({p.arrival: {"to": to(p), "duration": 3} for p in PLACES if p.arrival})
    return moves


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
           "AdView.PushButton_AdClose", "HintPage.Close", "AboutPage.Close"}
ESC_MENU = "upperMenuButton01"
FADE_TRIGGERS = {"clearWhiteText01": "ClearText01Off", "clearTextObj01": "ClearText02Off",
                 "clearTextObj02": "ClearText03Off", "clearTextObj03": "ClearText04Off"}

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
    for p in PLACES:
        add(p.area, "panelRooms", "group", 1, 0, [], "")
    for name, parent, *_ in style.decorations(PLACES):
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


def closeup_rows():
    """The close-up roots (src/game/CloseUps.def), in the order the close button hides them; the
    tables fill them."""
    return [[root, "cutInLayer", "closeup", 0, 0, [], "🔍 close-up"] for root in defs.closeups()[0]]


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
    add("HintPageManager", "gameCanvas", "image", 1, 0, [], "")
    add("AboutPageManager", "gameCanvas", "image", 1, 0, [], "")
    # A room's wall covers it until the player stands in it; the game starts in the first.
    for i, p in enumerate(PLACES):
        if p.wall:
            add(p.wall, p.area, "cover", 0 if i == 0 else 1, 0, [], "🧱 wall")
    for p in PLACES:
        if p.group:
            add(p.group, p.area, "group", 0, 0, [], "")
        for m in p.moves:
            add(m.button, p.group, "button", 0 if m.gated else 1, m.gated, [m.handler], ARROWS[m.direction])
    return r

MANAGERS = ("GameManager", "SaveManager", "AdMobManager", "AdViewManager", "SoundManager", "HintPageManager",
            "AboutPageManager")

# Localised texts of the frame's own objects.
TEXT_KEYS = {"AdHeadline01": "ad.headline", "AdClose01": "ad.close"}

BACKDROPS = {"gameCanvas": "#101418", "upperUI": "#1f2a36", "bottomUI": "#1b2129", "roomView": "#000000"}
BACKDROPS.update({p.area: style.colours(p.area)[0] for p in PLACES})


def fixed_rects():
    """Rects of the skeleton: the layers, the bars, the managers and the outside strips."""
    fixed = {"gameCanvas": CANVAS, "roomView": ROOM_VIEW, "panelRooms": [0, 0, 1000, 1000],
             "cutInLayer": ROOM_VIEW, "upperUI": [0, 0, 1080, 360], "bottomUI": [0, 1400, 1080, 520],
             "overlayLayer": CANVAS, "KakeraValue": [850, 150, 110, 160]}
    fixed.update({m: [0, 0, 0, 0] for m in MANAGERS})
    for side in ("R", "L"):
        for i in range(1, 5):
            fixed["bg_OutSide%s%02d" % (side, i)] = [1000 if side == "R" else -40, 100 + (i - 1) * 200, 40, 800]
    fixed.update(style.regular_rects(PLACES))
    return fixed
