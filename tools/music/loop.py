# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns a render with its release tail into one seamless loop, and measures the join."""
import math
from array import array

SEAM_MS = 10
STEP_MS = 1       # the steps a join is held against: the sound right at it, before any attack
QUIET_DB = -60.0  # below this both sides of the join count as silence


def db(value):
    return 20.0 * math.log10(value) if value > 0 else -math.inf


def peak(samples):
    return max(max(samples, default=0.0), -min(samples, default=0.0))


def wrap(samples, channels, loop_frames):
    """Cuts to loop_frames and adds everything past it onto the start, as the next round would
    hear it: the notes ringing at the end carry on over the join."""
    size = loop_frames * channels
    if len(samples) < size:
        raise ValueError(f"render holds {len(samples) // channels} frames, the loop needs "
                         f"{loop_frames}")
    out = array("f", samples[:size])
    for start in range(size, len(samples), size):
        part = samples[start:start + size]
        for i, v in enumerate(part):
            out[i] += v
    return out


def scale(samples, gain):
    return array("f", (v * gain for v in samples))


def rms(samples):
    return math.sqrt(sum(v * v for v in samples) / len(samples)) if samples else 0.0


def seam(samples, channels, rate):
    """How the end runs into the start: the jump across the join against the largest step
    within STEP_MS either side, and the change in loudness over SEAM_MS either side."""
    n = rate * SEAM_MS // 1000 * channels
    end, start = samples[-n:], samples[:n]
    jump = max(abs(start[c] - end[-channels + c]) for c in range(channels))
    k = rate * STEP_MS // 1000 * channels
    steps = 0.0
    for part in (end[-k:], start[:k]):
        for i in range(channels, len(part)):
            steps = max(steps, abs(part[i] - part[i - channels]))
    loud_end, loud_start = max(db(rms(end)), QUIET_DB), max(db(rms(start)), QUIET_DB)
    return {"jump": jump, "steps": steps, "rms_step_db": abs(loud_start - loud_end),
            "end_db": loud_end, "start_db": loud_start}


def seam_faults(report, rms_limit_db):
    """What is wrong with a join, or an empty list."""
    faults = []
    if report["jump"] > 2.0 * report["steps"] + 1e-3:
        faults.append(f"the join jumps by {report['jump']:.4f}, the samples around it step "
                      f"at most {report['steps']:.4f}")
    if report["rms_step_db"] > rms_limit_db:
        faults.append(f"the loudness steps {report['rms_step_db']:.1f} dB across the join "
                      f"({report['end_db']:.1f} to {report['start_db']:.1f} dBFS), "
                      f"at most {rms_limit_db} allowed")
    return faults
