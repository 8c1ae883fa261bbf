# SPDX-License-Identifier: GPL-3.0-or-later
"""Building blocks of the effects: oscillators, envelopes, sweeps, noise, filters, mixing.

Every block works on plain lists of floats at RATE samples a second. Randomness comes from the
random.Random the caller passes, so a clip renders the same every time.
"""
import math

RATE = 44100
TWO_PI = 2.0 * math.pi

NOTE_STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def note_hz(name):
    """A note name (A4, C#5, Bb3) or a plain number, in Hz."""
    try:
        return float(name)
    except ValueError:
        pass
    if not name or name[0].upper() not in NOTE_STEPS:
        raise ValueError(f"bad note '{name}'")
    step, rest = NOTE_STEPS[name[0].upper()], name[1:]
    while rest[:1] in ("#", "b"):
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    try:
        octave = int(rest)
    except ValueError:
        raise ValueError(f"bad note '{name}'") from None
    return 440.0 * 2.0 ** ((step + 12 * (octave - 4)) / 12.0)


def samples(seconds):
    return max(1, int(round(seconds * RATE)))


# ---- control curves ----

def sweep(n, start, end, curve="exp"):
    """A glide from start to end over n samples (exponential suits pitch and cut-offs)."""
    if n == 1 or start == end:
        return [start] * n
    if curve == "exp" and start > 0 and end > 0:
        k = math.log(end / start) / (n - 1)
        return [start * math.exp(k * i) for i in range(n)]
    step = (end - start) / (n - 1)
    return [start + step * i for i in range(n)]


def envelope(n, attack=0.002, decay=None, release=0.005, sustain=1.0, hold=None):
    """Linear attack, then either an exponential decay (time constant `decay`) or a hold at
    `sustain`, and a linear release over the last `release` seconds."""
    a = max(1, samples(attack))
    r = max(1, samples(release))
    out = [0.0] * n
    inv_decay = 1.0 / (decay * RATE) if decay else 0.0
    for i in range(n):
        e = i / a if i < a else 1.0
        if i >= a:
            if decay:
                e = math.exp(-(i - a) * inv_decay)
            elif hold is not None and i >= a + samples(hold):
                e = sustain
        left = n - 1 - i
        if left < r:
            e *= left / r
        out[i] = e
    return out


def smooth_random(n, rng, rate, depth):
    """A wandering gain between 1 - depth and 1 (flicker of fire, roughness of a scrape):
    random targets at `rate` a second, eased between."""
    step = max(1, int(RATE / max(rate, 0.1)))
    out = [0.0] * n
    cur, nxt = rng.random(), rng.random()
    for i in range(n):
        k = i % step
        if k == 0 and i:
            cur, nxt = nxt, rng.random()
        t = k / step
        t = t * t * (3 - 2 * t)
        v = cur + (nxt - cur) * t
        out[i] = 1.0 - depth * (1.0 - v)
    return out


def sine_lfo(n, rate, depth, phase=0.0):
    w = TWO_PI * rate / RATE
    return [1.0 - depth * 0.5 + depth * 0.5 * math.sin(phase + w * i) for i in range(n)]


# ---- sources ----

def _blep(t, dt):
    """The polynomial step correction that keeps saw and square edges from aliasing."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def oscillator(freqs, wave="sine", fm_ratio=0.0, fm_index=None, vibrato=None):
    """One voice following the per-sample frequencies `freqs`.

    fm_ratio, fm_index: phase modulation by a sine at ratio x frequency, index per sample.
    vibrato: (rate Hz, depth cents)."""
    n = len(freqs)
    out = [0.0] * n
    phase = 0.0
    mphase = 0.0
    vw = vd = 0.0
    if vibrato:
        vw = TWO_PI * vibrato[0] / RATE
        vd = vibrato[1] / 1200.0
    fm = fm_index is not None
    for i in range(n):
        f = freqs[i]
        if vibrato:
            f *= 2.0 ** (vd * math.sin(vw * i))
        dt = f / RATE
        p = phase
        if fm:
            p += fm_index[i] * math.sin(TWO_PI * mphase) / TWO_PI
            mphase = (mphase + dt * fm_ratio) % 1.0
            p %= 1.0
        if wave == "sine":
            v = math.sin(TWO_PI * p)
        elif wave == "saw":
            v = 2.0 * p - 1.0 - _blep(p, dt)
        elif wave == "square":
            v = (1.0 if p < 0.5 else -1.0) + _blep(p, dt) - _blep((p + 0.5) % 1.0, dt)
        elif wave == "tri":
            v = 4.0 * abs(p - 0.5) - 1.0
        else:
            raise ValueError(f"unknown wave '{wave}'")
        out[i] = v
        phase = (phase + dt) % 1.0
    return out


def noise(n, rng, color="white"):
    """White, pink-ish (soft) or brown noise, roughly -1..1."""
    if color == "white":
        return [rng.uniform(-1.0, 1.0) for _ in range(n)]
    out = [0.0] * n
    y = 0.0
    if color == "brown":
        for i in range(n):
            y = 0.98 * y + 0.2 * rng.uniform(-1.0, 1.0)
            out[i] = y * 1.6
        return out
    if color == "soft":
        for i in range(n):
            y = 0.7 * y + 0.3 * rng.uniform(-1.0, 1.0)
            out[i] = y * 2.0
        return out
    raise ValueError(f"unknown noise colour '{color}'")


def crackle(n, rng, density):
    """Sparse impulses of random height and sign, about `density` a second."""
    p = density / RATE
    out = [0.0] * n
    for i in range(n):
        if rng.random() < p:
            out[i] = rng.uniform(0.3, 1.0) * (1 if rng.random() < 0.5 else -1)
    return out


# ---- filters ----

def one_pole_lowpass(x, cutoff):
    a = math.exp(-TWO_PI * cutoff / RATE)
    y = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y = (1.0 - a) * v + a * y
        out[i] = y
    return out


def one_pole_highpass(x, cutoff):
    """Also the DC blocker of the finished clip."""
    a = math.exp(-TWO_PI * cutoff / RATE)
    out = [0.0] * len(x)
    prev_x = prev_y = 0.0
    for i, v in enumerate(x):
        prev_y = a * (prev_y + v - prev_x)
        prev_x = v
        out[i] = prev_y
    return out


def _biquad_coefficients(kind, fc, q):
    fc = min(max(fc, 10.0), RATE * 0.45)
    w = TWO_PI * fc / RATE
    cw, alpha = math.cos(w), math.sin(w) / (2.0 * q)
    if kind == "lowpass":
        b = ((1 - cw) / 2, 1 - cw, (1 - cw) / 2)
    elif kind == "highpass":
        b = ((1 + cw) / 2, -(1 + cw), (1 + cw) / 2)
    elif kind == "bandpass":
        b = (alpha, 0.0, -alpha)  # peak gain 1 at fc
    else:
        raise ValueError(f"unknown filter '{kind}'")
    a0 = 1 + alpha
    return (b[0] / a0, b[1] / a0, b[2] / a0, -2 * cw / a0, (1 - alpha) / a0)


def biquad(x, kind, cutoffs, q=0.707, block=32):
    """A second-order filter; `cutoffs` is one frequency or one per sample (a filter sweep,
    the coefficients follow it every `block` samples)."""
    n = len(x)
    moving = isinstance(cutoffs, list)
    coef = _biquad_coefficients(kind, cutoffs[0] if moving else cutoffs, q)
    out = [0.0] * n
    x1 = x2 = y1 = y2 = 0.0
    for i in range(n):
        if moving and i % block == 0:
            coef = _biquad_coefficients(kind, cutoffs[i], q)
        b0, b1, b2, a1, a2 = coef
        v = x[i]
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


# ---- mixing and finishing ----

def multiply(x, gains):
    return [a * b for a, b in zip(x, gains)]


def add_into(buf, x, at, gain=1.0):
    """Adds x into buf from sample `at`, growing buf when x runs past its end."""
    end = at + len(x)
    if end > len(buf):
        buf.extend([0.0] * (end - len(buf)))
    for i, v in enumerate(x):
        buf[at + i] += gain * v


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def db(linear):
    return 20.0 * math.log10(linear) if linear > 0 else -200.0


def finish(x, peak_db, fade=0.005, lead=0.0015):
    """Removes DC, fades both ends so the clip neither starts nor ends with a step, and scales
    it to `peak_db` dBFS. The short silence in front keeps the encoder's smearing of a sharp
    attack out of the first samples."""
    x = [0.0] * samples(lead) + one_pole_highpass(x, 20.0)
    f = min(samples(fade), len(x) // 2)
    for i in range(f):
        g = 0.5 - 0.5 * math.cos(math.pi * i / f)
        x[i] *= g
        x[-1 - i] *= g
    p = peak(x)
    if p == 0:
        return x
    scale = 10.0 ** (peak_db / 20.0) / p
    return [v * scale for v in x]
