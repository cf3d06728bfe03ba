#!/usr/bin/env python3
"""Tests of tools/make_levels.py, run by CTest: how a lobby map becomes walls, doors and pieces."""
import sys
import unittest
from pathlib import Path

TOOL = Path(__file__).resolve().parents[2] / "tools" / "make_levels.py"
sys.path.insert(0, str(TOOL.parent))
import make_levels  # noqa: E402

EMPTY = "." * 15


def lobby_map(rows_from_z50):
    """A map whose first rows are given (z = 50, 48, ...), the rest empty."""
    return list(rows_from_z50) + [EMPTY] * (26 - len(rows_from_z50))


class LobbyMaps(unittest.TestCase):
    def test_walls_across_leave_a_door_two_units_wide_around_an_item_and_plain_gaps_as_drawn(self):
        cases = [
            ("-------b-------", [(-4.25, 6.5), (4.25, 6.5)]),    # the door from x -1 to 1
            ("---b-------b---", [(-6.25, 2.5), (0.0, 6.0), (6.25, 2.5)]),
            ("-----..--------", [(-5.0, 5.0), (3.5, 8.0)]),      # a two-unit opening with nothing in it
            ("b--------------", [(0.75, 13.5)]),                # a door against the side wall
        ]
        for row, expected in cases:
            with self.subTest(row=row):
                walls = make_levels.wall_runs(lobby_map([EMPTY, row]))
                self.assertEqual([(x, length) for kind, x, z, length in walls], expected)
                self.assertTrue(all(kind == "across" and z == 48 for kind, x, z, length in walls))

    def test_a_run_down_a_column_is_one_wall_along_z(self):
        rows = lobby_map([EMPTY, "...|...........", "...|...........", "...|..........."])
        self.assertEqual(make_levels.wall_runs(rows), [("along", -4, 46.0, 6)])

    def test_every_item_and_prop_becomes_its_piece_where_it_is_drawn(self):
        design = {"look": {"sky": {}, "floor": "#000000", "ground": "#000000", "wall": "#ffffff",
                           "props": ["#ff0000"], "trees": [{"colour": "#00ff00"}]},
                  "lobby": lobby_map([EMPTY, "o.b.c.t.B.P.R.K", ".k-------------"])}
        made = make_levels.lobby(design)["children"]
        placed = {o["name"]: o.get("position") for o in made}
        for name, position in [("ItemBall1", [-7, 0, 48]), ("ItemBag1", [-5, 0, 48]), ("ItemCart1", [-3, 0, 48]),
                               ("ItemTower1", [-1, 0, 48]), ("Box1", [1, 0.6, 48]), ("Cylinder1", [3, 1.1, 48]),
                               ("Sphere1", [5, 0.55, 48]), ("Cone1", [7, 0.9, 48]), ("Creature1", [-6, 0, 46])]:
            with self.subTest(piece=name):
                self.assertEqual(placed[name], position)
        self.assertIn("FinishZone", placed)
        self.assertEqual(placed["Character"], [0, 0, 0])

    def test_a_malformed_design_is_refused_with_what_is_wrong(self):
        with self.assertRaisesRegex(ValueError, "26 rows of 15"):
            make_levels.lobby({"look": {}, "lobby": [EMPTY] * 25})
        with self.assertRaisesRegex(ValueError, "unknown lobby map character 'x'"):
            make_levels.lobby({"look": {"sky": {}, "floor": "", "ground": "", "wall": ""},
                               "lobby": lobby_map(["x" + "." * 14])})
        with self.assertRaisesRegex(ValueError, r"not '\+'"):
            make_levels.gate("+", 0, 6, half=False)


if __name__ == "__main__":
    unittest.main()
