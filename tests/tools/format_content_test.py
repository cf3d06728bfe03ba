#!/usr/bin/env python3
"""Tests of tools/format_content.py, run by CTest."""
import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOL = Path(__file__).resolve().parents[2] / "tools" / "format_content.py"
sys.path.insert(0, str(TOOL.parent))
import format_content  # noqa: E402


class FormatContent(unittest.TestCase):
    def test_numbers_round_to_a_sensible_precision_and_keep_their_kind(self):
        cases = [(0.7254672365199268, "0.7255"), (1.4509344730398537, "1.4509"), (-0.05, "-0.05"),
                 (6.5, "6.5"), (2.0, "2.0"), (0.000123456, "0.000123"), (-0.00001, "-0.00001"),
                 (-0.000001, "-0.000001"), (1e-9, "0.000000001"), (-0.00004, "-0.00004"), (0.0, "0.0"),
                 (12345.67891, "12345.6789"), (3, "3"), (-40, "-40"), (True, "true")]
        for value, text in cases:
            with self.subTest(value=value):
                self.assertEqual(format_content.format_number(value), text)
                self.assertEqual(type(json.loads(text)), type(value))

    def test_short_arrays_and_small_objects_stay_on_one_line(self):
        text = json.dumps({"objects": [{"name": "Block", "position": [0.30000001192092896, 1, -2.5],
                                        "components": [{"$type": "BoxCollider", "size": [1, 1, 1]}]}]})
        self.assertEqual(format_content.format_text(text), """{
  "objects": [
    {
      "name": "Block",
      "position": [0.3, 1, -2.5],
      "components": [
        {"$type": "BoxCollider", "size": [1, 1, 1]}
      ]
    }
  ]
}
""")

    def test_a_line_that_would_be_too_long_is_broken_up(self):
        names = [f"name-number-{i}" for i in range(12)]
        formatted = format_content.format_text(json.dumps({"names": names}))
        self.assertTrue(all(len(line) <= format_content.WIDTH for line in formatted.splitlines()))
        self.assertEqual(json.loads(formatted), {"names": names})

    def test_formatting_is_stable(self):
        text = json.dumps({"a": [0.123456789, {"b": [1.99999, 2]}], "c": "é"})
        once = format_content.format_text(text)
        self.assertEqual(format_content.format_text(once), once)
        self.assertIn("é", once)

    def test_check_lists_unformatted_files_and_leaves_broken_ones_alone(self):
        with tempfile.TemporaryDirectory() as root:
            good = Path(root, "good.asset.json")
            good.write_text('{"$type": "X", "speed": 1.5}\n')
            loose = Path(root, "loose.asset.json")
            loose.write_text('{"$type": "X",\n "speed": 1.50000001}')
            twice = Path(root, "twice.asset.json")
            twice.write_text('{"speed": 1, "speed": 2}')
            check = subprocess.run([sys.executable, str(TOOL), "--check", root], capture_output=True, text=True)
            self.assertEqual(check.returncode, 1)
            self.assertIn("loose.asset.json: not formatted", check.stdout)
            self.assertNotIn("good.asset.json", check.stdout)
            self.assertIn('twice.asset.json: the key "speed" appears twice', check.stderr)
            self.assertEqual(loose.read_text(), '{"$type": "X",\n "speed": 1.50000001}')

            fix = subprocess.run([sys.executable, str(TOOL), root], capture_output=True, text=True)
            self.assertEqual(fix.returncode, 1, "the broken file still fails the run")
            self.assertEqual(loose.read_text(), '{"$type": "X", "speed": 1.5}\n')
            self.assertEqual(twice.read_text(), '{"speed": 1, "speed": 2}')


if __name__ == "__main__":
    unittest.main()
