#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Kills the headless game at random moments while it saves, and checks the save after each kill.

The game plays a script that saves over and over (far longer than it is let live), each save with a new fragment count and a
flag that follows from it (Flog_Item01 is set exactly when the count is odd). After every
SIGKILL, AutoSave.es3 must parse, hold all 125 GameManager entries, and hold one save: a count
and its flag that belong together. At the end the game itself must read the last file back.

  tools/reliability/kill_saves.py [--kakera build/release/kakera] [--kills 300] [--seed 1] [--window 1]
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SAVES_PER_RUN = 20000  # far more than a run lives to make


def save_script(path):
    with open(path, "w") as out:
        for n in range(SAVES_PER_RUN):
            score = n % 21
            out.write("set GameManager.KScore %d\n" % score)
            out.write("set GameManager.Flog_Item01 %s\n" % ("true" if score % 2 else "false"))
            out.write("call SaveService.SaveProgressNow\n")


def check_save(path):
    """None when the file holds one whole save, else what is wrong with it."""
    try:
        with open(path, "rb") as f:
            data = json.loads(f.read().decode("utf-8"))
    except (OSError, ValueError) as e:
        return "unreadable: %s" % e
    if data.get("format") != "kakera-save" or data.get("version") != 1:
        return "not a save of version 1"
    try:
        objects = data["scenes"]["GameScene"]["objects"]
        entries = next(o["GameManager"] for o in objects.values() if "GameManager" in o)
    except (KeyError, TypeError, StopIteration):
        return "no GameManager group"
    if len(entries) != 125 or entries[0].get("key") != "KScore":
        return "%d entries" % len(entries)
    values = {e["key"]: e["value"] for e in entries}
    if values["Flog_Item01"] != (values["KScore"] % 2 == 1):
        return "mixed: KScore %d with Flog_Item01 %s" % (values["KScore"], values["Flog_Item01"])
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--kakera", default=os.path.join(ROOT, "build", "release", "kakera"))
    ap.add_argument("--kills", type=int, default=300)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--window", type=float, default=1.0, help="seconds of saving in which the kill falls")
    ap.add_argument("--dir", help="where the save folder goes (default: a new temporary folder)")
    args = ap.parse_args()
    if not os.path.exists(args.kakera):
        sys.exit("no game at %s (make build, or --kakera)" % args.kakera)
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="kakera-kill-", dir=args.dir)
    save_dir = os.path.join(work, "save")
    script = os.path.join(work, "saves.script")
    save_script(script)
    save = os.path.join(save_dir, "AutoSave.es3")
    cmd = [args.kakera, "--headless", "--script", script, "--save-dir", save_dir, "--start-scene", "GameScene"]

    # The same script cut short after one save gives the first file, and the time a start takes
    # (the long script read in).
    first = os.path.join(work, "first.script")
    with open(first, "w") as out, open(script) as rest:
        out.write("call SaveService.SaveProgressNow\nquit\n" + rest.read())
    t0 = time.monotonic()
    subprocess.run([args.kakera, "--headless", "--script", first, "--save-dir", save_dir, "--start-scene", "GameScene"],
                   check=True, stdout=subprocess.DEVNULL)
    start = time.monotonic() - t0

    kills = mid_write = bad = 0
    for i in range(1, args.kills + 1):
        game = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(start + rng.uniform(0.0, args.window))
        temps = []
        if game.poll() is None:
            game.send_signal(signal.SIGKILL)
            kills += 1
            # What the killed game left half-written, if anything.
            temps = [n for n in os.listdir(save_dir) if n.startswith("AutoSave.es3.tmp-%d" % game.pid)]
        game.wait()
        mid_write += bool(temps)
        problem = check_save(save)
        if problem:
            bad += 1
            print("after kill %d: %s" % (i, problem), file=sys.stderr)
            shutil.copy(save, os.path.join(work, "bad-%d.es3" % i))

    # The game reads the last file back and finds the count that is in it.
    with open(save) as f:
        score = next(e["value"] for o in json.load(f)["scenes"]["GameScene"]["objects"].values()
                     for e in o.get("GameManager", []) if e["key"] == "KScore")
    readback = os.path.join(work, "read.script")
    with open(readback, "w") as out:
        out.write("expect GameManager.KScore %d\n" % score)
    back = subprocess.run([args.kakera, "--headless", "--script", readback, "--save-dir", save_dir,
                           "--start-scene", "GameScene"], capture_output=True, text=True)
    left = sorted(n for n in os.listdir(save_dir) if n != "AutoSave.es3")

    print("kill-saves: %d kills (%d inside a write), %d unreadable or mixed files; each %.2f .. %.2f s after "
          "launch; read back by the game: %s; left in the folder: %s"
          % (kills, mid_write, bad, start, start + args.window,
             "yes" if back.returncode == 0 else "NO " + back.stderr.strip(), ", ".join(left) or "nothing"),
          flush=True)
    ok = bad == 0 and back.returncode == 0 and not left and kills == args.kills
    if ok:
        shutil.rmtree(work)
    else:
        print("kept for a look: %s" % work, file=sys.stderr)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
