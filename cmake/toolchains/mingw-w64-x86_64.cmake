# Windows x86-64 with MinGW-w64: the target that runs under wine64 here.
set(TARN_MINGW_TRIPLE x86_64-w64-mingw32)
set(TARN_MINGW_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
