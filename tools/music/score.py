# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a score of ours (a .score file) into timed note events.

A score, line by line (# after a space starts a comment):
  tempo 84                      quarter notes a minute
  meter 4/4                     every | checks that a bar is full
  key D dorian                  for the docs only
  tail 5                        seconds rendered past the loop for the last notes' release
  voice lead celesta volume 96 pan 70 reverb 60 gate 0.9
  voice beat drums volume 60    drums play on the drum channel, notes are drum names
  section A                     the lines after it, up to the next section, belong to A
  lead d5/4. e5/8 f5/4 a5 |     a voice's notes; more lines for the same voice go on
  form A A B A                  the order of the sections: one loop of the piece

A note is pitch+octave/length: c4 is middle C, c#4 and db4 the key above, bb3 a B flat.
Lengths: /1 /2 /4 /8 /16 /32, a dot adds half (/4.), t makes a triplet (/8t), _ ties on
(/2_8 is a half and an eighth). A missing length repeats the last one. d3+a3+f4/1 is a chord,
r/4 a rest, a trailing ' plays the note short. !pp !p !mp !mf !f !ff set the loudness of what
follows. { ... }x3 repeats what is inside. A voice missing from a section rests through it.
"""
import re
from dataclasses import dataclass, field

TICKS = 480  # per quarter note

# General MIDI programs (numbered from 0) the scores may name.
PROGRAMS = {
    "piano": 0, "bright-piano": 1, "electric-piano": 4, "celesta": 8, "glockenspiel": 9,
    "music-box": 10, "vibraphone": 11, "marimba": 12, "xylophone": 13, "tubular-bells": 14,
    "organ": 19, "accordion": 21, "nylon-guitar": 24, "steel-guitar": 25,
    "acoustic-bass": 32, "finger-bass": 33, "fretless-bass": 35,
    "violin": 40, "viola": 41, "cello": 42, "contrabass": 43, "tremolo-strings": 44,
    "pizzicato": 45, "harp": 46, "timpani": 47, "strings": 48, "slow-strings": 49,
    "choir": 52, "voice-oohs": 53, "trumpet": 56, "trombone": 57, "french-horn": 60,
    "brass": 61, "oboe": 68, "english-horn": 69, "bassoon": 70, "clarinet": 71,
    "piccolo": 72, "flute": 73, "recorder": 74, "pan-flute": 75, "whistle": 78,
    "ocarina": 79, "new-age-pad": 88, "warm-pad": 89, "choir-pad": 91, "bowed-pad": 92,
    "halo-pad": 94, "sweep-pad": 95, "kalimba": 108, "koto": 107,
}

# General MIDI drum keys the scores may name.
DRUMS = {
    "kick": 35, "kick2": 36, "rim": 37, "snare": 38, "clap": 39, "snare2": 40,
    "lowtom": 45, "midtom": 47, "hitom": 50, "hat": 42, "pedalhat": 44, "openhat": 46,
    "crash": 49, "ride": 51, "bell": 53, "tamb": 54, "splash": 55, "cowbell": 56,
    "hibongo": 60, "lobongo": 61, "conga": 63, "loconga": 64, "cabasa": 69, "shaker": 70,
    "claves": 75, "hiblock": 76, "loblock": 77, "triangle": 80, "opentriangle": 81,
    "chimes": 84, "castanets": 85,
}

DYNAMICS = {"pp": 40, "p": 54, "mp": 68, "mf": 82, "f": 96, "ff": 110}
DRUM_CHANNEL = 9
STEPS = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
PITCH = re.compile(r"([a-g])(#|b)?(-?\d)$")
COMMENT = re.compile(r"(?:^|\s)#")  # a # inside a word is a sharp
LENGTH = re.compile(r"(1|2|4|8|16|32)(\.?)(t?)$")


class ScoreError(Exception):
    pass


@dataclass
class Voice:
    name: str
    program: int          # -1 for drums
    channel: int
    volume: int = 100
    pan: int = 64
    reverb: int = 40
    chorus: int = 0
    gate: float = 0.92


@dataclass
class Note:
    start: int            # ticks from the start of the loop
    length: int           # ticks it sounds
    key: int
    velocity: int


@dataclass
class Score:
    name: str
    tempo: float = 90.0
    meter: tuple = (4, 4)
    key: str = ""
    tail: float = 5.0
    voices: list = field(default_factory=list)
    sections: dict = field(default_factory=dict)   # name -> {voice name: [(line, tokens)]}
    form: list = field(default_factory=list)
    notes: dict = field(default_factory=dict)      # voice name -> [Note]
    section_ticks: list = field(default_factory=list)  # (name, start tick, length) in form order
    loop_ticks: int = 0

    @property
    def bar_ticks(self):
        return self.meter[0] * TICKS * 4 // self.meter[1]

    def voice(self, name):
        for v in self.voices:
            if v.name == name:
                return v
        return None

    @property
    def usec_per_quarter(self):
        # What the MIDI file can carry; loop lengths follow it, not the rounder tempo.
        return round(60_000_000 / self.tempo)

    def seconds(self, ticks):
        return ticks * self.usec_per_quarter / (TICKS * 1_000_000)

    def frames(self, ticks, rate):
        return round(ticks * self.usec_per_quarter * rate / (TICKS * 1_000_000))


def length_ticks(text, where):
    total = 0
    for part in text.split("_"):
        m = LENGTH.match(part)
        if not m:
            raise ScoreError(f"{where}: bad length '/{text}'")
        ticks = TICKS * 4 // int(m.group(1))
        if m.group(2):
            ticks += ticks // 2
        if m.group(3):
            ticks = ticks * 2 // 3
        total += ticks
    return total


def pitch_key(text, drums, where):
    if drums:
        if text not in DRUMS:
            raise ScoreError(f"{where}: unknown drum '{text}'")
        return DRUMS[text]
    m = PITCH.match(text)
    if not m:
        raise ScoreError(f"{where}: bad pitch '{text}'")
    key = STEPS[m.group(1)] + 12 * (int(m.group(3)) + 1)
    key += {"#": 1, "b": -1, None: 0}[m.group(2)]
    if not 0 <= key <= 127:
        raise ScoreError(f"{where}: pitch '{text}' out of range")
    return key


def expand(tokens, where):
    """Unrolls { ... }xN repeats, nested or not."""
    out, stack = [], []
    for tok in tokens:
        if tok == "{":
            stack.append(out)
            out = []
        elif re.fullmatch(r"\}x\d+", tok):
            if not stack:
                raise ScoreError(f"{where}: '{tok}' without '{{'")
            body, out = out, stack.pop()
            out.extend(body * int(tok[2:]))
        elif tok.startswith("}"):
            raise ScoreError(f"{where}: bad repeat '{tok}' (write }}x2)")
        else:
            out.append(tok)
    if stack:
        raise ScoreError(f"{where}: '{{' never closed")
    return out


def parse_voice(score, words, where):
    if len(words) < 3:
        raise ScoreError(f"{where}: voice needs a name and an instrument")
    name, instrument = words[1], words[2]
    if score.voice(name):
        raise ScoreError(f"{where}: voice '{name}' given twice")
    if instrument == "drums":
        program, channel = -1, DRUM_CHANNEL
    elif instrument in PROGRAMS:
        program = PROGRAMS[instrument]
        used = {v.channel for v in score.voices}
        free = [c for c in range(16) if c != DRUM_CHANNEL and c not in used]
        if not free:
            raise ScoreError(f"{where}: too many voices")
        channel = free[0]
    else:
        raise ScoreError(f"{where}: unknown instrument '{instrument}'")
    voice = Voice(name, program, channel)
    opts = words[3:]
    if len(opts) % 2:
        raise ScoreError(f"{where}: voice options go in pairs (name value)")
    for key, value in zip(opts[::2], opts[1::2]):
        try:
            if key == "gate":
                voice.gate = float(value)
            elif key in ("volume", "pan", "reverb", "chorus"):
                number = int(value)
                if not 0 <= number <= 127:
                    raise ValueError
                setattr(voice, key, number)
            else:
                raise ScoreError(f"{where}: unknown voice option '{key}'")
        except ValueError:
            raise ScoreError(f"{where}: bad value '{value}' for {key}") from None
    score.voices.append(voice)


def parse(text, name="score"):
    score = Score(name)
    section = None
    for number, raw in enumerate(text.splitlines(), 1):
        where = f"{name}:{number}"
        words = COMMENT.split(raw, 1)[0].split()
        if not words:
            continue
        head = words[0]
        try:
            if head == "tempo":
                score.tempo = float(words[1])
            elif head == "meter":
                top, bottom = words[1].split("/")
                score.meter = (int(top), int(bottom))
            elif head == "key":
                score.key = " ".join(words[1:])
            elif head == "tail":
                score.tail = float(words[1])
            elif head == "voice":
                parse_voice(score, words, where)
            elif head == "section":
                section = words[1]
                if section in score.sections:
                    raise ScoreError(f"{where}: section '{section}' given twice")
                score.sections[section] = {}
            elif head == "form":
                score.form.extend(words[1:])
            elif score.voice(head):
                if section is None:
                    raise ScoreError(f"{where}: notes for '{head}' before any section")
                score.sections[section].setdefault(head, []).append((where, words[1:]))
            else:
                raise ScoreError(f"{where}: unknown word '{head}'")
        except (IndexError, ValueError):
            raise ScoreError(f"{where}: bad '{head}' line") from None
    if not score.voices:
        raise ScoreError(f"{name}: no voices")
    if not score.form:
        raise ScoreError(f"{name}: no form")
    place(score)
    return score


def voice_notes(score, voice, lines, offset):
    """The notes of one voice in one section, and the ticks they fill."""
    notes, at, bar_start = [], 0, 0
    length, velocity = TICKS, DYNAMICS["mf"]
    drums = voice.program < 0
    bar = score.bar_ticks
    for where, tokens in lines:
        for tok in expand(tokens, where):
            if tok == "|":
                if at - bar_start != bar:
                    raise ScoreError(f"{where}: {voice.name} bar {at // bar + 1} holds "
                                     f"{at - bar_start} ticks, a bar is {bar}")
                bar_start = at
                continue
            if tok.startswith("!"):
                if tok[1:] not in DYNAMICS:
                    raise ScoreError(f"{where}: unknown loudness '{tok}'")
                velocity = DYNAMICS[tok[1:]]
                continue
            short = tok.endswith("'")
            body = tok[:-1] if short else tok
            pitches, _, len_text = body.partition("/")
            if len_text:
                length = length_ticks(len_text, where)
            if pitches != "r":
                # Downbeats lean in a little, off-beats fall back, so lines breathe.
                beat = TICKS * 4 // score.meter[1]
                pos = at - bar_start
                accent = 8 if pos % bar == 0 else (0 if pos % beat == 0 else -6)
                gate = 0.5 if short else voice.gate
                sound = max(1, int(length * gate))
                for p in pitches.split("+"):
                    key = pitch_key(p, drums, where)
                    notes.append(Note(offset + at, sound, key,
                                      max(1, min(127, velocity + accent))))
            at += length
    return notes, at


def place(score):
    """Lays the sections out in form order and checks that every voice fills each one."""
    score.notes = {v.name: [] for v in score.voices}
    at = 0
    for name in score.form:
        if name not in score.sections:
            raise ScoreError(f"{score.name}: form names unknown section '{name}'")
        filled = {}
        for voice in score.voices:
            lines = score.sections[name].get(voice.name)
            if lines:
                notes, ticks = voice_notes(score, voice, lines, at)
                score.notes[voice.name].extend(notes)
                filled[voice.name] = ticks
        if not filled:
            raise ScoreError(f"{score.name}: section '{name}' has no notes")
        length = max(filled.values())
        short = [v for v, t in filled.items() if t != length]
        if short:
            raise ScoreError(f"{score.name}: section '{name}' is {length} ticks, but "
                             f"{', '.join(short)} fill{'s' if len(short) == 1 else ''} "
                             f"{filled[short[0]]}")
        if length % score.bar_ticks:
            raise ScoreError(f"{score.name}: section '{name}' is not a whole number of bars")
        score.section_ticks.append((name, at, length))
        at += length
    score.loop_ticks = at


def load(path):
    import os
    with open(path, encoding="utf-8") as f:
        return parse(f.read(), os.path.basename(path))
