#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each from its seeds for FUZZ_SECONDS (5 by default: the
# smoke run test.sh does). A long run of every target: FUZZ_SECONDS=600 bash tools/fuzz/smoke.sh
# Only some targets: FUZZ_TARGETS="input_script command_line". Crashes are written to the working directory
# as crash-<hash>; rerun one with build/fuzz/tools/fuzz/fuzz_<target> crash-<hash>.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${FUZZ_BUILD_DIR:-$repo/build/fuzz}"
seconds="${FUZZ_SECONDS:-5}"
targets="${FUZZ_TARGETS:-content_loader record_reader input_script command_line}"

CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DKESTRUM_SANITIZE=ON -DKESTRUM_FUZZ=ON > /dev/null
# shellcheck disable=SC2086
ninja -C "$build" -j4 $(printf 'fuzz_%s ' $targets)

for target in $targets; do
  corpus="$(mktemp -d)"
  trap 'rm -rf "$corpus"' EXIT
  cp "$repo/tools/fuzz/seeds/$target/"* "$corpus/"
  extra=()
  # The command line's parser reports every refused option on stderr.
  [ "$target" = command_line ] && extra=(-close_fd_mask=2)
  echo "fuzzing $target for ${seconds}s"
  "$build/tools/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    "${extra[@]}" "$corpus"
  rm -rf "$corpus"
  trap - EXIT
done
