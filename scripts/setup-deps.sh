#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for building and testing the project, and only that:
# a package already present is left alone. Runs as root (apt-get), as CI and developers do.
# With --fuzz it also installs clang and its libFuzzer runtime, which only the fuzzing build of
# fuzz/ needs.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build ccache pkg-config
          libgtest-dev libgmock-dev googletest libbenchmark-dev
          libcurl4-openssl-dev libpugixml-dev libcpp-httplib-dev libre2-dev)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The T-SQL grammar check runs on Node.js with pinned packages from its lock file.
if [ ! -d tools/tsql-check/node_modules/antlr4ts-sql ]; then
  echo "setup: installing the T-SQL grammar check's npm packages"
  (cd tools/tsql-check && npm ci --no-audit --no-fund --loglevel=error)
fi
