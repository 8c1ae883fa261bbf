# SPDX-License-Identifier: GPL-3.0-or-later
"""The looks stage: every object as the scene file writes it, in drawing order, with its rect,
the calls of its button, its look (the house style by where it lies, then the marks of its look
cell), its label and the tweens and timed events that go with it."""
import re
import sys

import frame
import style

SYMBOL = re.compile("[\u2190-\u2bff\ufe0f\u200d\U0001f000-\U0001faff]")


def parse_look(look):
    """A look cell: an emoji first, then words (the label where no text key gives one) and
    optional style marks: #rrggbb[aa] fill, @round/@rect/@none shape, t#rrggbb text colour,
    fNN font size, art:rooms/x.svg a drawing under data/art/ in place of the fill."""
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
        elif tok.startswith("art:") and tok.endswith(".svg"):
            lk["art"] = tok[4:]
        elif tok in ("@round", "@rect", "@none"):
            lk["shape"] = tok[1:]
        elif not (SYMBOL.search(tok) and not re.search(r"\w", tok)):
            words.append(tok)
    return lk, " ".join(words)


def _events(events):
    return [{"at": at, "call": "SoundManager." + h} for at, h in events]


def run(s, t, lay, c):
    """s: the merged scene; t: the tables; lay: the layout; c: what the read stage gathered
    (english, dials, known handlers). Returns the objects and the texts by object."""
    rows, ancestors = s.rows, s.ancestors
    problems = []
    kinds_above = lambda n: {rows[a][2] for a in ancestors[n]}
    in_area = lambda n: any(a in s.area_pos for a in ancestors[n])

    texts = dict(frame.TEXT_KEYS)
    texts.update(t.texts)
    texts.update({n: d[4] for n, d in s.decor.items() if d[4]})
    texts.update({n: v[2] for n, v in t.layout.items() if v[2]})
    tweens = style.tweens()

    def header_hint(name):
        return style.closeup_rects(name, "closeup") == [30, 30, 124, 124]

    def default_look(name, kind):
        """The house style by where an object lies; a look cell's marks override it."""
        above = kinds_above(name)
        if name in frame.MANAGERS or kind == "group":
            return {}
        if re.match(r"room\d\dWall01$", name):
            return {"color": style.shade(style.colours(rows[name][1])[0], 0.55)}
        if name in s.move_dir:
            return {"color": "#161a22b0", "shape": "round"}
        if kind == "closeup":
            return {"color": style.FRAME, "shape": "round"}
        if kind == "dial":
            return dict(style.DIAL_LOOK)
        if kind == "label":
            return {"shape": "none"}
        if "closeup" in above:
            if name in lay.bands and kind != "group":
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

    def dial_picture(name):
        pictures = c.dials.get(name[3:5], [])
        if not pictures:
            sys.exit("dials.tsv: lock %s needs 1 pictures, has 0" % name[3:5])
        return pictures[0]

    objects = []
    for name in s.dfs:
        _, parent, kind, shown, keep, calls, look = rows[name]
        o = {"name": name}
        if parent:
            o["parent"] = parent
        o["rect"] = [int(round(v)) for v in lay.rects[name]]  # whole units read fastest
        if not shown:
            o["shown"] = False
        bound = []
        for call in calls:
            full = call if "." in call else "GameManager." + call
            if full not in c.known:
                problems.append("%s: %s calls %s, which the game does not register" % (s.where.get(name, "frame"),
                                                                                     name, full))
            bound.append(full)
        if bound:
            o["button"] = bound
        elif kind in ("cover", "closeup", "button", "dial"):
            o["blocks"] = True
        lk = default_look(name, kind)
        if name in t.layout and t.layout[name][0] is not None:
            look = t.layout[name][0]
        marks, words = parse_look(look)
        lk.update(marks)
        if name in lay.bare:
            lk.pop("emoji", None)
        if name in t.art:
            art, keep_emoji, _ = t.art[name]
            if not keep_emoji:
                lk.pop("emoji", None)
            if art == "none":  # drawn by what lies under it (a location's backdrop)
                for k in ("art", "color", "outline"):
                    lk.pop(k, None)
                lk["shape"] = "none"
            else:
                lk["art"] = art
        if frame.CLOSERS.intersection(calls):
            lk["closes"] = closed_view(name)
        if name == frame.ESC_MENU:
            lk["escMenu"] = True
        if name in t.spent:
            lk["spent"] = t.spent[name][0]
        if name in s.decor and t.art.get(name, (None,))[0] != "none":  # a backdrop that draws it wins
            d = s.decor[name]
            lk.update({"shape": "rect"} if "color" in d[3] else {})
            lk.update(d[3])
            if len(d) > 5:
                words = d[5]
        # In the house and its close-ups the pictures speak; words show only through a text key
        # (so in every language), numbers and signs need none.
        if (in_area(name) or "closeup" in kinds_above(name)) and re.search(r"[^\W\d_]", words):
            words = ""
        if name in texts:
            key = texts[name]
            if key not in c.english:
                problems.append("%s: text key %s is not in data/locale/en.json" % (name, key))
            o["label"] = c.english.get(key, words)
        elif words and kind not in ("dial", "cover", "group", "closeup"):
            o["label"] = words
        if kind == "dial":
            o["picture"] = dial_picture(name)
            if o["rect"][2] > 0 and o["rect"][3] > 0:  # a shown dial lists its symbols under its value
                lk["range"] = list(c.dials[name[3:5]])
        if name == "roomView":
            lk["clip"] = True  # the neighbouring locations stay out of sight
        if name in frame.BACKDROPS:
            lk["color"] = frame.BACKDROPS[name]
        if lk:
            o["look"] = lk
        if name == "panelRooms":
            o["animator"] = s.panel_moves
            for trig, events in frame.TRIGGER_EVENTS.items():
                o["animator"][trig]["events"] = _events(events)
        if name in frame.FADE_CLIPS:
            o["clip"] = {"fade": [1, 0], "duration": frame.FADE_CLIPS[name]}
        if name in frame.CLIP_EVENTS and "clip" in o:
            o["clip"]["events"] = _events(frame.CLIP_EVENTS[name])
        if name in frame.FADE_TRIGGERS:
            o["animator"] = {frame.FADE_TRIGGERS[name]: {"fade": [1, 0], "duration": 1}}
        if re.match(r"room\d\dWall01$", name):
            o["animator"] = {"WallOFF": {"fade": [1, 0], "duration": 0.3}}
        if name in tweens:
            what, tween = tweens[name]
            o[what] = tween
        if name in frame.ON_SHOW:
            o["onShow"] = {"events": _events(frame.ON_SHOW[name])}
        objects.append(o)
    drawn = {o["name"] for o in objects}
    problems += ["%s: %s has art but is no object of the scene" % (w, n) for n, (_, _, w) in t.art.items()
                 if n not in drawn]
    problems += ["%s: %s is no object of the scene" % (w, x) for n, (m, w) in t.spent.items() for x in (n, m)
                 if x not in drawn]
    if problems:
        sys.exit("\n".join(problems))
    return objects, texts
