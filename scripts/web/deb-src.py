#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints deb-src entries (deb822) mirroring the Debian `deb` entries apt already uses.

Reads the sources apt reads (sources.list, sources.list.d/*.list and *.sources) and keeps
only the Debian archives, so apt-get source fetches from where the binaries come from.
Prints nothing when a deb-src entry for Debian is already configured.
"""
import glob
import os
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else "/etc/apt"
DEBIAN_URI = re.compile(r"/debian(-security)?/?$")


def stanzas_822(text):
    # A deb822 file: blank-line separated stanzas, comments start with '#'.
    for block in re.split(r"\n\s*\n", text):
        fields, key = {}, None
        for line in block.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if line[0] in " \t" and key:
                fields[key] += " " + line.strip()
                continue
            key, _, value = line.partition(":")
            key = key.strip().lower()
            fields[key] = value.strip()
        if fields and fields.get("enabled", "yes").lower() != "no":
            yield fields


def entries():
    """Yields (types, uri, suites, components, signed_by) for every enabled entry."""
    lists = [os.path.join(ROOT, "sources.list")] + sorted(glob.glob(os.path.join(ROOT, "sources.list.d", "*.list")))
    for path in lists:
        if not os.path.isfile(path):
            continue
        for line in open(path, encoding="utf-8"):
            line = line.split("#", 1)[0].split()
            if len(line) < 3:
                continue
            kind, rest = line[0], line[1:]
            options = ""
            if rest[0].startswith("["):
                while not rest[0].endswith("]"):
                    options += rest.pop(0) + " "
                options += rest.pop(0)
            signed = re.search(r"signed-by=(\S+?)\]?(\s|$)", options)
            yield [kind], rest[0], [rest[1]], rest[2:], signed.group(1) if signed else ""
    for path in sorted(glob.glob(os.path.join(ROOT, "sources.list.d", "*.sources"))):
        for f in stanzas_822(open(path, encoding="utf-8").read()):
            for uri in f.get("uris", "").split():
                yield (f.get("types", "").split(), uri, f.get("suites", "").split(),
                       f.get("components", "").split(), f.get("signed-by", ""))


def main():
    debian = [e for e in entries() if DEBIAN_URI.search(e[1])]
    if any("deb-src" in e[0] for e in debian):
        return
    seen = set()
    out = []
    for types, uri, suites, components, signed in debian:
        if "deb" not in types or (uri, tuple(suites)) in seen:
            continue
        seen.add((uri, tuple(suites)))
        stanza = ["Types: deb-src", "URIs: " + uri, "Suites: " + " ".join(suites),
                  "Components: " + " ".join(components)]
        if signed:
            stanza.append("Signed-By: " + signed)
        out.append("\n".join(stanza))
    if not out:
        sys.exit("deb-src.py: no Debian deb entry in " + ROOT + " to derive a deb-src entry from")
    print("\n\n".join(out))


main()
