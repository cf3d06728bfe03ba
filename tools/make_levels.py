#!/usr/bin/env python3
"""Writes the ten lobbies and tracks (content/templates/lobbies/LobbyN.template.json and
content/templates/tracks/TrackN.template.json) from the level designs in tools/levels/levelN.json.

A design holds the level's colours, its lobby drawn as a map and its track as rows of gates, coin lines and
pads. `--check` lists the files that differ from what the designs make and exits 1.

Lobby maps: one line per row of two units, the finish end first (z = 50) and the start last (z = 0); one
character per unit across, x = -7 on the left to 7 on the right:
  .  floor             -  wall (a run of them is one wall)     |  wall running along z (a run is one wall)
  o  ball (level 1)    b  bag (level 2)   c  cart (level 3)    t  tower (level 4)
  B  box  P  pillar  R  rock  K  cone (props that block the way)   k  a wandering creature
An item in a row of walls stands in a door two units wide: the walls stop a unit either side of it.

Tracks: `length` (the finish line's z), the ball's `speed` [at zero, at full strength], `hitForce` (the
second meter's five zones' multipliers of the strength), `targets` [[z along the ranges, x, reward]], an
optional `island` {"at": z along the ranges, "lootBox": true}, and `rows` down the track, each at its `z`
with any of: `gate` (across the track) or `left` / `right` (half gates), written "+10", "-5", "*2", "/2"
with a trailing "~" for a gate that works while the ball stays; `coins` [x, count] (one every two units);
`pad` (a jump pad's upward speed); `block` "L" or "R" (a wall in that lane, `blockLength` long).
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from format_content import format_text  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
DESIGNS = os.path.join(ROOT, "tools", "levels")
OUTLINE = {"outlineColor": "#1d2b4c", "outlineWidth": 0.03}
FINISH_Z = 51            # the lobby's finish zone; the track starts at the ball's jump point, z = 60
ROW = 2                  # units per map row
ITEMS = {"o": "ItemBall", "b": "ItemBag", "c": "ItemCart", "t": "ItemTower"}
PROPS = {  # mesh, obstacle shape, scale
    "B": ("Box", "Box", [1.4, 1.2, 1.4]),
    "P": ("Cylinder", "Cylinder", [1.0, 2.2, 1.0]),
    "R": ("Sphere", "Cylinder", [1.5, 1.1, 1.5]),
    "K": ("Cone", "Cylinder", [1.2, 1.8, 1.2]),
}
GATE_COLOURS = {"Plus": "#4fd06a", "Minus": "#ff5d5d", "Division": "#ff8c42", "Multiplication": "#3fb8e8"}
GATE_SIGNS = {"+": "Plus", "-": "Minus", "/": "Division", "*": "Multiplication"}


def material(colour, outline=True):
    return {"baseColor": colour, "lit": True, **(OUTLINE if outline else {})}


def mesh(name, mesh_name, colour, position, scale, outline=True):
    return {"name": name, "position": position, "scale": scale,
            "components": [{"$type": "MeshRenderer", "mesh": mesh_name, "material": material(colour, outline)}]}


def tree(name, position, crown, size=1.0):
    """A decoration with no collider (templates/pieces/Tree): a trunk and a round or pointed crown."""
    x, z = position
    o = piece("Tree", name, [x, 0, z], overrides={"Crown:MeshRenderer": {
        "mesh": "Cone" if crown.get("pointed") else "Sphere", "material": material(crown["colour"])}})
    if size != 1:
        o["scale"] = [size, size, size]
    return o


def piece(template, name, position, **extra):
    o = {"template": f"templates/pieces/{template}.template.json", "name": name, "position": position}
    o.update(extra)
    return o


# Lobbies -----------------------------------------------------------------------------------------------

def parse_map(rows):
    if len(rows) != 26 or any(len(r) != 15 for r in rows):
        raise ValueError("a lobby map has 26 rows of 15 characters")
    cells = []
    for i, row in enumerate(rows):
        z = (25 - i) * ROW
        for j, ch in enumerate(row):
            cells.append((j - 7, z, ch))
    return cells


def wall_runs(rows):
    """Walls across (runs of '-', cut a unit either side of an item in the same row) and along z ('|')."""
    walls = []
    for i, row in enumerate(rows):
        z = (25 - i) * ROW
        spans = []
        for j, ch in enumerate(row):
            if ch == "-":
                x = j - 7
                if spans and spans[-1][1] == x - 0.5:
                    spans[-1][1] = x + 0.5
                else:
                    spans.append([x - 0.5, x + 0.5])
        if not spans:
            continue
        for j, ch in enumerate(row):
            if ch in ITEMS:
                x = j - 7
                cut = []
                for a, b in spans:
                    if b <= x - 1 or a >= x + 1:
                        cut.append([a, b])
                        continue
                    if a < x - 1:
                        cut.append([a, x - 1])
                    if b > x + 1:
                        cut.append([x + 1, b])
                spans = cut
        walls += [("across", (a + b) / 2, z, b - a) for a, b in spans if b - a > 0.2]
    for j in range(15):
        i = 0
        while i < 26:
            if rows[i][j] != "|":
                i += 1
                continue
            k = i
            while k < 26 and rows[k][j] == "|":
                k += 1
            top, bottom = (25 - i) * ROW + 1, (25 - (k - 1)) * ROW - 1
            walls.append(("along", j - 7, (top + bottom) / 2, top - bottom))
            i = k
    return walls


def lobby(design):
    rows = design["lobby"]
    cells = parse_map(rows)
    look = design["look"]
    children = [
        {"name": "Sky", "components": [{"$type": "Sky", **look["sky"]}]},
        mesh("Ground", "Box", look["ground"], [0, -0.35, 20], [70, 0.5, 80], outline=False),
        piece("Floor", "Floor", [0, -0.1, 22], scale=[15, 0.2, 68],
              overrides={":MeshRenderer": {"material": material(look["floor"], outline=False)}}),
    ]
    wall = {":MeshRenderer": {"material": material(look["wall"])}}
    for side, x in (("L", -7.3), ("R", 7.3)):
        children.append(piece("Wall", f"Side{side}", [x, 0.6, 26], scale=[0.6, 1.2, 60], overrides=wall))
    for n, (kind, x, z, length) in enumerate(wall_runs(rows), 1):
        scale = [length, 1.2, 0.6] if kind == "across" else [0.6, 1.2, length]
        children.append(piece("Wall", f"Wall{n}", [round(x, 2), 0.6, z], scale=scale, overrides=wall))
    counts = {}
    for x, z, ch in cells:
        if ch in ITEMS:
            kind = ITEMS[ch]
            counts[kind] = counts.get(kind, 0) + 1
            children.append(piece(kind, f"{kind}{counts[kind]}", [x, 0, z],
                                  rotation=[0, (x * 37 + z * 53) % 180 - 90, 0]))
        elif ch in PROPS:
            mesh_name, shape, scale = PROPS[ch]
            counts[ch] = counts.get(ch, 0) + 1
            colour = look["props"][counts[ch] % len(look["props"])]
            children.append(piece("Block", f"{mesh_name}{counts[ch]}", [x, scale[1] / 2, z],
                                  rotation=[0, (x * 29 + z * 41) % 90, 0], scale=scale, overrides={
                                      ":NavObstacle": {"shape": shape},
                                      ":MeshRenderer": {"mesh": mesh_name, "material": material(colour)}}))
        elif ch == "k":
            counts[ch] = counts.get(ch, 0) + 1
            children.append({"template": "templates/creatures/Creature.template.json",
                             "name": f"Creature{counts[ch]}", "position": [x, 0, z], "rotation": [0, 180, 0]})
        elif ch not in ".-|":
            raise ValueError(f"unknown lobby map character {ch!r} at x {x}, z {z}")
    # Trees along the outside of the walls, where they frame the view without getting in the way.
    for n, z in enumerate(range(-6, 58, 7)):
        for side in (-1, 1):
            x = side * (9.5 + (n * 1.7 + (side > 0)) % 2.5)
            children.append(tree(f"Tree{'R' if side > 0 else 'L'}{n + 1}", [round(x, 2), z + (side > 0) * 3],
                                 look["trees"][(n + (side > 0)) % len(look["trees"])]))
    children.append(piece("FinishZone", "FinishZone", [0, 0, FINISH_Z]))
    children.append({"template": "templates/characters/Character.template.json", "name": "Character",
                     "position": [0, 0, 0], "rotation": [0, 180, 0],
                     "overrides": {"Player:PlayerCharacter": {"_ballJumpPoint": "@Lobby/BallJumpPoint"}}})
    children.append({"name": "BallJumpPoint", "position": [0, 0, 60]})
    return {"name": "Lobby", "children": children}


# Tracks ------------------------------------------------------------------------------------------------

def gate(text, x, z, half):
    """A gate from its label: "+10", "*2", "-5", "/2"; a trailing "~" makes it work while the ball stays."""
    stay = text.endswith("~")
    label = text.rstrip("~")
    if label[:1] not in GATE_SIGNS or not label[1:].isdigit():
        raise ValueError(f"a gate is +N, -N, *N or /N with an optional ~, not {text!r}")
    method, value = GATE_SIGNS[label[0]], int(label[1:])
    template = "GateHalf" if half else "Gate"
    side = "" if not half else ("L" if x < 0 else "R")
    return piece(template, f"Gate{method}{value}z{z}{side}", [x, 0.5, z], overrides={
        ":BallTriggerModificator": {"_workMethod": "Stay" if stay else "Enter", "_method": method,
                                    "_value": value},
        "Label/Text:TextLabel": {"text": label},
        "Pane:MeshRenderer": {"material": {"baseColor": GATE_COLOURS[method] + ("ff" if stay else "c0"),
                                           "lit": True}}})


def track(design):
    look, t = design["look"], design["track"]
    length = t["length"]
    rail = {":MeshRenderer": {"material": material(look["rail"])}}
    children = [
        mesh("Ground", "Box", look["ground"], [0, -0.6, length / 2], [60, 0.5, length + 40], outline=False),
        {"name": "Platform", "position": [0, 0.25, (length + 4) / 2], "scale": [3, 0.5, length + 10],
         "components": [{"$type": "BoxCollider", "size": [1, 1, 1]},
                        {"$type": "MeshRenderer", "mesh": "Box", "material": material(look["platform"])}]},
        piece("TrackWall", "WallL", [-1.65, 1.1, (length - 2) / 2], scale=[0.2, 1.2, length + 2], overrides=rail),
        piece("TrackWall", "WallR", [1.65, 1.1, (length - 2) / 2], scale=[0.2, 1.2, length + 2], overrides=rail),
    ]
    for row in t["rows"]:
        z = row["z"]
        if "gate" in row:
            children.append(gate(row["gate"], 0, z, half=False))
        if "left" in row:
            children.append(gate(row["left"], -0.75, z, half=True))
        if "right" in row:
            children.append(gate(row["right"], 0.75, z, half=True))
        if "coins" in row:
            x, count = row["coins"]
            for k in range(count):
                children.append(piece("Coin", f"Coin{z + 2 * k}x{x}", [x, 1.0, z + 2 * k]))
        if "pad" in row:
            children.append(piece("JumpPad", f"JumpPad{z}", [0, 0, z],
                                  overrides={":JumpTrigger": {"_force": row["pad"]}}))
        if "block" in row:
            side = row["block"]
            children.append(piece("TrackWall", f"Block{side}z{z}", [-1.1 if side == "L" else 1.1, 1.0, z],
                                  scale=[1.1, 1.0, row.get("blockLength", 4)], overrides=rail))
    # Decorations either side of the run.
    for n, z in enumerate(range(2, length, 8)):
        for side in (-1, 1):
            children.append(tree(f"Tree{'R' if side > 0 else 'L'}{n + 1}", [side * (4.5 + (n % 3)), z + (side > 0) * 4],
                                 look["trees"][(n + (side > 0)) % len(look["trees"])], size=0.9))
    children.append(piece("FinishLine", "Finish", [0, 0.5, length]))
    children.append({"name": "BossSpawner", "position": [0, 0.5, length + 6], "components": [
        {"$type": "BossSpawner", "_bossTemplate": [f"templates/bosses/Boss{b}.template.json"
                                                   for b in ("Brute", "Lanky", "Chunky")]}]})
    ranges_z = length + 12
    children.append({"name": "Field", "position": [0, -0.5, ranges_z + 78], "scale": [34, 1, 176],
                     "components": [{"$type": "BoxCollider", "size": [1, 1, 1]},
                                    {"$type": "MeshRenderer", "mesh": "Box",
                                     "material": material(look["field"], outline=False)}]})
    targets = []
    for n, (at, x, reward) in enumerate(t.get("targets", []), 1):
        targets.append(piece("Target", f"Target{n}", [x, 0, at], overrides={
            ":BossTarget": {"_reward": reward}, "Label/Text:TextLabel": {"text": f"+{reward}"}}))
    children.append({"template": "templates/pieces/Ranges.template.json", "name": "Ranges",
                     "position": [0, 0, ranges_z], "children": targets})
    if "island" in t:
        island = {"template": "templates/island/FlyingIsland.template.json",
                  "position": [0, 3, ranges_z + t["island"]["at"]]}
        if t["island"].get("lootBox"):
            island["overrides"] = {":FlyingIsland": {"_lootBoxOnLanding": True}}
        children.append(island)
    speed_min, speed_max = t["speed"]
    children.append({"template": "templates/Ball.template.json", "active": False, "position": [0, 1, -3],
                     "overrides": {":Ball1": {"_speedMin": speed_min, "_speedMax": speed_max,
                                              "_bossHitForce": t["hitForce"]}}})
    children.append({"name": "BallCam", "components": [{"$type": "VirtualCamera", "priority": 1,
                                                        "followOffset": [0, 3.2, -6.5], "damping": 0.2,
                                                        "fieldOfView": 55}]})
    children.append({"name": "BossCam", "components": [{"$type": "VirtualCamera", "priority": 1,
                                                        "followOffset": [9, 10, -16], "damping": 0.35,
                                                        "fieldOfView": 55}]})
    return {"name": "Track", "components": [
        {"$type": "SharedObject"},
        {"$type": "SceneLinkRegistrator", "_typeLinks": ["@Track/Ball:Ball1", "@Track/Ranges:FinishRanges"],
         "_namedLinks": [{"name": "ball-vcam", "link": "@Track/BallCam:VirtualCamera"},
                         {"name": "boss-vcam", "link": "@Track/BossCam:VirtualCamera"}]}],
        "children": children}


def main(arguments):
    check = "--check" in arguments
    stale = []
    for n in range(1, 11):
        source = os.path.join(DESIGNS, f"level{n}.json")
        try:
            with open(source) as f:
                design = json.load(f)
            made = (("lobbies", f"Lobby{n}", lobby(design)), ("tracks", f"Track{n}", track(design)))
        except (OSError, ValueError, KeyError, TypeError, IndexError) as e:
            what = f"missing {e}" if isinstance(e, KeyError) else e
            print(f"{os.path.relpath(source, ROOT)}: {what}", file=sys.stderr)
            return 2
        for folder, name, made in made:
            path = os.path.join(ROOT, "content", "templates", folder, f"{name}.template.json")
            text = format_text(json.dumps(made))
            old = open(path).read() if os.path.exists(path) else None
            if old == text:
                continue
            stale.append(os.path.relpath(path, ROOT))
            if not check:
                with open(path, "w") as f:
                    f.write(text)
    for path in stale:
        print(f"{path}: {'differs from its design' if check else 'written'}")
    return 1 if check and stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
