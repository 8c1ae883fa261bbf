#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The whole-game script played by the runner built for WebAssembly (under node) and by the
native one: both must reach the script's end and write the same trace, byte for byte.

  test_trace.py --node build/web-headless/kakera-headless.js --native build/release/kakera \
                --script tests/scripts/perfect_ending.script --work DIR
"""
import argparse
import pathlib
import shutil
import subprocess
import sys
import time


def play(command, work, name, script):
    save = work / (name + "-save")
    trace = work / (name + ".trace")
    shutil.rmtree(save, ignore_errors=True)
    args = command + ["--headless", "--strict", "--data", "data", "--script", str(script),
                      "--save-dir", str(save), "--trace", str(trace)]
    start = time.monotonic()
    run = subprocess.run(args, capture_output=True, text=True)
    took = time.monotonic() - start
    if run.returncode != 0:
        sys.exit(f"test_trace: {name} run failed ({run.returncode}):\n{run.stderr[-3000:]}")
    return trace.read_bytes(), took


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--node", required=True, help="kakera-headless.js")
    ap.add_argument("--native", required=True)
    ap.add_argument("--script", required=True)
    ap.add_argument("--work", type=pathlib.Path, required=True)
    a = ap.parse_args()
    a.work.mkdir(parents=True, exist_ok=True)
    web, web_s = play(["node", a.node], a.work, "web", a.script)
    native, native_s = play([a.native], a.work, "native", a.script)
    if not native:
        sys.exit("test_trace: the native run wrote an empty trace")
    if web != native:
        lw, ln = web.splitlines(), native.splitlines()
        at = next((i for i, (x, y) in enumerate(zip(lw, ln)) if x != y), min(len(lw), len(ln)))
        sys.exit(f"test_trace: the traces differ from line {at + 1} ({len(lw)} lines in the browser build, "
                 f"{len(ln)} native):\n  web:    {lw[at] if at < len(lw) else '(end)'}\n"
                 f"  native: {ln[at] if at < len(ln) else '(end)'}")
    print(f"test_trace: {pathlib.Path(a.script).name}: the same {len(native)} bytes "
          f"({len(native.splitlines())} lines) in both; {web_s:.1f} s under node, {native_s:.1f} s native")


if __name__ == "__main__":
    main()
