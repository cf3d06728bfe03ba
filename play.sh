#!/usr/bin/env bash
# Installs what is missing, builds the optimised program and runs it with the options given.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target kestrum
exec build/release/app/kestrum --content content "$@"
