#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the rendered music: decodes each mood's OGG and measures what the game relies on.

  check.py MUSIC_DIR [--oggdec O]

Per mood: one loop exactly as long as its score, long enough not to tire, the peak at most
-6 dBFS yet well above silence, and a join that neither jumps nor steps in loudness.
"""
import argparse
import os
import subprocess
import sys
import tempfile

import loop
import score as scores
import wav

HERE = os.path.dirname(os.path.abspath(__file__))
MOODS = {"title": 60, "house": 90, "roof": 60, "ending": 60}  # mood -> shortest loop, s
RATE = 44100
PEAK_MAX_DB = -6.0
PEAK_MIN_DB = -20.0
RMS_MIN_DB = -40.0
SEAM_RMS_DB = 6.0


def faults_of(path, piece, shortest, oggdec, tmp):
    decoded = os.path.join(tmp, os.path.basename(path) + ".wav")
    result = subprocess.run([oggdec, "-Q", "-o", decoded, path], capture_output=True, text=True)
    if result.returncode != 0:
        return [f"oggdec failed: {result.stderr.strip()}"], None
    rate, channels, samples = wav.read(decoded)
    frames = len(samples) // channels
    seconds = frames / rate
    peak_db = loop.db(loop.peak(samples))
    rms_db = loop.db(loop.rms(samples))
    faults = []
    if rate != RATE:
        faults.append(f"{rate} Hz, wanted {RATE}")
    expected = piece.frames(piece.loop_ticks, RATE)
    if frames != expected:
        faults.append(f"{frames} frames, its score loops after {expected}")
    if seconds < shortest:
        faults.append(f"loops after {seconds:.1f} s, at least {shortest} s wanted")
    if peak_db > PEAK_MAX_DB:
        faults.append(f"peak {peak_db:.2f} dBFS, at most {PEAK_MAX_DB}")
    if peak_db < PEAK_MIN_DB or rms_db < RMS_MIN_DB:
        faults.append(f"nearly silent: peak {peak_db:.1f} dBFS, level {rms_db:.1f} dBFS")
    seam = loop.seam(samples, channels, rate)
    faults += loop.seam_faults(seam, SEAM_RMS_DB)
    summary = (f"{seconds:.2f} s, peak {peak_db:.2f} dBFS, level {rms_db:.1f} dBFS, join "
               f"{seam['end_db']:.1f} -> {seam['start_db']:.1f} dBFS, jump {seam['jump']:.4f} "
               f"(steps {seam['steps']:.4f})")
    return faults, summary


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("music_dir")
    ap.add_argument("--oggdec", default="oggdec")
    ap.add_argument("--scores", default=HERE)
    args = ap.parse_args()
    failed = False
    with tempfile.TemporaryDirectory() as tmp:
        for mood, shortest in MOODS.items():
            path = os.path.join(args.music_dir, f"{mood}.ogg")
            if not os.path.isfile(path):
                print(f"{mood}: {path} missing")
                failed = True
                continue
            piece = scores.load(os.path.join(args.scores, f"{mood}.score"))
            faults, summary = faults_of(path, piece, shortest, args.oggdec, tmp)
            for fault in faults:
                print(f"{mood}: {fault}")
            if summary:
                print(f"{mood}: {summary}")
            failed = failed or bool(faults)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
