#!/usr/bin/env bash
# The Windows stage of CI: cross-builds the Windows test programs with MinGW-w64 and runs
# them under wine64 on an X server without screen.
#
#   scripts/windows/test.sh [x86_64|i686] [deps]
#
# With "deps" it only installs the packages and builds the dependencies of the stage (CI builds
# them beside the Linux tests, whose builds take the cores that their serial steps leave).
# Both build optimised and stripped (Release), as the programs are shipped, and compile in
# batches of files (the test programs' own files unoptimised), but for the files that only the
# Windows builds compile, which compile on their own: the Linux Release build compiles every other
# file alone. Both fail on a compiler warning in the project's own files. x86_64 (the default) builds the shipped programs and the
# tests and runs the core, io, device, Direct3D 9 (also without the shader extension library),
# Direct3D 8 texture, game and sound tests, the player's tests (document, nodes, actions,
# behaviours, physics, shell, its script engine and natives), the published-run tests, which
# play still documents published into runvale.exe on every driver type and compare their
# pictures with the Linux player's, run a document's script and the demo's and show a frame
# handler's stops, and the check that a test passes only when its program
# ended well (wine-run.sh). i686 compiles and links the shipped programs and every library but
# runs nothing: this kernel cannot run 32-bit programs. The dependencies, the compiler cache
# and the wine prefix are kept under TARN_WINDOWS_CACHE (default ~/.cache/tarn-windows), so
# repeated runs build only what changed.
set -euo pipefail
cd "$(dirname "$0")/../.."

arch=${1:-x86_64}
only_deps=false
case "${2:-}" in
    "") ;;
    deps) only_deps=true ;;
    *)
        echo "usage: $0 [x86_64|i686] [deps]" >&2
        exit 2
        ;;
esac
cache=${TARN_WINDOWS_CACHE:-$HOME/.cache/tarn-windows}
build=build/windows-$arch
targets=(tarn_core_tests tarn_io_tests tarn_device_tests tarn_video_d3d9_tests tarn_video_d3d9_no_d3dx_tests
         tarn_video_d3d8_tests tarn_player_device_tests game_tests wavrel_tests
         runvale runvale_publish runvale_demo runvale_document game tarn_player_document_tests
         tarn_player_nodes_tests tarn_player_actions_tests tarn_player_behaviours_tests tarn_physics_tests
         tarn_player_shell_tests tarn_player_memory_tests tarn_player_script_tests tarn_player_published_tests
         tarn_player_folder_tests
         wine_run_fixture)

# Only x86_64 builds tests; i686 builds the programs alone.
tests=OFF
test_deps=()
if [ "$arch" = x86_64 ]; then
    tests=ON
    test_deps=(tests scripts)
fi

bash scripts/install-deps.sh --windows
bash scripts/windows/build-deps.sh "$arch" "${test_deps[@]}"
if $only_deps; then
    echo "windows stage ($arch): dependencies built in ${SECONDS}s"
    exit 0
fi

export CCACHE_DIR=${CCACHE_DIR:-$cache/ccache}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
      -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
      -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/mingw-w64-$arch.cmake" \
      -DTARN_WINDOWS_DEPS="$cache/deps/$arch-w64-mingw32" -DTARN_BUILD_TESTS=$tests \
      -DCMAKE_UNITY_BUILD=ON -DTARN_BATCH_TESTS=ON -DTARN_UNOPTIMISED_TESTS=ON -DTARN_WERROR=ON
if [ "$arch" != x86_64 ]; then
    cmake --build "$build"
    echo "windows stage ($arch): built in ${SECONDS}s; 32-bit programs do not run here"
    exit 0
fi

# Rarely wine fails to start a program at all (it ends at once and prints nothing, seen once in
# some thousand starts): such a program runs once more (wine-run.sh). The stage names every
# such program at its end, however it ends.
export TARN_WINE_RETRY_LOG=$PWD/$build/wine-retried.txt
: > "$TARN_WINE_RETRY_LOG"
name_retried() {
    [ -s "$TARN_WINE_RETRY_LOG" ] || return 0
    echo "windows stage ($arch): programs that wine failed to start:"
    sed 's/^/    /' "$TARN_WINE_RETRY_LOG"
}
trap name_retried EXIT
cmake --build "$build" --target "${targets[@]}"

# DirectSound, Direct3D and the shader extension library are loaded at run time: no program
# may import them.
for check in tests/sound/wavrel_tests.exe:dsound.dll tests/engine/video/d3d9/tarn_video_d3d9_tests.exe:d3d9.dll \
             tests/engine/video/d3d9/tarn_video_d3d9_tests.exe:d3dx9_30.dll \
             tests/engine/video/d3d9/tarn_video_d3d9_tests.exe:d3d8.dll \
             tests/player/device/tarn_player_device_tests.exe:d3d9.dll \
             tests/player/device/tarn_player_device_tests.exe:d3d8.dll \
             player/shell/runvale.exe:d3d9.dll player/shell/runvale.exe:d3d8.dll \
             player/shell/runvale.exe:d3dx9_30.dll player/shell/runvale.exe:dsound.dll \
             tests/engine/video/d3d8/tarn_video_d3d8_tests.exe:d3d8.dll; do
    program=${check%:*}
    library=${check#*:}
    if "$arch-w64-mingw32-objdump" -p "$build/$program" | grep -qi "DLL Name: $library"; then
        echo "windows stage ($arch): $program imports $library" >&2
        exit 1
    fi
done

# One test folder after the other. From the device tests on, the tests run one at a time: their
# windows share one screen, the foreground window and the mouse. A test that ran and failed
# fails the stage.
xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp" bash -c '
    set -euo pipefail
    build=$1
    jobs=$2
    scripts/windows/wine-run.sh --start-session
    trap "scripts/windows/wine-run.sh --end-session" EXIT
    for folder in engine/core engine/io player/document player/actions player/behaviours player/physics \
                  player/memory player/script engine/device engine/video/d3d9 engine/video/d3d8 player/device \
                  player/nodes player/shell player/tools game sound scripts; do
        [ "$folder" = engine/device ] && jobs=1
        ctest --test-dir "$build/tests/$folder" --output-on-failure -j "$jobs"
    done
    scripts/windows/check-install.sh "$build"
' run-tests "$build" "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
python3 scripts/slowest-tests.py "$build" || true

echo "windows stage ($arch): ${SECONDS}s"
