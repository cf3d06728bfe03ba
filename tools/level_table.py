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
    out = []
    for path in sorted(glob.glob(os.path.join(folder, f"skill{skill}-seed*.json"))):
        report = json.load(open(path))
        out.append({l["number"]: l for l in report["levels"] if l["number"] <= 10})
    return out


def main():
    folder = sys.argv[1]
    strong, weak = runs(folder, "1"), runs(folder, "0.3")
    print("# Levels measured by the autopilot\n")
    print("Made by `tools/measure_levels.sh` (the autopilot on a fresh game, levels 1 to 10, seeds 1 to "
          f"{len(strong)}); do not edit by hand. Targets: won at skill 1 with a reward of at least "
          f"{REWARD_MIN}, {SECONDS_MIN}-{SECONDS_MAX} s from START to the win screen at skill 1, won at skill "
          "0.3 with a lower mean reward.\n")
    print("| level | scene | won (1) | reward (1, seed 1) | seconds (1, seed 1) | mean reward (1) | won (0.3) "
          "| mean reward (0.3) | targets missed |")
    print("|---|---|---|---|---|---|---|---|---|")
    for number in range(1, 11):
        s = [r[number] for r in strong if number in r]
        w = [r[number] for r in weak if number in r]
        if not s:
            print(f"| {number} | | not reached | | | | | | no |")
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
        print(f"| {number} | {first['scene']} | {won_s}/{len(s)} | {first['reward']} | {first['seconds']:.1f} "
              f"| {mean_s:.0f} | {won_w}/{len(w)} | {mean_w:.0f} | {', '.join(missed) or 'none'} |")


main()
