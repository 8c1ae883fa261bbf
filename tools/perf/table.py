#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the benchmarks and the whole-process measurements and prints one table with budgets.

python3 tools/perf/table.py [--build build/release] [--markdown]

The process rows open the real window on a virtual X display (Xvfb): launch to first frame,
peak resident memory, and CPU used while the title and room 1 sit idle for 10 s.
"""
import argparse
import json
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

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
]
SCALE = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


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
        if value is not None:
            value /= SCALE[unit]
        rows.append((label, value, unit, budget))
    return rows


class Display:
    """A private Xvfb server; its number comes back through -displayfd."""

    def __enter__(self):
        r, w = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x2000x24", "-nolisten", "tcp"],
                                     pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(r)
        self.name = ":" + number.decode().strip()
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_rss_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return None


class Game:
    """The window game on the virtual display; stopped on exit."""

    def __init__(self, exe, display, save_dir, args=(), env=None):
        e = dict(os.environ, DISPLAY=display, KAKERA_REPORT_FIRST_FRAME="1")
        e.pop("WAYLAND_DISPLAY", None)
        e.update(env or {})
        self.proc = subprocess.Popen([exe, "--save-dir", save_dir, *args], env=e, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, text=True)

    def first_frame_ms(self, timeout=10):
        deadline = time.monotonic() + timeout
        while (left := deadline - time.monotonic()) > 0:
            if not select.select([self.proc.stderr], [], [], left)[0]:
                break
            line = self.proc.stderr.readline()
            if not line:
                break
            if line.startswith("first frame:"):
                return float(line.split()[2])
        return None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.proc.send_signal(signal.SIGTERM)
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def process_rows(exe, idle=10.0):
    rows = []
    work = tempfile.mkdtemp(prefix="kakera-perf-")
    try:
        room1 = os.path.join(work, "room1")
        subprocess.run([exe, "--headless", "--script", os.path.join(HERE, "room1.script"), "--save-dir", room1],
                       check=True, stdout=subprocess.DEVNULL)
        with Display() as d:
            firsts = []
            for k in range(5):
                with Game(exe, d.name, os.path.join(work, "first%d" % k)) as g:
                    firsts.append(g.first_frame_ms())
            good = [f for f in firsts if f is not None]
            rows.append(("Launch to first presented frame (median of 5)", statistics.median(good) if good else None,
                         "ms", 150))
            # Idle means nothing moves: the title's opening animations end at 8 s, the game's
            # opening white cover at 1.5 s.
            for label, save, args, settle in (("on the title", os.path.join(work, "title"), [], 9.0),
                                              ("in room 1", room1, ["--start-scene", "GameScene"], 2.0)):
                with Game(exe, d.name, save, args) as g:
                    g.first_frame_ms()
                    time.sleep(settle)
                    t0, c0 = time.monotonic(), cpu_seconds(g.proc.pid)
                    time.sleep(idle)
                    t1, c1 = time.monotonic(), cpu_seconds(g.proc.pid)
                    rss = peak_rss_mib(g.proc.pid)
                    alive = g.proc.poll() is None
                rows.append(("Peak resident memory %s" % label, rss if alive else None, "MiB", 60))
                rows.append(("CPU idling %s over %.0f s" % (label, idle), 100 * (c1 - c0) / (t1 - t0) if alive else None,
                             "%", 1))
    finally:
        shutil.rmtree(work, ignore_errors=True)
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
    ap.add_argument("--markdown", action="store_true", help="print a Markdown table")
    ap.add_argument("--no-window", action="store_true", help="only the benchmark rows")
    a = ap.parse_args()
    rows = run_benchmarks(os.path.join(a.build, "kakera_bench"))
    exe = os.path.join(a.build, "kakera")
    if not a.no_window:
        if shutil.which("Xvfb"):
            rows += process_rows(exe)
        else:
            print("Xvfb is not installed: the window rows are left out", file=sys.stderr)
    missed = 0
    lines = []
    for label, value, unit, budget in rows:
        if value is None:
            shown, verdict = "n/a", "NOT MEASURED"
            missed += 1
        else:
            digits = 3 if value < 1 else 2 if value < 10 else 1
            shown = "%.*f %s" % (digits, value, unit)
            verdict = "ok" if value < budget else "OVER"
            missed += value >= budget
        lines.append((label, shown, "< %g %s" % (budget, unit), verdict))
    if a.markdown:
        print("| What | Measured | Budget | |\n|---|---:|---:|---|")
        for l in lines:
            print("| %s | %s | %s | %s |" % l)
        print("\nMeasured on %s." % machine())
    else:
        w = max(len(l[0]) for l in lines)
        for l in lines:
            print("%-*s  %12s  %10s  %s" % (w, *l))
        print("machine: %s" % machine())
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
