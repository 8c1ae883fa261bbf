# SPDX-License-Identifier: GPL-3.0-or-later
"""Taps on the game's window through xdotool: where a scene object sits comes from the scene file
(rects are in the parent's space, an object without a rect fills its parent), scaled from the
1080x1920 canvas to the window."""
import json
import os
import shutil
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CANVAS = (1080, 1920)


def centre(scene, name):
    with open(os.path.join(ROOT, "data", "scenes", scene + ".json")) as f:
        objects = {o["name"]: o for o in json.load(f)["objects"]}
    if name not in objects:
        raise KeyError("no object %s in %s" % (name, scene))
    x = y = 0.0
    o = objects[name]
    w, h = o.get("rect", [0, 0, *CANVAS])[2:]
    while o:
        r = o.get("rect", [0, 0])
        x, y = x + r[0], y + r[1]
        o = objects.get(o.get("parent"))
    return x + w / 2, y + h / 2


def available():
    return shutil.which("xdotool") is not None


def tap(display, pid, scene, name, window_size):
    """A left click on the object's centre in the window of process pid."""
    env = dict(os.environ, DISPLAY=display)
    wid = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)], env=env, check=True,
                         capture_output=True, text=True, timeout=10).stdout.split()[0]
    ww, wh = window_size
    cx, cy = centre(scene, name)
    x, y = int(cx * ww / CANVAS[0]), int(cy * wh / CANVAS[1])
    # The pointer leaves afterwards: a hovered button is not what an idle player shows.
    subprocess.run(["xdotool", "mousemove", "--window", wid, str(x), str(y), "click", "1", "mousemove", "0", "0"],
                   env=env, check=True, timeout=10)
