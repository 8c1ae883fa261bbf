#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the benchmarks and the whole-process measurements and prints one table with budgets, the
game's figures beside those of the floor: a bare SDL2 program opening the same window and
presenting one frame (bench/floor/floor.c), built and run in the same invocation.

python3 tools/perf/table.py [--build build/release] [--markdown] [--runs 9] [--no-window]

The process rows open the real window on a virtual X display (Xvfb). The idle rows switch the
music off with the title's own switch (a click through xdotool) before they count.
"""
import argparse
import datetime
import glob
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import clicks  # noqa: E402
import floor  # noqa: E402
import procs  # noqa: E402

SMALL = "540x960"
LARGE = "2160x3840"

# (benchmark, row, unit of the budget, budget, which time)
BENCH_ROWS = [
    ("BM_PerfectEndingPlayThrough", "Headless play-through to the perfect ending (CPU)", "ms", 50, "cpu"),
    ("BM_LoadGameSceneCold", "Game scene load, cold", "ms", 5, "cpu"),
    ("BM_SaveProgress", "Save (CPU)", "ms", 1, "cpu"),
    ("BM_SaveProgress", "Save (wall, two fsyncs)", "ms", 1, "real"),
    ("BM_RestoreProgress", "Restore", "ms", 1, "cpu"),
    ("BM_GameFrameLogic", "Frame logic, idle", "us", 100, "cpu"),
    ("BM_GameFrameLogicDuringChain", "Frame logic, during a chain", "us", 100, "cpu"),
    ("BM_RenderBusiestGameView", "Rendered 1080x1920 frame, busiest view (software)", "ms", 8, "real"),
    ("BM_RenderArtForNewWindowSize", "Art rasterised for a new window size (room 1 and its close-up)", "ms", 100, "real"),
    ("BM_RenderBusiestGameView4K", "Busiest view, 2160x3840, software", "ms", 8, "real"),
    ("BM_RenderFadeFrame4K", "Full-screen fade frame, 2160x3840, software", "ms", 8, "real"),
]
SCALE = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


class Row:
    """One line of the table. kind: "below" (value < budget), "ratio" (value / floor <= budget),
    "within" (value - floor <= budget), "atmost" (value <= budget), "info" (the ratio shown, no
    budget). note replaces the figures when nothing was measured."""

    def __init__(self, label, value, unit, budget, kind="below", floor=None, note=None):
        self.label, self.value, self.unit, self.budget, self.kind = label, value, unit, budget, kind
        self.floor, self.note = floor, note

    def ratio(self):
        if self.value is None or not self.floor:
            return None
        return self.value - self.floor if self.kind == "within" else self.value / self.floor

    def verdict(self):
        if self.note and self.value is None:
            return "not built" if self.note == "not built" else "NOT MEASURED"
        if self.value is None or (self.kind in ("ratio", "within", "info") and self.floor is None):
            return "NOT MEASURED"
        if self.kind == "info":
            return ""
        if self.kind == "below":
            return "ok" if self.value < self.budget else "MISSED"
        if self.kind == "atmost":
            return "ok" if self.value <= self.budget else "MISSED"
        return "ok" if self.ratio() <= self.budget else "MISSED"

    def failed(self):
        return self.verdict() not in ("ok", "not built", "")

    def cells(self):
        def fig(v):
            if v is None:
                return "n/a"
            digits = 3 if abs(v) < 1 else 2 if abs(v) < 10 else 1
            return "%.*f %s" % (digits, v, self.unit) if self.unit else "%d" % round(v)

        r = self.ratio()
        if self.kind == "info":
            ratio, budget = ("%.2fx" % r if r is not None else "n/a"), ""
        elif self.kind == "ratio":
            ratio, budget = ("%.2fx" % r if r is not None else "n/a"), "<= %gx floor" % self.budget
        elif self.kind == "within":
            ratio, budget = ("%+d" % round(r) if r is not None else "n/a"), "within %g of floor" % self.budget
        else:
            ratio = "%.2fx" % r if r is not None else ""
            budget = "%s %g %s" % ("<=" if self.kind == "atmost" else "<", self.budget, self.unit)
        value = self.note if self.value is None and self.note else fig(self.value)
        return (self.label, value, fig(self.floor) if self.floor is not None else "", ratio, budget, self.verdict())


def run_benchmarks(bench):
    names = sorted({r[0] for r in BENCH_ROWS})
    out = subprocess.run([bench, "--benchmark_format=json", "--benchmark_filter=^(%s)$" % "|".join(names),
                          "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True).stdout
    found = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        unit = SCALE[b.get("time_unit", "ns")]
        found[b["run_name"]] = {"cpu": b["cpu_time"] * unit, "real": b["real_time"] * unit}
    rows = []
    for name, label, unit, budget, which in BENCH_ROWS:
        value = found.get(name, {}).get(which)
        rows.append(Row(label, value / SCALE[unit] if value is not None else None, unit, budget,
                        note=None if value is not None else "no benchmark %s" % name))
    return rows


def headless_rows(exe, runs=5):
    """The whole game without a window in one process: user + system CPU from fork to exit."""
    script = os.path.join(ROOT, "tests", "scripts", "perfect_ending.script")
    cpu = []
    for _ in range(runs):
        save = tempfile.mkdtemp(prefix="kakera-perf-headless-")
        try:
            p = subprocess.Popen([exe, "--headless", "--strict", "--script", script, "--save-dir", save],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            _, status, usage = os.wait4(p.pid, 0)
            p.returncode = os.waitstatus_to_exitcode(status)
            if p.returncode != 0:
                return [Row("Headless whole game, one process, CPU from fork to exit", None, "ms", 20,
                            note="exit %d" % p.returncode)]
            cpu.append(1000 * (usage.ru_utime + usage.ru_stime))
        finally:
            shutil.rmtree(save, ignore_errors=True)
    return [Row("Headless whole game, one process, CPU fork to exit (median of %d)" % runs,
                statistics.median(cpu), "ms", 20)]


def median(values):
    good = [v for v in values if v is not None]
    return statistics.median(good) if good else None


def size_of(text):
    w, h = text.split("x")
    return int(w), int(h)


def launch_rows(d, exe, floors, work, runs):
    """Launch to the first frame, interleaved: the game, the floor, the floor with the game's libraries."""
    plain, libs = floors
    times = {"game": [], "floor": [], "libs": []}
    count = {"game": [], "floor": [], "libs": []}
    for k in range(runs):
        for key, argv in (("game", [exe, "--save-dir", os.path.join(work, "first%d" % k)]),
                          ("floor", [plain]), ("libs", [libs])):
            with procs.Launched(argv, d.name, SMALL) as p:
                times[key].append(p.wait_first_frame())
                count[key].append(p.libraries)
    game, flo, flo_libs = (median(times[k]) for k in ("game", "floor", "libs"))
    n = "median of %d interleaved" % runs
    return [
        Row("Launch to first frame, %s, from fork (%s); floor+libs" % (SMALL, n), game, "ms", 1.25, "ratio",
            flo_libs),
        Row("Launch to first frame, %s, from fork; plain floor" % SMALL, game, "ms", None, "info", flo),
        Row("Shared objects mapped at the first frame", median(count["game"]), "", 10, "within",
            median(count["floor"])),
        # Kept from before the floor: the game's own launch budget.
        Row("Launch to first presented frame (median of %d)" % runs, game, "ms", 150),
    ]


def music_off(d, pid):
    """The title's music switch, pressed once its buttons are up (the opening ends at 8 s)."""
    time.sleep(9.0)
    clicks.tap(d.name, pid, "TitleScene", "Button_BGM_ON01", size_of(SMALL))


def idle(pid, seconds):
    meter = procs.Idle(pid)
    meter.start()
    time.sleep(seconds)
    return meter.stop()


def idle_rows(d, exe, floors, work, seconds):
    rows = []
    if not clicks.available():
        note = "xdotool missing: the music cannot be switched off"
        for label in ("on the title", "in room 1"):
            rows.append(Row("Idle %s, music off: main thread CPU" % label, None, "%", 0.05, note=note))
        return rows, None
    with procs.Launched([floors[0]], d.name, SMALL) as f:
        f.wait_first_frame()
        time.sleep(1.0)
        base = idle(f.proc.pid, seconds)
        base["rss"] = procs.peak_rss_mib(f.proc.pid)
    room1 = os.path.join(work, "room1")
    subprocess.run([exe, "--headless", "--script", os.path.join(HERE, "room1.script"), "--save-dir", room1],
                   check=True, stdout=subprocess.DEVNULL)
    for label, save, into_room in (("on the title", os.path.join(work, "title"), False),
                                   ("in room 1", room1, True)):
        with procs.Launched([exe, "--save-dir", save], d.name, SMALL) as g:
            g.wait_first_frame()
            music_off(d, g.proc.pid)
            if into_room:
                # The save holds room 1 past the introduction; the game's opening white cover takes 1.5 s.
                clicks.tap(d.name, g.proc.pid, "TitleScene", "TitleStartButton01", size_of(SMALL))
                time.sleep(4.0)
            else:
                time.sleep(1.0)
            got = idle(g.proc.pid, seconds) if g.alive() else None
            rss = procs.peak_rss_mib(g.proc.pid) if g.alive() else None
        what = "%s over %.0f s, music off" % (label, seconds)
        rows += [
            Row("Idle %s: main thread" % what, got and got["main_pct"], "%", 0.05, floor=base["main_pct"]),
            Row("Idle %s: wake-ups, all threads" % what, got and got["wakeups_per_s"], "/s", 1, "atmost",
                floor=base["wakeups_per_s"]),
            Row("Peak resident memory %s" % label, rss, "MiB", 60),
            Row("CPU idling %s over %.0f s" % (label, seconds), got and got["process_pct"], "%", 1),
        ]
        if not into_room:
            rows.append(Row("Peak resident memory on the title, %s" % SMALL, rss, "MiB", 2, "ratio", base["rss"]))
    return rows, base


def large_rows(d, exe, floors, work, runs):
    """The window at 2160x3840: the first frame (the title), and memory once the game scene is up."""
    game, flo = [], []
    for k in range(runs):
        with procs.Launched([exe, "--save-dir", os.path.join(work, "large%d" % k)], d.name, LARGE) as g:
            game.append(g.wait_first_frame())
        with procs.Launched([floors[0]], d.name, LARGE) as f:
            flo.append(f.wait_first_frame())
            time.sleep(0.5)
            flo_rss = procs.peak_rss_mib(f.proc.pid)
    rows = [Row("First frame at %s, from fork (median of %d)" % (LARGE, runs), median(game), "ms", 150,
                floor=median(flo))]
    room1 = os.path.join(work, "room1")
    with procs.Launched([exe, "--save-dir", room1, "--start-scene", "GameScene"], d.name, LARGE) as g:
        g.wait_first_frame()
        time.sleep(4.0)
        rss = procs.peak_rss_mib(g.proc.pid) if g.alive() else None
    rows.append(Row("Peak resident memory at %s after the game scene" % LARGE, rss, "MiB", 80, floor=flo_rss))
    return rows


def process_rows(exe, floors, runs, seconds):
    work = tempfile.mkdtemp(prefix="kakera-perf-")
    try:
        with procs.Display() as d:
            rows = launch_rows(d, exe, floors, work, runs)
            more, _ = idle_rows(d, exe, floors, work, seconds)
            rows += more
            rows += large_rows(d, exe, floors, work, max(3, runs // 3))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return rows


def browser_rows(site, runs=3):
    wasm = sorted(glob.glob(os.path.join(site, "*.wasm")))
    if not os.path.isdir(site) or not wasm:
        return [Row("Browser build: first frame from a local server", None, "s", 3, note="not built"),
                Row("Browser build: wasm size", None, "MiB", 8, note="not built")]
    size = sum(os.path.getsize(w) for w in wasm) / 2**20
    rows = []
    # Selenium is Debian's, in Debian's own Python (as for the browser test).
    python = os.environ.get("WEB_PYTHON", "/usr/bin/python3")
    got = subprocess.run([python, os.path.join(HERE, "browser.py"), site, str(runs)], capture_output=True, text=True)
    if got.returncode == 0:
        rows.append(Row("Browser build: first frame from a local server (median of %d)" % runs,
                        median(json.loads(got.stdout)), "s", 3))
    else:
        why = (got.stderr.strip().splitlines() or ["exit %d" % got.returncode])[-1]
        rows.append(Row("Browser build: first frame from a local server", None, "s", 3, note=why))
    rows.append(Row("Browser build: wasm size", size, "MiB", 8))
    return rows


def machine():
    model = "unknown CPU"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    return "%s, %d CPUs visible" % (model, os.cpu_count())


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    ap.add_argument("--web", default=os.path.join(ROOT, "build", "web"), help="the browser build's site")
    ap.add_argument("--markdown", action="store_true", help="print a Markdown table")
    ap.add_argument("--no-window", action="store_true", help="only the benchmark and headless rows")
    ap.add_argument("--runs", type=int, default=9, help="launches of each program for the launch row")
    ap.add_argument("--idle", type=float, default=10.0, help="seconds of each idle row")
    a = ap.parse_args()
    exe = os.path.join(a.build, "kakera")
    rows = run_benchmarks(os.path.join(a.build, "kakera_bench"))
    rows += headless_rows(exe)
    if not a.no_window:
        if shutil.which("Xvfb"):
            floors = floor.build(exe, os.path.join(a.build, "floor"))
            rows += process_rows(exe, floors, a.runs, a.idle)
        else:
            print("Xvfb is not installed: the window rows are left out", file=sys.stderr)
        rows += browser_rows(a.web)
    cells = [r.cells() for r in rows]
    if a.markdown:
        print("| What | Kakera | Floor | Ratio | Budget | |\n|---|---:|---:|---:|---:|---|")
        for c in cells:
            print("| %s | %s | %s | %s | %s | %s |" % c)
        print("\nMeasured on %s, %s." % (datetime.date.today().isoformat(), machine()))
    else:
        widths = [max(len(c[i]) for c in cells) for i in range(6)]
        for c in cells:
            print("%-*s  %*s  %*s  %*s  %*s  %s" % (widths[0], c[0], widths[1], c[1], widths[2], c[2], widths[3], c[3],
                                                 widths[4], c[4], c[5]))
        print("machine: %s" % machine())
    missed = [r.label.strip() for r in rows if r.failed()]
    if missed:
        print("%d budget(s) missed or not measured: %s" % (len(missed), "; ".join(missed)), file=sys.stderr)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
