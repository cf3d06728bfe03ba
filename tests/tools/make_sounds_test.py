"""The sound script: the committed files are what it writes, and its check catches what would sound wrong."""
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import make_sounds  # noqa: E402

SOUNDS = ROOT / "content" / "sounds"


class CommittedSounds(unittest.TestCase):
    def test_every_file_passes_the_check(self):
        self.assertEqual(make_sounds.check(SOUNDS), 0)

    def test_the_script_writes_the_committed_bytes(self):
        with tempfile.TemporaryDirectory() as scratch:
            for name, samples in make_sounds.build().items():
                path = Path(scratch) / f"{name}.wav"
                make_sounds.write_wav(path, samples)
                self.assertEqual(path.read_bytes(), (SOUNDS / f"{name}.wav").read_bytes(), name)


class TheCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.coin = make_sounds.read_wav(SOUNDS / "coin.wav")
        cls.music = make_sounds.read_wav(SOUNDS / "music.wav")

    def problems(self, name, samples):
        return " ".join(make_sounds.check_file(name, samples))

    def test_flags_what_would_sound_wrong(self):
        n = len(self.coin)
        cases = [
            ("coin", [v * 0.4 for v in self.coin], "loudness"),                    # 8 dB too quiet
            ("coin", [max(-1, min(1, v * 6)) for v in self.coin], "peak"),         # clipping loud
            ("coin", self.coin[: n // 3], "silence"),                              # cut off: ends on a step
            ("music", self.music[: make_sounds.frames(31.1)], "seam"),             # loop cut mid-phrase
            ("music", self.music[: make_sounds.frames(20)], "shorter"),
        ]
        for name, samples, expected in cases:
            with self.subTest(name=name, expected=expected):
                self.assertIn(expected, self.problems(name, samples))

    def test_a_missing_or_foreign_file_fails_the_folder(self):
        with tempfile.TemporaryDirectory() as scratch:
            folder = Path(scratch)
            for path in SOUNDS.glob("*.wav"):
                (folder / path.name).write_bytes(path.read_bytes())
            (folder / "jump.wav").unlink()
            (folder / "extra.wav").write_bytes((SOUNDS / "coin.wav").read_bytes())
            self.assertEqual(make_sounds.check(folder), 2)


if __name__ == "__main__":
    unittest.main()
