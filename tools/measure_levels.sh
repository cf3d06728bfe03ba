#!/usr/bin/env bash
# Lets the built-in player play the ten levels at skill 1 and 0.3 over ten seeds each, then writes the
# table of their results to docs/levels.md (tools/level_table.py). Needs the release build.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
kestrum=build/release/app/kestrum
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for skill in 1 0.3; do
    for seed in 1 2 3 4 5 6 7 8 9 10; do
        rm -f "$out/save.db"
        "$kestrum" --headless --content content --save "$out/save.db" --analytics "$out/events.jsonl" \
            --autoplay --autoplay-skill "$skill" --seed "$seed" --levels 10 \
            --report "$out/skill$skill-seed$seed.json" >/dev/null 2>&1
    done
done
python3 tools/level_table.py "$out" >docs/levels.md
echo "docs/levels.md written"
