# SPDX-License-Identifier: GPL-3.0-or-later
"""The generator's refusals and its placement of the game's words, on a copy of the real
templates and texts that each case breaks in one way."""
import json
import re
import shutil
import tempfile
import unittest
from pathlib import Path

import gen

SOURCE = Path(__file__).resolve().parents[2]


class Fixture(unittest.TestCase):
    def setUp(self):
        self.tmp = None
        self.fresh()

    def fresh(self):
        """A new copy of the source: each case breaks its own."""
        if self.tmp:
            self.tmp.cleanup()
        self.tmp = tempfile.TemporaryDirectory()
        self.src = Path(self.tmp.name)
        shutil.copytree(SOURCE / "dist", self.src / "dist")
        shutil.copytree(SOURCE / "data/locale", self.src / "data/locale")
        (self.src / "data/scenes").mkdir(parents=True)
        shutil.copy(SOURCE / gen.TITLE_SCENE, self.src / gen.TITLE_SCENE)
        shots = self.src / gen.SCREENSHOTS
        shots.mkdir(parents=True)
        for name in re.findall(r"@shot:([\w.-]+)@", (SOURCE / gen.METAINFO_TEMPLATE).read_text(encoding="utf-8")):
            (shots / name).write_bytes(b"")

    def tearDown(self):
        self.tmp.cleanup()

    def edit(self, rel, old, new):
        path = self.src / rel
        text = path.read_text(encoding="utf-8")
        self.assertIn(old, text)
        path.write_text(text.replace(old, new), encoding="utf-8")


class Words(Fixture):
    def test_each_language_gets_its_own_subtitle_and_menu_words(self):
        self.edit("data/locale/ko.json", '"title.subtitle": "', '"title.subtitle": "KO ')
        self.edit(gen.TEXTS, "ko\tko\t", "ko\tko\tKO-GENERIC ")
        langs = gen.languages(self.src)
        desktop = gen.desktop(self.src, langs)
        self.assertIn("\nComment[ko]=KO ", desktop)
        self.assertIn("\nGenericName[ko]=KO-GENERIC ", desktop)
        self.assertNotIn("KO", re.sub(r"(?m)^\w+\[ko\]=.*$", "", desktop))
        self.assertEqual(langs[0]["code"], "en")
        self.assertRegex(desktop, r"\nComment=Find the fragments")
        metainfo = gen.metainfo(self.src, langs, "")
        self.assertIn('<summary xml:lang="ko">KO ', metainfo)
        self.assertIn('<keyword xml:lang="zh_TW">', metainfo)

    def test_refusals_name_what_is_wrong(self):
        cases = [
            # (file, old, new, what the message must name)
            ("data/locale/ko.json", '"title.subtitle"', '"title.subtitle.gone"', "ko.json: no term 'title.subtitle'"),
            (gen.TEXTS, "\nko\tko\t", "\nxx\tko\t", "no row for 'ko'"),
            (gen.TEXTS, "fragmentos;\n", "fragmentos\n", "Keywords must end with ';'"),
            (gen.TEXTS, "\nes\tes\t", "\nes\tes\t\t", "non-empty tab-separated cells"),
            (gen.TITLE_SCENE, '"TitleLogo01"', '"Logo"', "no object 'TitleLogo01'"),
        ]
        for rel, old, new, message in cases:
            with self.subTest(message):
                self.fresh()
                self.edit(rel, old, new)
                with self.assertRaisesRegex(gen.GenError, re.escape(message)):
                    gen.desktop(self.src, gen.languages(self.src))

    def test_a_language_the_game_lacks_is_refused(self):
        (self.src / "data/locale/ko.json").unlink()
        with self.assertRaisesRegex(gen.GenError, "'ko' is no language of the game"):
            gen.languages(self.src)


class Metainfo(Fixture):
    def test_screenshots_only_with_an_address(self):
        langs = gen.languages(self.src)
        self.assertNotIn("<screenshot", gen.metainfo(self.src, langs, ""))
        with_shots = gen.metainfo(self.src, langs, "https://example.org/shots/")
        self.assertIn("<image>https://example.org/shots/title-en.png</image>", with_shots)
        self.assertNotIn("@", with_shots)

    def test_a_missing_screenshot_or_an_unfilled_placeholder_is_refused(self):
        (self.src / gen.SCREENSHOTS / "roof-ja.png").unlink()
        with self.assertRaisesRegex(gen.GenError, "screenshot roof-ja.png is not in"):
            gen.metainfo(self.src, gen.languages(self.src), "")
        self.fresh()
        self.edit(gen.METAINFO_TEMPLATE, "<name>@Name@</name>", "<name>@Title@</name>")
        with self.assertRaisesRegex(gen.GenError, "nothing fills @Title@"):
            gen.metainfo(self.src, gen.languages(self.src), "")


class ManPage(Fixture):
    def fake_game(self, script):
        game = self.src / "kakera"
        game.write_text("#!/bin/sh\n" + script + "\n", encoding="utf-8")
        game.chmod(0o755)
        return str(game)

    def test_options_version_and_release_date_fill_the_page(self):
        page = gen.man(self.src, "1.0.0", self.fake_game("echo '.TP\nTHE OPTIONS'"), "/usr/share/games/kakera")
        self.assertIn('"kakera 1.0.0"', page)
        self.assertIn("THE OPTIONS", page)
        self.assertIn("/usr/share/games/kakera/", page)
        self.assertNotRegex(page, r"@[A-Z]+@")
        date = re.search(r'<release version="1\.0\.0" date="([^"]+)"',
                         (self.src / gen.METAINFO_TEMPLATE).read_text(encoding="utf-8")).group(1)
        self.assertIn(f'.TH KAKERA 6 "{date}"', page)

    def test_no_release_or_no_option_list_is_refused(self):
        with self.assertRaisesRegex(gen.GenError, 'no <release version="9.9.9">'):
            gen.man(self.src, "9.9.9", self.fake_game("echo .TP"), "/d")
        with self.assertRaisesRegex(gen.GenError, "--help-man gave no option list"):
            gen.man(self.src, "1.0.0", self.fake_game("exit 2"), "/d")


if __name__ == "__main__":
    unittest.main()
