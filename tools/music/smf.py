# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a score as a Standard MIDI File (format 1: a tempo track, then one track a voice)."""
import struct

from score import TICKS


def varlen(value):
    """A MIDI variable-length number: seven bits a byte, high bit set on all but the last."""
    if value < 0:
        raise ValueError(f"negative delta time {value}")
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def track(events, end):
    """events: (tick, order, bytes); note-offs sort before note-ons at the same tick."""
    data, now = bytearray(), 0
    for tick, _, payload in sorted(events, key=lambda e: (e[0], e[1])):
        data += varlen(tick - now) + payload
        now = tick
    data += varlen(max(0, end - now)) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def name_event(text):
    raw = text.encode("ascii")
    return b"\xff\x03" + varlen(len(raw)) + raw


def midi_bytes(score):
    # The tempo track runs on past the loop, so the synthesiser renders the release tail.
    end = score.loop_ticks + round(score.tail * 1_000_000 * TICKS / score.usec_per_quarter)
    top, bottom = score.meter
    tempo = [
        (0, 0, name_event(score.name)),
        (0, 0, b"\xff\x51\x03" + score.usec_per_quarter.to_bytes(3, "big")),
        (0, 0, bytes([0xFF, 0x58, 0x04, top, bottom.bit_length() - 1, 24, 8])),
    ]
    tracks = [track(tempo, end)]
    for voice in score.voices:
        ch = voice.channel
        events = [(0, 0, name_event(voice.name))]
        if voice.program >= 0:
            events.append((0, 0, bytes([0xC0 | ch, voice.program])))
        for controller, value in ((7, voice.volume), (10, voice.pan), (91, voice.reverb),
                                  (93, voice.chorus)):
            events.append((0, 0, bytes([0xB0 | ch, controller, value])))
        for n in score.notes[voice.name]:
            events.append((n.start, 2, bytes([0x90 | ch, n.key, n.velocity])))
            events.append((n.start + n.length, 1, bytes([0x80 | ch, n.key, 0])))
        tracks.append(track(events, end))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS)
    return header + b"".join(tracks)
