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

    return [("lobby", first("phase", name="Run") + 240), ("run", first("ball-state", state="Move") + 90),
            ("boss-fall", first("boss-fall") + 40), ("win", first("phase", name="Win") + 30)]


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
