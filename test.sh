#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, checks the content, runs
# every test and a short smoke of the fuzz targets.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
bash tools/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan
# Every scene, template and data asset of the game must load; each failure is printed with its file and place.
build/asan/app/kestrum --check-content content
# A short run of each fuzz target first, so the test summary closes the output;
# tools/fuzz/smoke.sh with FUZZ_SECONDS=600 runs them longer.
bash tools/fuzz/smoke.sh
ctest --preset asan -j "$(nproc)" "$@"
