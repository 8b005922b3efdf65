#!/usr/bin/env bash
# Builds the dependencies of the Windows build with the MinGW-w64 cross compiler, from
# Debian's own source packages: libpng, libjpeg (libjpeg-turbo), GoogleTest and the sound
# library's decoders (libogg, libvorbis and dumb), ODE for the player's physics and, for x86-64,
# SpiderMonkey 78 (mozjs78) for the player's scripts with the sine, cosine, tangent and power of
# musl's maths library for its Math. zlib comes ready-made from Debian's libz-mingw-w64-dev.
#
#   scripts/windows/build-deps.sh x86_64|i686 [tests] [bench] [scripts]
#
# The programs need libpng, libjpeg, libogg, libvorbis, dumb and ODE; "tests" adds GoogleTest,
# "bench" Google Benchmark and "scripts" (x86-64 only) SpiderMonkey and musl's functions.
# Everything is kept outside the build tree, under TARN_WINDOWS_CACHE (default
# ~/.cache/tarn-windows): the unpacked sources, and the static libraries and headers in
# deps/<triple>, the prefix that the toolchain's TARN_WINDOWS_DEPS names. A package is built
# again only when its stamp is missing or the toolchain files (for SpiderMonkey and musl's
# functions also their build steps, for SpiderMonkey its mends) changed; delete the cache to take
# newer Debian sources.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
arch=${1:-x86_64}
case "$arch" in
    x86_64 | i686) ;;
    *)
        echo "usage: $0 x86_64|i686 [tests] [bench] [scripts]" >&2
        exit 2
        ;;
esac
# In dependency order: libvorbis needs libogg. SpiderMonkey needs Rust's standard library for
# the target, which Debian ships for x86-64 alone.
packages=(libjpeg-turbo libpng1.6 libogg libvorbis libdumb ode)
for extra in "${@:2}"; do
    case "$extra" in
        tests) packages+=(googletest) ;;
        bench) packages+=(benchmark) ;;
        scripts)
            if [ "$arch" != x86_64 ]; then
                echo "build-deps: SpiderMonkey is built for x86_64 only" >&2
                exit 2
            fi
            packages+=(musl mozjs78)
            ;;
        *)
            echo "usage: $0 x86_64|i686 [tests] [bench] [scripts]" >&2
            exit 2
            ;;
    esac
done

triple=$arch-w64-mingw32
cache=${TARN_WINDOWS_CACHE:-$HOME/.cache/tarn-windows}
prefix=$cache/deps/$triple
sources=$cache/sources
toolchain=$root/cmake/toolchains/mingw-w64-$arch.cmake
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# pkg-config sees the packages built here, never the machine's own.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig

# Nothing of the builds may land in the working folder.
mkdir -p "$cache"
cd "$cache"

# Source package -> CMake options of its static cross build.
declare -A options=(
    [libjpeg-turbo]="-DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF"
    [libpng1.6]="-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DCMAKE_INSTALL_LIBDIR=lib"
    [googletest]="-DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -DCMAKE_INSTALL_LIBDIR=lib"
    [benchmark]="-DGIT_VERSION=0.0.0 -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON -DCMAKE_INSTALL_LIBDIR=lib"
    [libogg]="-DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF -DCMAKE_INSTALL_LIBDIR=lib"
    [libvorbis]="-DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_LIBDIR=lib -DTARN_WINDOWS_DEPS=$prefix"
    # Double precision as Debian's own build; its threading sources include <Windows.h>, a name
    # the cross headers spell in lower case, and the player steps its worlds on one thread.
    [ode]="-DBUILD_SHARED_LIBS=OFF -DODE_WITH_DEMOS=OFF -DODE_WITH_TESTS=OFF -DODE_DOUBLE_PRECISION=ON -DODE_NO_BUILTIN_THREADING_IMPL=ON -DODE_NO_THREADING_INTF=ON -DCMAKE_INSTALL_LIBDIR=lib"
)

toolchain_hash=$(cat "$root"/cmake/toolchains/*.cmake | sha256sum | cut -c1-16)

stamp_of() {
    echo "$prefix/.built-$1"
}

# What a package's build depends on: the toolchain files, for SpiderMonkey also its source
# version, mends and build steps (the text of build_mozjs, with its configure options), and for
# musl its build steps.
stamp_value() {
    if [ "$1" = mozjs78 ]; then
        echo "$toolchain_hash $(basename "$sources"/mozjs78/*.dsc .dsc)" \
             "$(cat "$root"/scripts/windows/patches/mozjs78/* | sha256sum | cut -c1-16)" \
             "$(declare -f build_mozjs | sha256sum | cut -c1-16)"
    elif [ "$1" = musl ]; then
        echo "$toolchain_hash $(declare -f build_musl_math | sha256sum | cut -c1-16)"
    else
        echo "$toolchain_hash"
    fi
}

is_built() {
    [ -f "$(stamp_of "$1")" ] && [ "$(cat "$(stamp_of "$1")")" = "$(stamp_value "$1")" ]
}

# apt with its own source list, state and cache under the cache folder: the system's apt
# configuration stays as it is.
private_apt() {
    apt-get -o Dir::Etc::SourceList=/dev/null \
            -o Dir::Etc::SourceParts="$sources/apt/sources.list.d" \
            -o Dir::State::Lists="$sources/apt/lists" \
            -o Dir::Cache="$sources/apt/cache" \
            -o APT::Sandbox::User=root \
            "$@"
}

# Writes deb-src entries for every enabled "deb" entry of the machine's apt sources, in both
# the one-line and the deb822 form.
derive_source_entries() {
    local out=$sources/apt/sources.list.d
    mkdir -p "$out" "$sources/apt/lists/partial" "$sources/apt/cache/archives/partial"
    rm -f "$out"/*

    local list
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" >>"$out/derived.list"
    done
    for list in /etc/apt/sources.list.d/*.sources; do
        [ -f "$list" ] || continue
        awk '
            function flush() {
                if (stanza != "" && isdeb && !disabled) print stanza "\n"
                stanza = ""; isdeb = 0; disabled = 0
            }
            /^[[:space:]]*$/ { flush(); next }
            /^Types:/ { isdeb = ($0 ~ /[[:space:]]deb([[:space:]]|$)/); $0 = "Types: deb-src" }
            /^Enabled:[[:space:]]*no/ { disabled = 1 }
            { stanza = stanza $0 "\n" }
            END { flush() }
        ' "$list" >>"$out/derived-$(basename "$list")"
    done
}

# Unpacks the newest source of package into $sources/<package>; when that version's source
# is missing from the archive, the version of the release's main suite is taken. When the
# archive has lost a package's Debian part but apt fetched its upstream tarball, that
# tarball is unpacked as it is.
fetch_source() {
    local package=$1 suite
    rm -rf "${sources:?}/$package"
    mkdir -p "$sources/$package"
    (
        cd "$sources/$package"
        if [ "$package" = mozjs78 ]; then
            # Unpacked afresh for each build.
            private_apt source --download-only "$package"
        elif ! private_apt source "$package"; then
            suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
            if ! private_apt source "$package/$suite"; then
                compgen -G "*.orig.tar.*" >/dev/null || exit 1
                tar -xf ./*.orig.tar.*
            fi
        fi
    )
}

source_folder() {
    find "$sources/$1" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

is_fetched() {
    compgen -G "$sources/$1/*.dsc" >/dev/null || [ -n "$(source_folder "$1" 2>/dev/null)" ]
}

mark_built() {
    stamp_value "$1" >"$(stamp_of "$1")"
}

# dumb 0.9.3 has no CMake build: its core, helper and module-reader sources (not the
# Allegro binding) are compiled straight into a static library.
build_dumb() {
    local source build file
    source=$(source_folder libdumb)
    build=$sources/build-$triple/libdumb
    rm -rf "$build"
    mkdir -p "$build" "$prefix/lib" "$prefix/include"
    for file in "$source"/src/core/*.c "$source"/src/helpers/*.c "$source"/src/it/*.c; do
        echo "$file"
    done | xargs -P "$jobs" -I{} sh -c \
        '$0 -O2 -I"$1/include" -c "$2" -o "$3/$(basename "$2" .c).o"' \
        "$triple-gcc-posix" "$source" {} "$build"
    rm -f "$prefix/lib/libdumb.a"
    "$triple-ar" rcs "$prefix/lib/libdumb.a" "$build"/*.o
    cp "$source/include/dumb.h" "$prefix/include/"
    rm -rf "$build"
    mark_built libdumb
}

# SpiderMonkey's Math takes its sine, cosine, tangent and power from the C library, where
# MinGW-w64's sine and cosine use the processor's x87 instructions, which reduce large arguments
# wrongly (sin(1e22), sin(Math.PI)), and its power rounds otherwise than glibc's. musl's (fdlibm's
# algorithms, with exact argument reduction, and the power of glibc) are compiled with the flags
# of musl's own build into one object, of which only sin, cos, tan and pow stay global, in
# libmusl_math.a. MinGW-w64 lacks the endian.h and features.h that musl's internal headers
# include, and PE objects have no hidden visibility, with which those headers mark musl's own
# names.
build_musl_math() {
    local source build file
    source=$(source_folder musl)
    build=$sources/build-$triple/musl
    rm -rf "$build"
    mkdir -p "$build" "$prefix/lib"
    printf '#define __LITTLE_ENDIAN 1234\n#define __BIG_ENDIAN 4321\n#define __BYTE_ORDER __LITTLE_ENDIAN\n' \
        >"$build/endian.h"
    : >"$build/features.h"
    for file in sin cos tan __sin __cos __tan __rem_pio2 __rem_pio2_large pow pow_data exp_data __math_oflow \
                __math_uflow __math_xflow __math_divzero __math_invalid; do
        "$triple-gcc-posix" -std=c99 -ffreestanding -fexcess-precision=standard -frounding-math -O2 -Dhidden= \
            -I"$source/src/internal" -I"$source/arch/generic" -I"$build" \
            -c "$source/src/math/$file.c" -o "$build/$file.o"
    done
    "$triple-ld" -r -o "$build/musl_math.o" "$build"/*.o
    "$triple-objcopy" --keep-global-symbol=sin --keep-global-symbol=cos --keep-global-symbol=tan \
                      --keep-global-symbol=pow "$build/musl_math.o"
    rm -f "$prefix/lib/libmusl_math.a"
    "$triple-ar" rcs "$prefix/lib/libmusl_math.a" "$build/musl_math.o"
    rm -rf "$build"
    mark_built musl
}

# SpiderMonkey 78 from Debian's mozjs78, mended by the files of scripts/windows/patches/mozjs78
# (each says why) and built as static libraries by clang for MinGW-w64, as its build asks: the
# JavaScript library with the Intl API on the ICU of its source (its code and data are in the
# library) and its Rust part, and the headers in include/mozjs-78. Only what the player
# links is built, and the shared library that the static one comes with (without it the source
# does not compile): no shell, no tests, no debug information. clang finds
# MinGW-w64's C++ runtime through a sysroot of two links, as Debian names GCC's folder
# "12-posix". The source is unpacked afresh from the fetched package for every build.
build_mozjs() {
    local build=$sources/build-$triple/mozjs78 gcc gcc_version
    rm -rf "$build"
    mkdir -p "$build/sysroot/lib/gcc/$triple" "$build/obj"
    # clang looks for GCC's folder under its numeric version.
    gcc=$triple-gcc-posix
    gcc_version=$(echo __GNUC__.__GNUC_MINOR__.__GNUC_PATCHLEVEL__ | "$gcc" -E -P - | tr -d ' ')
    ln -s "$(dirname "$("$gcc" -print-libgcc-file-name)")" "$build/sysroot/lib/gcc/$triple/$gcc_version"
    ln -s "/usr/$triple" "$build/sysroot/$triple"
    dpkg-source --no-check -x "$sources"/mozjs78/*.dsc "$build/source" >/dev/null
    local patch
    for patch in "$root"/scripts/windows/patches/mozjs78/*; do
        case "$patch" in
            *.patch) patch -d "$build/source" -p1 -s <"$patch" ;;
            *.sh) (cd "$build/source" && bash "$patch") ;;
        esac
    done
    # The package ships old-configure empty; Debian's own build makes it so too.
    (cd "$build/source/js/src" && autoconf2.13 old-configure.in >old-configure)
    (
        cd "$build/obj"
        # Debian's rustc and cargo, which have Rust's standard library for windows-gnu.
        export PATH=/usr/bin:$PATH RUSTC=/usr/bin/rustc CARGO=/usr/bin/cargo
        # Thread-local variables are emulated, as GCC keeps those of MinGW-w64's C++ runtime, which
        # ICU's once-flags read. The explicit instantiations of std::atomic in ICU's headers call
        # libatomic.
        export CC="clang --target=$triple --sysroot=$build/sysroot -femulated-tls"
        export CXX="clang++ --target=$triple --sysroot=$build/sysroot -femulated-tls"
        export HOST_CC=clang HOST_CXX=clang++ RUST_TARGET=$arch-pc-windows-gnu
        export LDFLAGS="-fuse-ld=lld -pthread -lbcrypt -latomic -static" WINAPI_NO_BUNDLED_LIBRARIES=1
        sh ../source/js/src/configure --host=x86_64-pc-linux-gnu --target="$triple" --prefix="$prefix" \
           --disable-js-shell --disable-tests --disable-jemalloc --enable-optimize --disable-debug \
           --disable-debug-symbols --without-system-zlib --with-intl-api
        make -j "$jobs"
        rm -rf "$prefix/include/mozjs-78"
        mkdir -p "$prefix/include/mozjs-78" "$prefix/lib"
        cp -rL dist/include/. "$prefix/include/mozjs-78/"
        cp js/src/build/libjs_static.a "$prefix/lib/libjs_static.a"
        # The library's own copy of zlib prefixes its names with MOZ_Z_, but for these, which
        # the programs' zlib from MinGW-w64 defines too.
        local name renames=()
        for name in adler32_z crc32_z deflateGetDictionary gzfread gzfwrite gzgetc inflateCodesUsed \
                    inflateValidate; do
            renames+=(--redefine-sym "$name=MOZ_Z_$name")
        done
        "$triple-objcopy" "${renames[@]}" "$prefix/lib/libjs_static.a"
        cp "$arch-pc-windows-gnu/release/libjsrust.a" "$prefix/lib/libjsrust.a"
    )
    rm -rf "$build"
    mark_built mozjs78
}

build_package() {
    local package=$1 source build
    if [ "$package" = libdumb ]; then
        build_dumb
        return
    fi
    if [ "$package" = mozjs78 ]; then
        build_mozjs
        return
    fi
    if [ "$package" = musl ]; then
        build_musl_math
        return
    fi
    source=$(source_folder "$package")
    build=$sources/build-$triple/$package
    rm -rf "$build"
    # shellcheck disable=SC2086
    cmake -S "$source" -B "$build" -G Ninja -Wno-dev \
          -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_INSTALL_PREFIX="$prefix" \
          ${options[$package]}
    cmake --build "$build" -j "$jobs"
    cmake --install "$build"
    rm -rf "$build"
    if [ "$package" = ode ]; then
        # Its pkg-config file names the library without the precision suffix of its file.
        sed -i 's/-lode$/-lode_doubles/' "$prefix/lib/pkgconfig/ode.pc"
    fi
    mark_built "$package"
}

needed=()
for package in "${packages[@]}"; do
    is_built "$package" || needed+=("$package")
done
if [ ${#needed[@]} -eq 0 ]; then
    echo "build-deps ($triple): all dependencies present in $prefix"
    exit 0
fi

mkdir -p "$prefix"
indexes_loaded=false
for package in "${needed[@]}"; do
    if ! is_fetched "$package"; then
        if ! $indexes_loaded; then
            derive_source_entries
            private_apt update -qq
            indexes_loaded=true
        fi
        fetch_source "$package"
    fi
    build_package "$package"
done
