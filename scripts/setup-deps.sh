#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for building and testing the project, and only that:
# a package already present is left alone. Runs as root (apt-get), as CI and developers do.
# With --fuzz it also installs clang and its libFuzzer runtime, which only the fuzzing build of
# fuzz/ needs.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build ccache pkg-config
          libgtest-dev libgmock-dev googletest libbenchmark-dev
          libcurl4-openssl-dev libpugixml-dev libcpp-httplib-dev libre2-dev
          icoutils elementary-xfce-icon-theme chromium)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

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

# The tests' T-SQL check (tools/tsql-check) is a .NET program on SQL Server's parser, published by
# the test build. Its pinned NuGet package is restored here. The .NET SDK is no Debian package:
# without it the plug-in and ostrel still build (scripts/run.sh), and configuring the tests stops
# and says why.
if command -v dotnet >/dev/null 2>&1; then
  DOTNET_NOLOGO=1 DOTNET_CLI_TELEMETRY_OPTOUT=1 \
    dotnet restore tools/tsql-check/TsqlCheck.csproj --artifacts-path build/tsql-check.obj -v quiet >&2
else
  echo "setup: no .NET SDK (dotnet): the tests, whose T-SQL check needs it, cannot be built here" >&2
fi
