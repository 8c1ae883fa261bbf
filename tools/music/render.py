#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Renders one score to one seamless OGG loop.

  render.py SCORE OUT.ogg --work DIR [--fluidsynth F] [--soundfont SF2] [--oggenc O]

The score becomes a MIDI file, fluidsynth renders it with its release tail into a float WAV
(no clipping at any gain), the tail is wrapped onto the start, the join is checked, the peak
set to PEAK_DB and the loop encoded with oggenc -q 4.
"""
import argparse
import os
import subprocess
import sys

import loop
import score as scores
import smf
import wav

RATE = 44100
PEAK_DB = -7.5       # below the -6 dBFS limit, room for the encoder's overshoot
SYNTH_GAIN = 0.5     # the render is float, so this only keeps its level sensible
SEAM_RMS_DB = 6.0


def fail(message):
    print(f"render.py: {message}", file=sys.stderr)
    sys.exit(1)


def run(command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        fail(f"{os.path.basename(command[0])} failed ({result.returncode}): "
             f"{(result.stderr or result.stdout).strip()}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("score")
    ap.add_argument("out")
    ap.add_argument("--work", required=True)
    ap.add_argument("--fluidsynth", default="fluidsynth")
    ap.add_argument("--soundfont", default="/usr/share/sounds/sf2/TimGM6mb.sf2")
    ap.add_argument("--oggenc", default="oggenc")
    args = ap.parse_args()

    mood = os.path.splitext(os.path.basename(args.score))[0]
    try:
        piece = scores.load(args.score)
    except (OSError, scores.ScoreError) as e:
        fail(str(e))
    if not os.path.isfile(args.soundfont):
        fail(f"sound font {args.soundfont} not found")
    os.makedirs(args.work, exist_ok=True)
    midi = os.path.join(args.work, f"{mood}.mid")
    raw = os.path.join(args.work, f"{mood}.render.wav")
    final = os.path.join(args.work, f"{mood}.loop.wav")
    with open(midi, "wb") as f:
        f.write(smf.midi_bytes(piece))

    run([args.fluidsynth, "-ni", "-q", "-r", str(RATE), "-g", str(SYNTH_GAIN),
         "-o", "audio.file.type=wav", "-o", "audio.file.format=float",
         "-o", "synth.cpu-cores=1", "-F", raw, args.soundfont, midi])
    rate, channels, samples = wav.read(raw)
    if rate != RATE:
        fail(f"{raw}: rendered at {rate} Hz, wanted {RATE}")
    frames = piece.frames(piece.loop_ticks, RATE)
    render_peak = loop.peak(samples)
    if render_peak <= 0:
        fail(f"{mood}: the render is silent")

    looped = loop.wrap(samples, channels, frames)
    faults = loop.seam_faults(loop.seam(looped, channels, RATE), SEAM_RMS_DB)
    if faults:
        fail(f"{mood}: " + "; ".join(faults))
    gain = 10 ** (PEAK_DB / 20) / loop.peak(looped)
    wav.write16(final, RATE, channels, loop.scale(looped, gain))
    run([args.oggenc, "-Q", "-q", "4", "-t", mood, "-a", "Kakera", "-o", args.out, final])
    for path in (raw, final):
        os.remove(path)
    print(f"{mood}: {frames / RATE:.2f} s loop ({frames} frames), {len(piece.form)} sections, "
          f"render peak {loop.db(render_peak):.1f} dBFS, gain {loop.db(gain):+.1f} dB")


if __name__ == "__main__":
    main()
