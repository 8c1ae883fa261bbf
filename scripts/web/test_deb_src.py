#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""deb-src.py on small apt configurations: `python3 scripts/web/test_deb_src.py`."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "deb-src.py")

DEBIAN_822 = """Types: deb
# a comment inside the stanza
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
"""
OTHER_822 = """Types: deb
URIs: https://deb.example.org/node_20.x
Suites: nodistro
Components: main
"""


def run(files):
    """Runs deb-src.py on an apt folder holding `files` ({path: text}); returns (code, out, err)."""
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "sources.list.d"))
        for path, text in files.items():
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return done.returncode, done.stdout, done.stderr


class DebSrc(unittest.TestCase):
    def test_mirrors_the_debian_entries_only(self):
        code, out, _ = run({
            "sources.list.d/debian.sources": DEBIAN_822,
            "sources.list.d/node.sources": OTHER_822,
            # apt reads only .list and .sources: a switched-off file is not a source.
            "sources.list.d/old.list.disabled": "deb http://deb.debian.org/debian sid main\n",
        })
        self.assertEqual(code, 0)
        self.assertEqual(out, "Types: deb-src\nURIs: http://deb.debian.org/debian\n"
                              "Suites: bookworm bookworm-updates\nComponents: main\n"
                              "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n"
                              "Types: deb-src\nURIs: http://deb.debian.org/debian-security\n"
                              "Suites: bookworm-security\nComponents: main\n"
                              "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n")

    def test_one_line_entries_with_options(self):
        for line, signed in [
            ("deb [signed-by=/k/debian.gpg] http://ftp.de.debian.org/debian/ bookworm main contrib", "/k/debian.gpg"),
            ("deb [ arch=amd64 signed-by=/k/a.gpg ] http://ftp.de.debian.org/debian/ bookworm main contrib", "/k/a.gpg"),
            ("deb http://ftp.de.debian.org/debian/ bookworm main contrib  # trailing comment", None),
        ]:
            with self.subTest(line=line):
                code, out, _ = run({"sources.list": "# the main archive\n" + line + "\n"})
                self.assertEqual(code, 0)
                self.assertIn("URIs: http://ftp.de.debian.org/debian/\nSuites: bookworm\n"
                              "Components: main contrib", out)
                if signed:
                    self.assertIn("Signed-By: " + signed, out)
                else:
                    self.assertNotIn("Signed-By", out)

    def test_nothing_when_a_debian_deb_src_is_there(self):
        for files in [
            {"sources.list.d/debian.sources": DEBIAN_822.replace("Types: deb\n", "Types: deb deb-src\n", 1)},
            {"sources.list.d/debian.sources": DEBIAN_822,
             "sources.list": "deb-src http://deb.debian.org/debian bookworm main\n"},
        ]:
            with self.subTest(files=sorted(files)):
                self.assertEqual(run(files)[:2], (0, ""))

    def test_a_switched_off_stanza_and_no_debian_archive_fail_loudly(self):
        code, out, err = run({
            "sources.list.d/debian.sources": "Enabled: no\n" + DEBIAN_822.split("\n\n")[0] + "\n",
            "sources.list.d/node.sources": OTHER_822,
        })
        self.assertNotEqual(code, 0)
        self.assertEqual(out, "")
        self.assertIn("no Debian deb entry", err)


if __name__ == "__main__":
    unittest.main()
