# Shared part of the MinGW-w64 toolchain files: cross-builds the engine and its tests for
# Windows with Debian's MinGW-w64 compilers. The including file sets TARN_MINGW_TRIPLE.
#
# TARN_WINDOWS_DEPS names the folder into which scripts/windows/build-deps.sh installed the
# dependencies built from source (libpng, libjpeg, GoogleTest) for this target; zlib comes
# from Debian's libz-mingw-w64-dev under /usr/<triple>.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TARN_MINGW_PROCESSOR})

# The posix thread model gives the C++ runtime its threads and mutexes.
set(CMAKE_C_COMPILER ${TARN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TARN_MINGW_TRIPLE}-windres)

set(TARN_WINDOWS_DEPS "" CACHE PATH "Prefix of the dependencies built for this Windows target")
set(CMAKE_FIND_ROOT_PATH /usr/${TARN_MINGW_TRIPLE} ${TARN_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs link the C and C++ runtimes and every dependency statically, so they run
# without any DLL beside them.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Windows programs run here through wine (scripts/windows/wine-run.sh); ctest and the test
# discovery start them through it. Tests are listed when ctest runs, so building needs no
# wine.
get_filename_component(TARN_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TARN_SOURCE_ROOT}/scripts/windows/wine-run.sh)
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
