#!/usr/bin/env python3
"""Writes the per-level table of docs/levels.md from autoplay reports named skill<S>-seed<N>.json in a
folder (tools/measure_levels.sh makes them): the first ten levels of a fresh game at skill 1 and 0.3."""
import glob
import json
import os
import statistics
import sys

REWARD_MIN, SECONDS_MIN, SECONDS_MAX = 200, 30, 60


def runs(folder, skill):
    """Per report, level number -> its results, with the boss it met and whether the boss reached an island
    (from the timeline: a level's events run from its "phase Lobby" to the next one)."""
    out = []
    for path in sorted(glob.glob(os.path.join(folder, f"skill{skill}-seed*.json"))):
        report = json.load(open(path))
        levels = [dict(l, boss=None, island=False) for l in report["levels"]]
        index = -1
        for event in report["timeline"]:
            if event["event"] == "phase" and event.get("name") == "Lobby":
                index += 1
            if not 0 <= index < len(levels):
                continue
            if event["event"] == "boss-spawn":
                levels[index]["boss"] = os.path.basename(event["template"]).split(".")[0]
            elif event["event"] == "island-land":
                levels[index]["island"] = True
        out.append({l["number"]: l for l in levels if l["number"] <= 10})
    return out


def designs():
    """The difficulty of each level as designed (tools/levels/levelN.json): what blocks the lobby's way, how
    many rows of the track offer a choice, how fast the ball rolls and how hard the best hit throws the boss."""
    here = os.path.dirname(os.path.abspath(__file__))
    print("\n## The designs\n")
    print("From `tools/levels/levelN.json`. Bags, carts and towers block the way (most of them stand in a door) "
          "until the character has grown enough (bag: level 2, cart: 3, tower: 4).\n")
    print("| level | balls | bags, carts, towers | props | gate rows | with a choice | track blocks "
          "| ball speed | best hit | island |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for number in range(1, 11):
        design = json.load(open(os.path.join(here, "levels", f"level{number}.json")))
        cells = "".join(design["lobby"])
        track = design["track"]
        gates = [r for r in track["rows"] if "gate" in r or "left" in r or "right" in r]
        choices = [r for r in gates if "left" in r and "right" in r]
        island = track.get("island")
        island = "" if not island else f"{island['at']}" + (" (loot box)" if island.get("lootBox") else "")
        print(f"| {number} | {cells.count('o')} | {cells.count('b')}, {cells.count('c')}, {cells.count('t')} "
              f"| {sum(cells.count(c) for c in 'BPRKk')} | {len(gates)} | {len(choices)} "
              f"| {sum('block' in r for r in track['rows'])} | {track['speed'][0]}-{track['speed'][1]} "
              f"| x{max(track['hitForce'])} | {island} |")


def main():
    folder = sys.argv[1]
    strong, weak = runs(folder, "1"), runs(folder, "0.3")
    print("# Levels measured by the autopilot\n")
    print("Made by `tools/measure_levels.sh` (the autopilot on a fresh game, levels 1 to 10, seeds 1 to "
          f"{len(strong)}); do not edit by hand. Targets: won at skill 1 with a reward of at least "
          f"{REWARD_MIN}, {SECONDS_MIN}-{SECONDS_MAX} s from START to the win screen at skill 1, won at skill "
          "0.3 with a lower mean reward. The reward is the win screen's: 100 times the number of the range the "
          "boss rests on; where he lands on an island its chests pay on top. \"island\" counts the runs in which "
          "he reached it.\n")
    print("| level | scene | boss (seed 1) | won (1) | reward (1, seed 1) | seconds (1, seed 1) | mean reward (1) "
          "| island (1) | won (0.3) | mean reward (0.3) | island (0.3) | targets missed |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    for number in range(1, 11):
        s = [r[number] for r in strong if number in r]
        w = [r[number] for r in weak if number in r]
        if not s:
            print(f"| {number} | | | not reached | | | | | | | | no |")
            continue
        first = s[0]
        won_s = sum(l["result"] == "Complete" for l in s)
        won_w = sum(l["result"] == "Complete" for l in w)
        mean_s = statistics.mean(l["reward"] for l in s)
        mean_w = statistics.mean(l["reward"] for l in w) if w else 0
        missed = []
        if won_s < len(s) or any(l["reward"] < REWARD_MIN for l in s):
            missed.append("win with 200")
        if not all(SECONDS_MIN <= l["seconds"] <= SECONDS_MAX for l in s):
            missed.append(f"{SECONDS_MIN}-{SECONDS_MAX} s")
        if not w or won_w < len(w):
            missed.append("won at 0.3")
        if w and mean_w >= mean_s:
            missed.append("lower reward at 0.3")
        islands = [f"{n}/{len(runs)}" if n else "" for runs in (s, w)
                   for n in [sum(l["island"] for l in runs)]]
        print(f"| {number} | {first['scene']} | {first['boss'] or ''} | {won_s}/{len(s)} | {first['reward']} "
              f"| {first['seconds']:.1f} | {mean_s:.0f} | {islands[0] or ''} | {won_w}/{len(w)} | {mean_w:.0f} "
              f"| {islands[1] or ''} | {', '.join(missed) or 'none'} |")


main()
designs()
