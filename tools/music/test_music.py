# SPDX-License-Identifier: GPL-3.0-or-later
"""The score reader, the MIDI writer and the loop maker, on small cases whose answers are known."""
import math
import unittest
from array import array

import loop
import score
import smf

HEAD = "tempo 120\nmeter 4/4\nvoice a piano\nvoice b cello\nvoice d drums\n"


class ScoreTest(unittest.TestCase):
    def test_lengths_chords_repeats_and_rests_land_on_the_right_ticks(self):
        s = score.parse(HEAD + "section A\n"
                        "a c4/4. d4/8 { e4/16 }x4 f4/8t g4 a4 | c4+e4/2_8 r/8 b3/4' |\n"
                        "d kick/1 | kick+hat/1 |\nform A\n")
        got = [(n.start, n.key) for n in s.notes["a"]]
        self.assertEqual(got, [(0, 60), (720, 62), (960, 64), (1080, 64), (1200, 64), (1320, 64),
                               (1440, 65), (1600, 67), (1760, 69), (1920, 60), (1920, 64),
                               (3360, 59)])
        self.assertEqual(s.notes["a"][-1].length, 240)  # short: half of a quarter
        self.assertEqual([n.key for n in s.notes["d"]], [35, 35, 42])
        self.assertEqual(s.loop_ticks, 2 * 1920)
        self.assertEqual(s.voices[2].channel, 9)
        self.assertEqual({s.voices[0].channel, s.voices[1].channel}, {0, 1})

    def test_sections_follow_the_form_and_a_missing_voice_rests(self):
        s = score.parse(HEAD + "section A\na c4/1 |\nb c3/1 |\nsection B\na d4/1 |\nform A B A\n")
        self.assertEqual([(n.start, n.key) for n in s.notes["a"]], [(0, 60), (1920, 62), (3840, 60)])
        self.assertEqual([n.start for n in s.notes["b"]], [0, 3840])
        self.assertEqual(s.frames(s.loop_ticks, 44100), 3 * 2 * 44100)  # 3 bars at 2 s

    def test_mistakes_fail_with_the_place_and_the_name(self):
        cases = [
            ("section A\na c4/4 d4 e4 |\nform A\n", "score:7: a bar 1 holds 1440 ticks"),
            ("section A\na c4/1 |\nb c3/2\nform A\n", "section 'A' is 1920 ticks, but b fills 960"),
            ("section A\na h4/1 |\nform A\n", "score:7: bad pitch 'h4'"),
            ("section A\na c4/3 |\nform A\n", "score:7: bad length '/3'"),
            ("section A\nd cowbell2/1 |\nform A\n", "score:7: unknown drum 'cowbell2'"),
            ("voice c banjo7\n", "score:6: unknown instrument 'banjo7'"),
            ("section A\na { c4/1 |\nform A\n", "score:7: '{' never closed"),
            ("section A\na c4/1 |\nform A C\n", "form names unknown section 'C'"),
            ("section A\na c4/2 |\nform A\n", "score:7: a bar 1 holds 960 ticks"),
            ("a c4/1 |\n", "score:6: notes for 'a' before any section"),
            ("section A\na !loud c4/1\nform A\n", "score:7: unknown loudness '!loud'"),
        ]
        for body, message in cases:
            with self.subTest(message):
                with self.assertRaises(score.ScoreError) as caught:
                    score.parse(HEAD + body)
                self.assertIn(message, str(caught.exception))

    def test_the_moods_read(self):
        for mood in ("title", "house", "roof", "ending"):
            with self.subTest(mood):
                s = score.load(f"{mood}.score")
                self.assertGreaterEqual(len(s.voices), 3)
                self.assertGreaterEqual(len(set(s.form)), 2)


class MidiTest(unittest.TestCase):
    def test_variable_length_numbers(self):
        # The worked examples of the file format.
        for value, encoded in [(0, "00"), (0x40, "40"), (0x7F, "7f"), (0x80, "8100"),
                               (0x2000, "c000"), (0x3FFF, "ff7f"), (0x4000, "818000"),
                               (0x0FFFFFFF, "ffffff7f")]:
            with self.subTest(value=value):
                self.assertEqual(smf.varlen(value).hex(), encoded)

    def test_a_note_and_the_tail_in_the_file(self):
        s = score.parse("tempo 120\ntail 1\nvoice a piano volume 90\n"
                        "section A\na r/2 c4/2 |\nform A\n")
        data = smf.midi_bytes(s)
        self.assertEqual(data[:14].hex(), "4d546864" "00000006" "0001" "0002" "01e0")
        self.assertIn(bytes.fromhex("ff510307a120"), data)  # 500000 us a quarter
        voice = data[data.index(b"MTrk", 14):]
        # note on after a half (960 = 87 40) at mf on a beat, off after 0.92 of a half, end of
        # track when the one second of tail (two quarters) is over
        self.assertIn(bytes.fromhex("8740903c52" "8673803c00" "880dff2f00"), voice)
        self.assertIn(bytes.fromhex("00b0075a"), voice)

    def test_a_held_note_ends_before_the_same_key_strikes_again(self):
        s = score.parse("tempo 120\nvoice a warm-pad gate 1.0\nsection A\na c4/2 c4 |\nform A\n")
        voice = smf.midi_bytes(s)[14:].split(b"MTrk")[2]
        self.assertIn(bytes.fromhex("8740803c00" "00903c52"), voice)


class LoopTest(unittest.TestCase):
    def test_the_tail_goes_onto_the_start_however_long(self):
        render = array("f", [1, 2, 3, 4, 5, 6, 10, 20, 30, 40, 50, 60, 100, 200])
        self.assertEqual(list(loop.wrap(render, 2, 3)), [111, 222, 33, 44, 55, 66])
        with self.assertRaises(ValueError):
            loop.wrap(render, 2, 8)

    def test_the_join_check_tells_a_seam(self):
        rate = 44100

        def tone(frames, phase=0.0, level=0.5):
            return array("f", (level * math.sin(phase + 2 * math.pi * 441 * i / rate)
                               for i in range(frames)))

        whole = tone(rate)  # 441 whole cycles: the end runs on into the start
        self.assertEqual(loop.seam_faults(loop.seam(whole, 1, rate), 6.0), [])
        cut = tone(rate - 25)
        self.assertIn("jumps", loop.seam_faults(loop.seam(cut, 1, rate), 6.0)[0])
        faded = whole[:-441] + array("f", [v * 0.1 for v in whole[-441:]])
        faults = loop.seam_faults(loop.seam(faded, 1, rate), 6.0)
        self.assertTrue(any("loudness steps" in f for f in faults), faults)


if __name__ == "__main__":
    unittest.main()
