// The functions whose calls, in the libraries that the Windows build caps (the script library),
// lead through the slots of the slot set "capped" (librarySlotSetWin32.cpp): the build renames
// each name's references in a copy of such a library (cmake/TarnBuild.cmake,
// tarn_cap_library_allocations), both the call of the function and the read of its import
// pointer. Included where TARN_LIBRARY_SLOT says what a name makes.
TARN_LIBRARY_SLOT(malloc)
TARN_LIBRARY_SLOT(calloc)
TARN_LIBRARY_SLOT(realloc)
TARN_LIBRARY_SLOT(free)
TARN_LIBRARY_SLOT(strdup)
TARN_LIBRARY_SLOT(_msize)
TARN_LIBRARY_SLOT(_aligned_malloc)
TARN_LIBRARY_SLOT(_aligned_free)
TARN_LIBRARY_SLOT(HeapAlloc)
TARN_LIBRARY_SLOT(HeapReAlloc)
TARN_LIBRARY_SLOT(HeapFree)
TARN_LIBRARY_SLOT(_Znwy)
TARN_LIBRARY_SLOT(_Znay)
TARN_LIBRARY_SLOT(_ZnwySt11align_val_t)
TARN_LIBRARY_SLOT(_ZnaySt11align_val_t)
TARN_LIBRARY_SLOT(_ZnwyRKSt9nothrow_t)
TARN_LIBRARY_SLOT(_ZnayRKSt9nothrow_t)
TARN_LIBRARY_SLOT(_ZnwySt11align_val_tRKSt9nothrow_t)
TARN_LIBRARY_SLOT(_ZnaySt11align_val_tRKSt9nothrow_t)
TARN_LIBRARY_SLOT(_ZdlPv)
TARN_LIBRARY_SLOT(_ZdaPv)
TARN_LIBRARY_SLOT(_ZdlPvy)
TARN_LIBRARY_SLOT(_ZdaPvy)
TARN_LIBRARY_SLOT(_ZdlPvSt11align_val_t)
TARN_LIBRARY_SLOT(_ZdaPvSt11align_val_t)
TARN_LIBRARY_SLOT(_ZdlPvySt11align_val_t)
TARN_LIBRARY_SLOT(_ZdaPvySt11align_val_t)
// Not an allocation function: what the library is told of the processors (libraryProcessors.h).
TARN_LIBRARY_SLOT(GetSystemInfo)
