# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser build's first frame in Debian's headless chromium, served from 127.0.0.1: the page
marks Module.firstFrameAt (performance.now(), from the page's request) on its first turn."""
import functools
import http.server
import shutil
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def first_frames(site, runs, timeout=30):
    """Seconds to the first frame, one fresh profile (an empty cache) a run."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    seconds = []
    try:
        for _ in range(runs):
            profile = tempfile.mkdtemp(prefix="kakera-perf-chromium-")
            o = webdriver.ChromeOptions()
            o.binary_location = "/usr/bin/chromium"
            for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                        "--window-size=540,960", "--user-data-dir=" + profile):
                o.add_argument(arg)
            d = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
            try:
                d.get(url)
                end, at = time.monotonic() + timeout, None
                while at is None and time.monotonic() < end:
                    at = d.execute_script("return window.Module && Module.firstFrameAt || null;")
                    time.sleep(0.02)
                if at is None:
                    raise RuntimeError("the page drew no frame within %d s" % timeout)
                seconds.append(at / 1000)
            finally:
                d.quit()
                shutil.rmtree(profile, ignore_errors=True)
    finally:
        server.shutdown()
    return seconds


if __name__ == "__main__":
    import json
    import sys

    print(json.dumps(first_frames(sys.argv[1], int(sys.argv[2]))))
