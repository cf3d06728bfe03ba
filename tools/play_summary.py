#!/usr/bin/env python3
"""Prints a run report's per-level results as a table, or (--frames) the frames worth a screenshot in the
first level: the lobby, the run, the boss's fall and the win screen."""
import json
import sys


def frames(report):
    timeline = report["timeline"]

    def first(event, **fields):
        for e in timeline:
            if e["event"] == event and all(e.get(k) == v for k, v in fields.items()):
                return e["frame"]
        raise SystemExit(f"the first level has no {event} {fields or ''}")

    # The win screen is up from the new-item screen's close to the next level's load, 1.4 s after its
    # next button: a second before that load shows it with the coins on their way.
    lobbies = [e["frame"] for e in timeline if e["event"] == "phase" and e.get("name") == "Lobby"]
    if len(lobbies) < 2:
        raise SystemExit("the first level did not go on to the next")
    return [("lobby", first("phase", name="Run") + 240), ("run", first("ball-state", state="Move") + 90),
            ("boss-fall", first("boss-fall") + 40), ("win", lobbies[1] - 60)]


def table(report):
    columns = ["number", "scene", "result", "seconds", "score", "evolution", "meter1", "strengthStart",
               "strengthEnd", "gates", "coins", "meter2", "force", "range", "reward", "moneyAfter"]
    rows = [[("%.1f" % l[c]) if c == "seconds" else str(l[c]) for c in columns]
            for l in report["levels"] if l["result"] != "Unfinished" or l["seconds"]]
    widths = [max(len(c), *(len(r[i]) for r in rows)) if rows else len(c) for i, c in enumerate(columns)]
    print("  ".join(c.rjust(w) for c, w in zip(columns, widths)))
    for r in rows:
        print("  ".join(v.rjust(w) for v, w in zip(r, widths)))
    if report.get("errors"):
        print(f"{len(report['errors'])} errors in the report")


def main():
    report = json.load(open(sys.argv[1]))
    if "--frames" in sys.argv:
        for name, frame in frames(report):
            print(name, frame)
    else:
        table(report)


main()
