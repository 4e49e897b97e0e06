#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for building and testing the project, and only that:
# a package already present is left alone. Runs as root (apt-get), as CI and developers do.
#
# Three groups:
# - the Linux build and its tests (compilers, GoogleTest, libcurl, pugixml, cpp-httplib, RE2, the
#   host's icon theme, chromium for window pictures);
# - the Windows build (the i686 MinGW-w64 cross compiler, Wine with its 32-bit part from the i386
#   architecture and its own fonts, which draw the windows' caption buttons and stand in for the
#   system's Tahoma, Xvfb for windows without a screen with openbox as its window manager,
#   setxkbmap for its keyboard layouts and xdotool for keys pressed at the X server, wixl and
#   msitools for the Windows Installer package and its tests), and with --windows the sources of
#   the libraries that Debian builds for Linux only (pugixml, RE2, cpp-httplib), taken from Debian's
#   source packages into build/deps-src, where the Windows build compiles them with the cross
#   compiler (the main job, a Linux build, does without them);
# - with --fuzz, clang and its libFuzzer runtime, which only the fuzzing build of fuzz/ needs.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build ccache pkg-config
          libgtest-dev libgmock-dev googletest libbenchmark-dev
          libcurl4-openssl-dev libpugixml-dev libcpp-httplib-dev libre2-dev
          icoutils elementary-xfce-icon-theme chromium
          g++-mingw-w64-i686-posix wine wine32 fonts-wine xvfb xauth openbox x11-xkb-utils xdotool wixl msitools
          osslsigncode openssl  # signing the Windows release, and its test's throw-away certificate
          python3 python3-six unicode-data)
fuzz=0 windows=0
for option in "$@"; do
  case $option in
    --fuzz) fuzz=1 ;;
    --windows) windows=1 ;;
    *) echo "usage: scripts/setup-deps.sh [--fuzz] [--windows]" >&2; exit 2 ;;
  esac
done
if ((fuzz)); then
  packages+=(clang libclang-rt-14-dev)
fi

export DEBIAN_FRONTEND=noninteractive
# wine32 is a package of the i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "setup: adding the i386 architecture (for wine32)"
  dpkg --add-architecture i386
  apt-get update -qq
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Sources of the libraries the Windows build compiles itself, from Debian's source packages (the
# upstream tarball; the package's Debian patches only concern its Linux packaging). The source
# list is private to this step, so the machine's own apt configuration stays as it is.
deps=build/deps-src
want=()
((windows)) && want=(pugixml re2 cpp-httplib)
need=()
for p in "${want[@]}"; do [ -f "$deps/$p/.unpacked" ] || need+=("$p"); done
if ((${#need[@]})); then
  echo "setup: fetching the Debian sources of ${need[*]} for the Windows build"
  apt_dir=$(mktemp -d)
  trap 'rm -rf "$apt_dir"' EXIT
  mkdir -p "$apt_dir/lists/partial"
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  cat >"$apt_dir/sources.list" <<LIST
deb-src http://deb.debian.org/debian $suite main
LIST
  apt_opts=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o Dir::Etc::sourceparts=-
            -o "Dir::State::Lists=$apt_dir/lists" -o APT::Sandbox::User=root)
  apt-get update -qq "${apt_opts[@]}"
  mkdir -p "$deps"
  for p in "${need[@]}"; do
    rm -rf "${deps:?}/$p" "$apt_dir/get"
    mkdir -p "$apt_dir/get" "$deps/$p"
    (cd "$apt_dir/get" && apt-get source -qq --download-only "${apt_opts[@]}" "$p" >/dev/null)
    tar -xf "$apt_dir"/get/*.orig.tar.* -C "$deps/$p" --strip-components=1
    if [ "$p" = re2 ]; then
      # Debian's tarball leaves out RE2's generated tables; they are made as Debian makes them,
      # from the Unicode data of the unicode-data package.
      (cd "$deps/re2" &&
       sed -i 's|^_UNICODE_DIR = .*|_UNICODE_DIR = "/usr/share/unicode"|' re2/unicode.py &&
       perl re2/make_perl_groups.pl >re2/perl_groups.cc &&
       /usr/bin/python3 re2/make_unicode_casefold.py >re2/unicode_casefold.cc &&
       /usr/bin/python3 re2/make_unicode_groups.py >re2/unicode_groups.cc)
    fi
    touch "$deps/$p/.unpacked"
  done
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
