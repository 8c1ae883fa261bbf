#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Renders the sound effects of effects.tsv to data/sounds/<clip>.ogg, checks them, measures them.

  sfx.py [CLIP ...]     render every row (or the named clips); files without a row are removed
  sfx.py --check [--data DIR] [--table FILE]
                        every clip the scenes bind has a row and a sound file in bounds, every
                        row is a clip the game plays (DIR holds scenes/ and sounds/)
  sfx.py --measure [--markdown]   peak, RMS, length and spectral centroid per clip and family
"""
import argparse
import cmath
import json
import math
import os
import random
import re
import struct
import subprocess
import sys
import tempfile
import time
import wave
import zlib
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

sys.dont_write_bytecode = True  # the tests run it from the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent))
import layers  # noqa: E402
import synth  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
TABLE = Path(__file__).resolve().parent / "effects.tsv"
SOUNDS = ROOT / "data" / "sounds"
SCENES = ROOT / "data" / "scenes"
SOUND_LIST = ROOT / "src" / "game" / "Sounds.def"

MAX_PEAK_DB = -3.0
MAX_SECONDS = 2.5
MAX_DC = 0.002  # mean sample, of full scale
EDGE_DB = -40.0  # the first and last EDGE samples stay below this (no step from silence)
EDGE = 8
QUALITY = "3"


class Failure(Exception):
    pass


# ---- the table and what the game binds ----

def read_table(path=TABLE):
    """Rows in order: (clip, family, [layer texts], line number)."""
    rows = []
    seen = {}
    header = None
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        cells = [c.strip() for c in line.split("\t")]
        if header is None:
            header = cells
            if cells[:3] != ["clip", "family", "recipe..."]:
                raise Failure(f"{path.name}:{number}: header must start 'clip family recipe...'")
            continue
        if len(cells) < 3 or not cells[0] or not cells[1]:
            raise Failure(f"{path.name}:{number}: a row needs a clip, a family and a recipe")
        clip = cells[0]
        if clip in seen:
            raise Failure(f"{path.name}:{number}: clip '{clip}' already has row {seen[clip]}")
        seen[clip] = number
        rows.append((clip, cells[1], [c for c in cells[2:] if c], number))
    if header is None:
        raise Failure(f"{path.name}: empty table")
    return rows


def bound_clips(scenes=SCENES):
    """{clip: 'Scene.json SE_Table'} for every clip in an SE_* table of a scene."""
    found = {}

    def walk(node, scene):
        if isinstance(node, dict):
            for key, value in node.items():
                if key.startswith("SE_") and isinstance(value, list):
                    for clip in value:
                        if isinstance(clip, str):
                            found.setdefault(clip, f"{scene} {key}")
                walk(value, scene)
        elif isinstance(node, list):
            for value in node:
                walk(value, scene)

    for path in sorted(scenes.glob("*.json")):
        walk(json.loads(path.read_text(encoding="utf-8")), path.name)
    return found


def refusal_clip(sound_list=SOUND_LIST):
    match = re.search(r"GM_SE_UI\(\s*Refuse\s*,\s*(\w+)\s*\)", sound_list.read_text(encoding="utf-8"))
    if not match:
        raise Failure(f"{sound_list.name}: no Refuse role")
    return match.group(1)


def played_clips(scenes=SCENES):
    clips = bound_clips(scenes)
    clips.setdefault(refusal_clip(), "the window's refusal")
    return clips


# ---- rendering ----

def write_wav(path, x):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(synth.RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767)))))
                               for v in x))


def read_wav(path):
    with wave.open(str(path), "rb") as w:
        channels, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
        raw = w.readframes(w.getnframes())
    if width != 2:
        raise Failure(f"{path}: {8 * width}-bit samples")
    values = struct.unpack(f"<{len(raw) // 2}h", raw)
    mono = [sum(values[i:i + channels]) / (channels * 32768.0) for i in range(0, len(values), channels)]
    return mono, rate


def decode(ogg):
    """The samples of an OGG file (mono, channels averaged) and its rate, through oggdec."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "x.wav"
        result = subprocess.run(["oggdec", "--quiet", "-o", str(wav), str(ogg)], capture_output=True, text=True)
        if result.returncode != 0:
            raise Failure(f"{ogg.name}: oggdec failed: {result.stderr.strip()}")
        return read_wav(wav)


def encode(x, ogg, serial):
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "x.wav"
        write_wav(wav, x)
        subprocess.run(["oggenc", "--quiet", "-q", QUALITY, "-s", str(serial), "-o", str(ogg), str(wav)],
                       check=True)


def render(row):
    """Renders one row to its OGG; lowers the level when the encoder's ringing pushes the
    decoded peak over the bound."""
    clip, family, recipe, number = row
    where = f"{TABLE.name}:{number} {clip}"
    seed = zlib.crc32(clip.encode())
    x = layers.render_clip(recipe, random.Random(seed), where)
    ogg = SOUNDS / f"{clip}.ogg"
    for _ in range(4):
        encode(x, ogg, seed & 0x7FFFFFFF)
        over = synth.db(synth.peak(decode(ogg)[0])) - (MAX_PEAK_DB - 0.3)
        if over <= 0:
            break
        x = [v * 10.0 ** (-over / 20.0) for v in x]
    return clip, len(x) / synth.RATE


def render_all(names):
    rows = read_table()
    known = {r[0] for r in rows}
    unknown = [n for n in names if n not in known]
    if unknown:
        raise Failure(f"{TABLE.name}: no row for {', '.join(unknown)}")
    chosen = [r for r in rows if not names or r[0] in names]
    SOUNDS.mkdir(parents=True, exist_ok=True)
    start = time.monotonic()
    with ProcessPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        for clip, seconds in pool.map(render, chosen):
            print(f"{clip}.ogg {seconds:.2f} s")
    if not names:
        for stale in SOUNDS.glob("*.ogg"):
            if stale.stem not in known:
                stale.unlink()
                print(f"removed {stale.name} (no row)")
    total = sum(p.stat().st_size for p in SOUNDS.glob("*.ogg"))
    print(f"sounds: {len(chosen)} effects in {time.monotonic() - start:.1f} s, "
          f"data/sounds {total / 1024:.0f} KiB")


# ---- checking ----

def check_samples(name, x, rate):
    """The faults of one decoded file, as lines."""
    faults = []
    if rate != synth.RATE:
        faults.append(f"{name}: {rate} Hz, not {synth.RATE}")
    if not x:
        return faults + [f"{name}: no samples"]
    seconds = len(x) / rate
    if seconds > MAX_SECONDS:
        faults.append(f"{name}: {seconds:.2f} s, longer than {MAX_SECONDS} s")
    p = synth.db(synth.peak(x))
    if p > MAX_PEAK_DB:
        faults.append(f"{name}: peak {p:.2f} dBFS, above {MAX_PEAK_DB}")
    dc = sum(x) / len(x)
    if abs(dc) > MAX_DC:
        faults.append(f"{name}: DC offset {dc:.4f}")
    for label, part in (("starts", x[:EDGE]), ("ends", x[-EDGE:])):
        if synth.db(synth.peak(part)) > EDGE_DB:
            faults.append(f"{name}: {label} with a click ({synth.db(synth.peak(part)):.1f} dBFS)")
    return faults


def check_file(path):
    try:
        return check_samples(path.name, *decode(path))
    except Failure as e:
        return [str(e)]


def check(data, table):
    faults = []
    rows = read_table(table)
    families = {r[0]: r[1] for r in rows}
    played = played_clips(data / "scenes")
    sounds = data / "sounds"
    for clip, where in sorted(played.items()):
        if clip not in families:
            faults.append(f"{clip} ({where}): no row in {table.name}")
        if not (sounds / f"{clip}.ogg").is_file():
            faults.append(f"{clip} ({where}): no file sounds/{clip}.ogg")
    for clip, family, recipe, number in rows:
        if clip not in played:
            faults.append(f"{table.name}:{number}: row '{clip}' is no clip the game plays")
        try:
            for i, text in enumerate(recipe):
                layers.parse_layer(text, f"{table.name}:{number} {clip} layer {i + 1}")
        except layers.RecipeError as e:
            faults.append(str(e))
    files = sorted(sounds.glob("*.ogg"))
    faults += [f"sounds/{p.name}: no row in {table.name}" for p in files if p.stem not in families]
    with ProcessPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        for lines in pool.map(check_file, [p for p in files if p.stem in families]):
            faults += lines
    for line in faults:
        print(line, file=sys.stderr)
    if faults:
        return 1
    print(f"sounds: {len(rows)} rows, every played clip has a file within bounds")
    return 0


# ---- measuring ----

def fft(x):
    n = len(x)
    if n == 1:
        return x
    even, odd = fft(x[0::2]), fft(x[1::2])
    out = [0j] * n
    for k in range(n // 2):
        t = cmath.exp(-2j * math.pi * k / n) * odd[k]
        out[k], out[k + n // 2] = even[k] + t, even[k] - t
    return out


def centroid(x, rate, size=2048):
    """The spectral centroid (Hz) of the magnitude spectrum summed over Hann-windowed frames."""
    window = [0.5 - 0.5 * math.cos(2 * math.pi * i / size) for i in range(size)]
    total = [0.0] * (size // 2)
    x = x + [0.0] * (size - len(x) % size)
    for start in range(0, len(x) - size + 1, size // 2):
        spectrum = fft([complex(x[start + i] * window[i]) for i in range(size)])
        for k in range(size // 2):
            total[k] += abs(spectrum[k])
    weight = sum(total)
    return sum(k * rate / size * m for k, m in enumerate(total)) / weight if weight else 0.0


def measure_file(row):
    clip, family = row[0], row[1]
    x, rate = decode(SOUNDS / f"{clip}.ogg")
    rms = math.sqrt(sum(v * v for v in x) / len(x))
    return clip, family, synth.db(synth.peak(x)), synth.db(rms), len(x) / rate, centroid(x, rate)


def measure(markdown):
    rows = read_table()
    with ProcessPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        results = list(pool.map(measure_file, rows))
    by_family = {}
    for r in results:
        by_family.setdefault(r[1], []).append(r)
    if markdown:
        print("| family | clips | peak dBFS | RMS dBFS | length s | centroid Hz |")
        print("|---|---|---|---|---|---|")
        for family, rs in sorted(by_family.items(), key=lambda kv: min(r[5] for r in kv[1])):
            lo, hi = min(r[5] for r in rs), max(r[5] for r in rs)
            print(f"| {family} | {', '.join(r[0] for r in rs)} | {max(r[2] for r in rs):.1f} "
                  f"| {sum(r[3] for r in rs) / len(rs):.1f} | {max(r[4] for r in rs):.2f} "
                  f"| {lo:.0f}" + (f"-{hi:.0f}" if hi - lo >= 1 else "") + " |")
    else:
        print(f"{'clip':18} {'family':12} {'peak':>6} {'rms':>6} {'len':>5} {'centroid':>8}")
        for r in sorted(results, key=lambda r: (r[1], r[0])):
            print(f"{r[0]:18} {r[1]:12} {r[2]:6.1f} {r[3]:6.1f} {r[4]:5.2f} {r[5]:8.0f}")
    sizes = {p.name: p.stat().st_size for p in SOUNDS.glob("*.ogg")}
    longest = max(results, key=lambda r: r[4])
    loudest = max(results, key=lambda r: r[3])
    print(f"\n{len(results)} files, {sum(sizes.values()) / 1024:.0f} KiB, largest "
          f"{max(sizes, key=sizes.get)} {max(sizes.values()) / 1024:.1f} KiB; longest {longest[0]} "
          f"{longest[4]:.2f} s; loudest (RMS) {loudest[0]} {loudest[3]:.1f} dBFS, highest peak "
          f"{max(r[2] for r in results):.1f} dBFS")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("clips", nargs="*")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--measure", action="store_true")
    parser.add_argument("--markdown", action="store_true")
    parser.add_argument("--data", type=Path, default=ROOT / "data")
    parser.add_argument("--table", type=Path, default=TABLE)
    args = parser.parse_args()
    try:
        if args.check:
            return check(args.data, args.table)
        if args.measure:
            measure(args.markdown)
            return 0
        render_all(args.clips)
        return 0
    except (Failure, layers.RecipeError) as e:
        print(f"sfx: {e}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
