#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser build in Debian's chromium (headless, through chromium-driver and Selenium),
served from 127.0.0.1:

  1. the first frame, the title against the native game's --screenshot of the same frame, and
     the two-finger outline of what can be tapped;
  2. taps (touch and mouse) from the title to room 1, a fragment taken;
  3. a reload (the page's quit save), the game continued: the fragment is still taken;
  4. a corrupt stored save: kept aside under its own name, the game starts fresh, and the
     kept file is still there after the next reload.

  test_browser.py --site build/web --native build/release/kakera --work DIR
"""
import argparse
import base64
import functools
import http.server
import io
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from PIL import Image, ImageChops
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

SIZE = (540, 960)  # the viewport, at one pixel per point: the canvas is that big
TOLERANCE = 0.01  # share of pixels that may differ by more than CHANNEL from the native picture
CHANNEL = 24
SAVE_DIR = "/save"  # web/index.html passes it as --save-dir


def fail(why):
    sys.exit("test_browser: " + why)


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def serve(site):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=str(site)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser(profile):
    o = webdriver.ChromeOptions()
    o.binary_location = "/usr/bin/chromium"
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                f"--window-size={SIZE[0]},{SIZE[1]}", "--force-device-scale-factor=1", "--lang=en-US",
                "--autoplay-policy=no-user-gesture-required", f"--user-data-dir={profile}"):
        o.add_argument(arg)
    o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    d = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
    # The window's size includes the browser's own parts: the page gets exactly SIZE.
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                      {"width": SIZE[0], "height": SIZE[1], "deviceScaleFactor": 1, "mobile": False})
    return d


class Page:
    def __init__(self, driver, url):
        self.d = driver
        self.url = url

    def js(self, code, *args):
        return self.d.execute_script(code, *args)

    def probe(self, question):
        return self.js("if (!window.Module || !Module.calledRun) return null;"
                       "return Module.ccall('kakera_probe', 'string', ['string'], [arguments[0]]);", question)

    def wait(self, what, check, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            got = check()
            if got:
                return got
            time.sleep(0.05)
        fail(f"{what}: not within {seconds} s (scene {self.probe('scene')!r})\n" + self.log())

    def wait_shown(self, obj, seconds=20):
        self.wait(f"{obj} shown", lambda: self.probe("shown " + obj) == "1", seconds)

    def wait_idle(self, seconds=15):
        self.wait("nothing running", lambda: self.probe("idle") == "1", seconds)

    def log(self):
        return "\n".join(e["message"] for e in self.d.get_log("browser"))[-3000:]

    def where(self, obj):
        w, h = self.js("var c = Module.canvas; return [c.clientWidth, c.clientHeight];")
        at = self.probe(f"where {obj} {w} {h}")
        if not at:
            fail(f"{obj} is not there to tap (scene {self.probe('scene')!r})")
        x, y = (float(v) for v in at.split())
        return x, y

    def touch(self, obj):
        self.touches([self.where(obj)])
        self.touches([])

    def touches(self, points):
        """Fingers down at these points, or all up for none."""
        kind = "touchStart" if points else "touchEnd"
        fingers = [{"x": x, "y": y, "id": i + 1} for i, (x, y) in enumerate(points)]
        self.d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": fingers})

    def click(self, obj):
        x, y = self.where(obj)
        for kind in ("mousePressed", "mouseReleased"):
            self.d.execute_cdp_cmd("Input.dispatchMouseEvent",
                                   {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def canvas(self):
        data = self.js("return Module.canvas.toDataURL('image/png');")
        return Image.open(io.BytesIO(base64.b64decode(data.split(",", 1)[1]))).convert("RGB")

    def saves(self):
        return sorted(self.js(f"return FS.readdir('{SAVE_DIR}').filter(n => n[0] != '.');"))

    def load(self):
        self.d.get(self.url)
        self.wait("the game running", lambda: self.probe("scene"), 30)


def native_title(native, work):
    save = work / "native-save"
    shutil.rmtree(save, ignore_errors=True)
    script = work / "title.script"
    script.write_text("wait 9\n")  # the title is still from 8.1 s, its start button up, to 12 s
    out = work / "title-native.png"
    subprocess.run([native, "--screenshot", str(out), "--screenshot-size", f"{SIZE[0]}x{SIZE[1]}",
                    "--save-dir", str(save), "--system-language", "en", "--script", str(script)], check=True)
    return Image.open(out).convert("RGB")


def changed(a, b):
    """Pixels that differ by more than CHANNEL in a channel."""
    return sum(1 for p in ImageChops.difference(a, b).getdata() if max(p) > CHANNEL)


def compare(web, native, work):
    if web.size != native.size:
        fail(f"the canvas is {web.size}, the native picture {native.size}")
    diff = ImageChops.difference(web, native)
    off = changed(web, native)
    share = off / (web.size[0] * web.size[1])
    worst = max(max(p) for p in diff.getdata())
    if share > TOLERANCE:
        web.save(work / "title-web.png")
        diff.point(lambda v: min(255, v * 4)).save(work / "title-diff.png")
        fail(f"the title differs from the native picture in {share:.2%} of its pixels "
             f"(over {TOLERANCE:.0%}); see {work}/title-*.png")
    return share, worst


def to_room1(page):
    page.wait_shown("TitleStartButton01")
    page.touch("TitleStartButton01")
    page.wait("the game scene", lambda: page.probe("scene") == "GameScene", 10)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--site", type=pathlib.Path, required=True)
    ap.add_argument("--native", required=True)
    ap.add_argument("--work", type=pathlib.Path, required=True)
    a = ap.parse_args()
    if not (a.site / "index.html").is_file():
        fail(f"no {a.site}/index.html: run make web first")
    a.work.mkdir(parents=True, exist_ok=True)
    server = serve(a.site)
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    with tempfile.TemporaryDirectory() as profile:
        driver = browser(profile)
        try:
            page = Page(driver, url)
            page.load()
            first = page.wait("the first frame", lambda: page.js("return Module.firstFrameAt"), 30)

            # 1. The title, against the native picture of the same frame.
            page.wait_shown("TitleStartButton01")
            share, worst = compare(page.canvas(), native_title(a.native, a.work), a.work)

            # The sound device opens with the first touch, not before (a browser would block it).
            audio = "return !!(Module.SDL2 && Module.SDL2.audioContext);"
            if page.js(audio):
                fail("the sound device opened before the first tap")
            # Two fingers outline what can be tapped, on the buttons below (the first finger's ring
            # stays at the top, where nothing is to be tapped); let go, the title is as it was.
            before = page.canvas()
            page.touches([(100, 60), (440, 60)])
            time.sleep(0.3)
            held = page.canvas()
            page.touches([])
            time.sleep(0.3)
            lower = (0, 300, SIZE[0], SIZE[1])
            if changed(before.crop(lower), held.crop(lower)) < 1000:
                fail("two fingers held on the title outline nothing")
            if changed(before, page.canvas()) or page.probe("scene") != "TitleScene":
                fail("two fingers let go leave the title changed")
            if not page.js(audio):
                fail("the first touch did not open the sound device:\n" + page.log())

            # 2. To room 1 by touch, the introduction's pages by mouse, a fragment by touch.
            to_room1(page)
            for book in ("tutorial_Book01", "tutorial_Book03"):
                page.wait_shown(book)
                page.wait_idle()
                page.click(book)
            page.wait_shown("moveButtonRoom01")
            page.wait_idle()
            page.touch("room01Kakera20")
            page.wait("the fragment taken", lambda: page.probe("shown room01Kakera20") == "0", 10)

            # 3. A reload: the page's quit save keeps it.
            page.load()
            if not page.saves():
                fail(f"nothing in {SAVE_DIR} after the reload:\n" + page.log())
            to_room1(page)
            page.wait_shown("moveButtonRoom01")
            if page.probe("shown room01Kakera20") != "0":
                fail("after the reload the game has the room-1 fragment back in the room: the save was lost")

            # 4. A corrupt stored save, as a page killed mid-write could leave (no quit save on the way out).
            kept = page.saves()
            driver.execute_async_script(
                f"var done = arguments[arguments.length - 1];"
                f"Module._kakera_keep = function () {{}};"
                f"for (const n of FS.readdir('{SAVE_DIR}')) if (n[0] != '.' && n.indexOf('.corrupt-') < 0)"
                f"  FS.writeFile('{SAVE_DIR}/' + n, 'not a save');"
                f"FS.syncfs(false, function (err) {{ done(err ? String(err) : ''); }});")
            page.load()
            to_room1(page)
            page.wait_shown("tutorial_Book01")  # a new game: the introduction again
            page.load()
            names = page.saves()
            aside = [n for n in names if ".corrupt-" in n]
            if not aside:
                fail(f"the corrupt save was not kept aside: {SAVE_DIR} holds {names} (before: {kept})\n"
                     + page.log())
        finally:
            driver.quit()
            server.shutdown()
    print(f"test_browser: first frame {first:.0f} ms after the page was asked for; title within "
          f"{share:.3%} of the native picture (largest channel difference {worst}); the fragment "
          f"survives a reload; the corrupt save kept as {aside[0]}")


if __name__ == "__main__":
    main()
