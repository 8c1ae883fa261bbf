# SPDX-License-Identifier: GPL-3.0-or-later
"""The words of effects.tsv: a clip is a few layers, each `kind key=value ...`.

tone   an oscillator voice: f= or notes= (one per repeat), to= (glide end), curve=exp|lin,
       wave=sine|square|saw|tri, fm=ratio:index, fmdecay= (s), vib=rate:cents,
       partials=ratio:amp,... (bell-like, higher partials fade sooner), detune= (cents, a second
       voice), fvary= (cents of random pitch per repeat)
noise  filtered noise: color=white|soft|brown, crackle= (impulses a second instead of noise)
both   dur= at= db= | envelope a= decay= r= | filters lp= hp= bp= q= bpto= (band sweep end)
       | am=rate:depth (random flicker) trem=rate:depth (sine) | rep= every= jitter= vary=
       accel= stepdb= (repeats: count, spacing, random shift, random gain, spacing factor,
       gain change per repeat)
out    the whole clip: peak= (dBFS, default -4.5)
"""
import synth

COMMON = {"dur", "at", "db", "a", "decay", "r", "lp", "hp", "bp", "q", "bpto", "am", "trem",
          "rep", "every", "jitter", "vary", "accel", "stepdb"}
KEYS = {
    "tone": COMMON | {"f", "notes", "to", "curve", "wave", "fm", "fmdecay", "vib", "partials",
                      "detune", "fvary"},
    "noise": COMMON | {"color", "crackle"},
    "out": {"peak"},
}
DEFAULT_PEAK = -4.5


class RecipeError(ValueError):
    pass


def parse_layer(text, where):
    words = text.split()
    if not words or words[0] not in KEYS:
        raise RecipeError(f"{where}: unknown layer kind '{words[0] if words else ''}'")
    kind, params = words[0], {}
    for word in words[1:]:
        key, eq, value = word.partition("=")
        if not eq or key not in KEYS[kind]:
            raise RecipeError(f"{where}: unknown {kind} parameter '{word}'")
        params[key] = value
    if kind != "out" and "dur" not in params:
        raise RecipeError(f"{where}: {kind} without dur=")
    return kind, params


def _num(params, key, default=None):
    if key not in params:
        return default
    return float(params[key])


def _pair(params, key):
    if key not in params:
        return None
    a, _, b = params[key].partition(":")
    return float(a), float(b)


def _voice(params, freq, n, rng):
    to = _num(params, "to")
    freqs = synth.sweep(n, freq, to if to is not None else freq, params.get("curve", "exp"))
    wave = params.get("wave", "sine")
    fm = _pair(params, "fm")
    fm_index = None
    if fm:
        fmdecay = _num(params, "fmdecay")
        fm_index = synth.envelope(n, 0.0001, fmdecay, 0.0001) if fmdecay else [1.0] * n
        fm_index = [fm[1] * v for v in fm_index]
    vib = _pair(params, "vib")
    partials = [(1.0, 1.0)]
    if "partials" in params:
        partials = [tuple(float(v) for v in p.split(":")) for p in params["partials"].split(",")]
    decay = _num(params, "decay")
    out = [0.0] * n
    for ratio, amp in partials:
        v = synth.oscillator([f * ratio for f in freqs], wave, fm[0] if fm else 0.0, fm_index, vib)
        if decay and ratio != 1.0:
            v = synth.multiply(v, synth.envelope(n, 0.0005, decay / max(ratio, 0.5) ** 0.5, 0.001))
        for i in range(n):
            out[i] += amp * v[i]
    if "detune" in params:
        other = dict(params)
        del other["detune"]
        shifted = freq * 2.0 ** (float(params["detune"]) / 1200.0)
        if to is not None:
            other["to"] = str(to * 2.0 ** (float(params["detune"]) / 1200.0))
        second = _voice(other, shifted, n, rng)
        out = [0.5 * (a + b) for a, b in zip(out, second)]
    return out


def _source(kind, params, n, rng, rep_index):
    if kind == "noise":
        if "crackle" in params:
            return synth.crackle(n, rng, float(params["crackle"]))
        return synth.noise(n, rng, params.get("color", "white"))
    if "notes" in params:
        notes = params["notes"].split(",")
        freq = synth.note_hz(notes[rep_index % len(notes)])
    elif "f" in params:
        freq = synth.note_hz(params["f"])
    else:
        raise RecipeError("tone without f= or notes=")
    fvary = _num(params, "fvary")
    if fvary:
        freq *= 2.0 ** (rng.uniform(-fvary, fvary) / 1200.0)
    return _voice(params, freq, n, rng)


def _shape(x, params, rng):
    n = len(x)
    q = _num(params, "q", 0.707)
    if "bp" in params:
        centre = float(params["bp"])
        if "bpto" in params:
            centre = synth.sweep(n, centre, float(params["bpto"]))
        x = synth.biquad(x, "bandpass", centre, q)
    if "lp" in params:
        x = synth.biquad(x, "lowpass", float(params["lp"]), q if "bp" not in params else 0.707)
    if "hp" in params:
        x = synth.biquad(x, "highpass", float(params["hp"]), q if "bp" not in params else 0.707)
    am = _pair(params, "am")
    if am:
        x = synth.multiply(x, synth.smooth_random(n, rng, am[0], am[1]))
    trem = _pair(params, "trem")
    if trem:
        x = synth.multiply(x, synth.sine_lfo(n, trem[0], trem[1]))
    env = synth.envelope(n, _num(params, "a", 0.002), _num(params, "decay"), _num(params, "r", 0.005))
    return synth.multiply(x, env)


def render_layer(buf, kind, params, rng):
    """Adds one layer, with its repeats, into buf."""
    n = synth.samples(float(params["dur"]))
    gain = 10.0 ** (_num(params, "db", 0.0) / 20.0)
    at = _num(params, "at", 0.0)
    every = _num(params, "every", 0.0)
    jitter = _num(params, "jitter", 0.0)
    vary = _num(params, "vary", 0.0)
    accel = _num(params, "accel", 1.0)
    step = 10.0 ** (_num(params, "stepdb", 0.0) / 20.0)
    for k in range(int(_num(params, "rep", 1))):
        start = max(0.0, at + rng.uniform(-jitter, jitter)) if jitter else at
        g = gain * (1.0 - rng.uniform(0.0, vary)) if vary else gain
        x = _shape(_source(kind, params, n, rng, k), params, rng)
        synth.add_into(buf, x, synth.samples(start) if start > 0 else 0, g)
        at += every
        every *= accel
        gain *= step


def render_clip(layers, rng, where):
    """The finished samples of one clip from its layer texts."""
    buf = []
    peak_db = DEFAULT_PEAK
    for i, text in enumerate(layers):
        kind, params = parse_layer(text, f"{where} layer {i + 1}")
        try:
            if kind == "out":
                peak_db = float(params.get("peak", DEFAULT_PEAK))
            else:
                render_layer(buf, kind, params, rng)
        except (ValueError, KeyError) as e:
            raise RecipeError(f"{where} layer {i + 1}: {e}") from None
    if not buf:
        raise RecipeError(f"{where}: no sound layer")
    return synth.finish(buf, peak_db)
