#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Safe to run again.
set -euo pipefail

packages=(
    # toolchain
    build-essential cmake ninja-build pkg-config clang
    libgtest-dev libgmock-dev
    # engine, player and sound library
    libsdl2-dev libgl-dev
    zlib1g-dev libpng-dev libjpeg-dev
    libfreetype-dev libfontconfig-dev
    libode-dev libmozjs-102-dev
    libdumb1-dev libvorbis-dev libogg-dev
    # benchmarks
    libbenchmark-dev
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all packages present"
    exit 0
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
