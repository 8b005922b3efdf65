# Windows 32-bit x86 with MinGW-w64, the system's own target.
set(TARN_MINGW_TRIPLE i686-w64-mingw32)
set(TARN_MINGW_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
