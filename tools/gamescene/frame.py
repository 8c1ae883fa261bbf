"""The frame: the skeleton the tables build on (canvas, room view, the rooms panel and its twenty
location areas, move-button groups and buttons, walls, covers, managers, the ad screen) and the
timed events that go with its objects."""
import style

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

MANAGERS = ("GameManager", "SaveManager", "AdMobManager", "AdViewManager", "SoundManager")

# Localised texts of the frame's own objects.
TEXT_KEYS = {"AdHeadline01": "ad.headline", "AdClose01": "ad.close"}

BACKDROPS = {"gameCanvas": "#101418", "upperUI": "#1f2a36", "bottomUI": "#1b2129", "roomView": "#000000"}
BACKDROPS.update({a: wall for a, (wall, _) in style.ROOM_COLOURS.items()})


def fixed_rects():
    """Rects of the skeleton: the layers, the bars, the managers and the outside strips."""
    fixed = {"gameCanvas": CANVAS, "roomView": ROOM_VIEW, "panelRooms": [0, 0, 1000, 1000],
             "cutInLayer": ROOM_VIEW, "upperUI": [0, 0, 1080, 360], "bottomUI": [0, 1400, 1080, 520],
             "overlayLayer": CANVAS, "KakeraValue": [850, 150, 110, 160]}
    fixed.update({m: [0, 0, 0, 0] for m in MANAGERS})
    for side in ("R", "L"):
        for i in range(1, 5):
            fixed["bg_OutSide%s%02d" % (side, i)] = [1000 if side == "R" else -40, 100 + (i - 1) * 200, 40, 800]
    fixed.update(style.regular_rects())
    return fixed
