# SPDX-License-Identifier: GPL-3.0-or-later
"""WAV files in and out (16-bit PCM or 32-bit float in, 16-bit PCM out), interleaved floats."""
import struct
import sys
from array import array


def read(path):
    """(rate, channels, samples): samples interleaved, floats in -1..1."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a WAV file")
    pos, fmt, body = 12, None, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        chunk = data[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            fmt = chunk
        elif tag == b"data":
            body = chunk
        pos += 8 + size + (size & 1)
    if fmt is None or body is None:
        raise ValueError(f"{path}: no fmt or data chunk")
    kind, channels, rate = struct.unpack("<HHI", fmt[:8])
    bits = struct.unpack("<H", fmt[14:16])[0]
    if kind == 0xFFFE:  # extensible: the real kind opens the sub-format GUID
        kind = struct.unpack("<H", fmt[24:26])[0]
    if kind == 3 and bits == 32:
        samples = array("f")
        samples.frombytes(body[:len(body) // 4 * 4])
        if sys.byteorder != "little":
            samples.byteswap()
    elif kind == 1 and bits == 16:
        ints = array("h")
        ints.frombytes(body[:len(body) // 2 * 2])
        if sys.byteorder != "little":
            ints.byteswap()
        samples = array("f", (v / 32768.0 for v in ints))
    else:
        raise ValueError(f"{path}: WAV kind {kind} with {bits} bits is not read here")
    return rate, channels, samples


def write16(path, rate, channels, samples):
    """Rounds to 16 bits; the caller keeps the samples inside -1..1."""
    ints = array("h", (int(v * 32767.0 + (0.5 if v >= 0 else -0.5)) for v in samples))
    if sys.byteorder != "little":
        ints.byteswap()
    body = ints.tobytes()
    header = b"RIFF" + struct.pack("<I", 36 + len(body)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, channels, rate, rate * channels * 2,
                                    channels * 2, 16)
    header += b"data" + struct.pack("<I", len(body))
    with open(path, "wb") as f:
        f.write(header + body)
