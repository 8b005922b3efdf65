#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Safe to run again.
set -euo pipefail

packages=(
    # toolchain
    build-essential cmake ninja-build pkg-config clang ccache lld
    libgtest-dev libgmock-dev
    # engine, player and sound library
    libsdl2-dev libgl-dev
    # OpenGL at run time, also headless (EGL with the software rasterizer)
    libgl1-mesa-dri libegl1 libegl-mesa0
    zlib1g-dev libpng-dev libjpeg-dev
    libfreetype-dev libfontconfig-dev
    # the faces the tests draw text in (tests/data/fontconfig), and those one test draws in too
    fonts-dejavu-core fonts-urw-base35
    libode-dev libmozjs-78-dev
    libdumb1-dev libvorbis-dev libogg-dev
    # an X server without screen for the device's full-screen test
    xvfb
    # the COLLADA writer's tests check its files against the COLLADA schema
    opencollada-tools libxml2-utils
    # benchmarks and the peers they measure against
    libbenchmark-dev libopenal-dev libpugixml-dev libtinyxml2-dev libassimp-dev libembree-dev
    # the check that the project's libraries link in no circle
    python3
)

# With --windows: the Windows build and its test runs instead (scripts/windows/test.sh): the
# MinGW-w64 cross compilers, zlib built for them, the tools that fetch and unpack Debian
# source packages, what SpiderMonkey's cross build needs (clang and lld, Rust with its
# standard library for windows-gnu, autoconf 2.13, Python), and wine64 with an X server
# without screen, Mesa's OpenGL and ALSA for its sound output.
if [ "${1:-}" = "--windows" ]; then
    packages=(
        cmake ninja-build ccache dpkg-dev
        mingw-w64 libz-mingw-w64-dev
        clang lld rustc cargo libstd-rust-dev-windows autoconf2.13 python3 patch
        wine64 xvfb xauth libgl1-mesa-dri libglx-mesa0 libasound2
    )
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

# One question to dpkg for all packages; it names only those it knows.
declare -A installed=()
while read -r p status; do
    [ "$status" = installed ] && installed[$p]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
    [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all packages present"
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another apt-get may hold the package lock: wait for it (up to 10 minutes) instead of failing.
apt_get=("${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600)
"${apt_get[@]}" update
"${apt_get[@]}" install -y --no-install-recommends "${missing[@]}"
