#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a few seconds (FUZZ_SECONDS) from its seeds.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${FUZZ_BUILD_DIR:-$repo/build/fuzz}"
seconds="${FUZZ_SECONDS:-5}"

CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DKESTRUM_SANITIZE=ON -DKESTRUM_FUZZ=ON > /dev/null
ninja -C "$build" -j4 fuzz_content_loader fuzz_record_reader

for target in content_loader record_reader; do
  corpus="$(mktemp -d)"
  trap 'rm -rf "$corpus"' EXIT
  cp "$repo/tools/fuzz/seeds/$target/"* "$corpus/"
  echo "fuzzing $target for ${seconds}s"
  "$build/tools/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$corpus"
  rm -rf "$corpus"
  trap - EXIT
done
