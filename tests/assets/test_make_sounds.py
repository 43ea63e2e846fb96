"""Sound recipes: what the game's mixer decodes starts at once, is as loud as the rest, stays
under the peak limit, loops without a click, plays the written notes; broken recipes fail."""

import os
import tempfile
import unittest

import numpy as np

import audio
import make_sounds
from asset_common import AssetError

RECIPES = """
[[sound]]
name = "tap.mp3"
kind = "synth"
length = 0.12
channels = 1
  [[sound.layer]]
  shape = "noise"
  band = [800, 5000]
  attack = 0.001
  decay = 0.02
  [[sound.layer]]
  shape = "tone"
  freq = 660
  freq_end = 330
  decay = 0.05
  start = 0.03

[[sound]]
name = "engine_loop.mp3"
kind = "synth"
loop = true
length = 0.5
  [[sound.layer]]
  shape = "tone"
  wave = "saw"
  freq = 97
  [[sound.layer]]
  shape = "noise"
  colour = "brown"
  band = [60, 900]
  gain_db = -6

[[sound]]
name = "flute.mp3"
kind = "notes"
tempo = 120
channels = 1
  [[sound.track]]
  program = 79             # ocarina: nearly a pure tone
  notes = [[0, "A5", 1]]
"""


class MakeSoundsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        path = os.path.join(cls.tmp.name, "recipes.toml")
        with open(path, "w", encoding="utf-8") as out:
            out.write(RECIPES)
        cls.out = os.path.join(cls.tmp.name, "sounds")
        make_sounds.build(path, cls.out, os.path.join(cls.tmp.name, "stamp.json"))
        cls.decoded = {n: audio.decode_mp3(os.path.join(cls.out, n)) for n in os.listdir(cls.out)}

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_every_sound_starts_at_once_evenly_loud_under_the_peak_limit(self):
        self.assertEqual(sorted(self.decoded), ["engine_loop.mp3", "flute.mp3", "tap.mp3"])
        for name, x in self.decoded.items():
            with self.subTest(name):
                self.assertLess(audio.peak_db(x), audio.PEAK_LIMIT_DB)
                self.assertLess(audio.lead_in_ms(x), audio.MAX_LEAD_IN_MS)
                self.assertAlmostEqual(audio.loudness_db(x), audio.LOUDNESS_TARGET_DB, delta=1.5)
                # Both ends are quiet, so starting or stopping never clicks (loops excepted).
                if name != "engine_loop.mp3":
                    self.assertLess(np.abs(x[-1]).max(), 0.01)

    def test_loop_is_its_length_and_its_end_meets_its_start(self):
        x = self.decoded["engine_loop.mp3"]
        self.assertEqual(len(x), int(0.5 * audio.RATE))  # encoder delay and padding removed
        jump, typical = audio.joint_jump(x)
        self.assertLess(jump, 2.0 * typical + 1e-3)

    def test_notes_sound_at_their_pitch(self):
        x = self.decoded["flute.mp3"][:, 0]
        spectrum = np.abs(np.fft.rfft(x * np.hanning(len(x))))
        # The fundamental: the lowest frequency with a third of the strongest partial's level.
        fundamental = np.fft.rfftfreq(len(x), 1.0 / audio.RATE)[np.nonzero(spectrum > spectrum.max() / 3)[0][0]]
        self.assertAlmostEqual(fundamental, 880.0, delta=10.0)

    def test_pitch_names(self):
        for text, key in (("C4", 60), ("A4", 69), ("F#5", 78), ("Bb3", 58), ("C-1", 0), (36, 36)):
            self.assertEqual(make_sounds.pitch(text, "here"), key, text)
        for text in ("H4", "C#", "A9"):
            with self.assertRaises(AssetError):
                make_sounds.pitch(text, "here")

    def test_limiter_and_loudness(self):
        t = np.arange(audio.RATE) / audio.RATE
        sine = np.sin(2 * np.pi * 440 * t)[:, None]
        self.assertAlmostEqual(audio.loudness_db(sine), -3.01, delta=0.02)
        spiky = 0.1 * sine
        spiky[1000] = 1.0
        shaped = audio.normalise(spiky)
        self.assertLessEqual(audio.peak_db(shaped), audio.LIMITER_CEILING_DB + 1e-6)
        self.assertAlmostEqual(audio.loudness_db(shaped), audio.LOUDNESS_TARGET_DB, delta=0.3)

    def test_broken_recipes_fail_naming_the_sound(self):
        tone = '[[sound.layer]]\nshape = "tone"\nfreq = 400\n'
        cases = [
            ("unknown kind", '[[sound]]\nname = "a.mp3"\nkind = "hum"\n', "'a.mp3'"),
            ("twice", '[[sound]]\nname = "a.mp3"\nkind = "synth"\nlength = 0.1\n' * 2, "twice"),
            ("loop without length", '[[sound]]\nname = "a.mp3"\nkind = "synth"\nloop = true\n', "length"),
            ("no layers", '[[sound]]\nname = "a.mp3"\nkind = "synth"\nlength = 0.1\n', "layer"),
            ("bad shape", '[[sound]]\nname = "a.mp3"\nkind = "synth"\nlength = 0.1\n' + tone.replace("tone", "buzz"), "buzz"),
            ("bad note", '[[sound]]\nname = "a.mp3"\nkind = "notes"\n[[sound.track]]\nnotes = [[0, "X4", 1]]\n', "X4"),
            ("not mp3", '[[sound]]\nname = "a.wav"\nkind = "synth"\n', "'a.wav'"),
        ]
        for label, text, word in cases:
            path = os.path.join(self.tmp.name, "bad.toml")
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
            with self.subTest(label), self.assertRaises(AssetError) as caught:
                make_sounds.build(path, os.path.join(self.tmp.name, "bad"), os.path.join(self.tmp.name, "bad.json"))
            self.assertIn("bad.toml", str(caught.exception))
            self.assertIn(word, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
