#!/usr/bin/env bash
# The main job: builds the plug-in and the substitute host, then runs the ostrel program with the
# given arguments. Without arguments: the unattended installation on the embedded empty database
# ("ostrel install"), registered in a registry inside the build, its script written to
# build/release/install.sql.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh >&2
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRENOL_TESTS=OFF -DBRENOL_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)" >&2
if [ "$#" -eq 0 ]; then
  export OSTREL_REGISTRY="${OSTREL_REGISTRY:-$PWD/build/release/registry}"
  set -- install --out build/release/install.sql
fi
exec build/release/bin/ostrel "$@"
