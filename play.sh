#!/usr/bin/env bash
# Installs what is missing, builds the optimised program and runs it with the options given. With no display
# and no options (or only --headless), the built-in player plays the first three levels instead: a table of
# their results on the console, and screenshots of the first level in a folder it names.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target kestrum
kestrum=build/release/app/kestrum

no_display() { [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; }
if ! { [[ $# -eq 0 ]] && no_display; } && ! [[ $# -eq 1 && "$1" == "--headless" ]]; then
    exec "$kestrum" --content content "$@"
fi

out="play-$(date +%Y%m%d-%H%M%S)"
mkdir -p "$out"
# The same seed and a fresh save each time, so every run below plays the very same game.
run() { rm -f "$out/save.db"; "$kestrum" --headless --content content --save "$out/save.db" \
    --analytics "$out/events.jsonl" --seed 1 --autoplay "$@" >>"$out/log.txt" 2>&1; }
run --levels 3 --report "$out/report.json"
python3 tools/play_summary.py "$out/report.json" --frames >"$out/frames.txt"
python3 tools/play_summary.py "$out/report.json"
while read -r name frame; do
    run --frames "$frame" --screenshot "$out/$name.png" --screenshot-frame "$frame"
done <"$out/frames.txt"
rm -f "$out/save.db" "$out/frames.txt"
echo "Screenshots of the first level and the report: $out/"
