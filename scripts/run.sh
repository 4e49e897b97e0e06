#!/usr/bin/env bash
# The main job: builds the plug-in and the substitute host, then runs the ostrel program with the
# given arguments (none: its usage and the plug-in's identity).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh >&2
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRENOL_TESTS=OFF -DBRENOL_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)" >&2
exec build/release/bin/ostrel "$@"
