// The C allocation functions whose calls, in the sound decoding libraries that the Windows build
// links in, lead through slots of their own (the slot set "sound" of librarySlotSetWin32.cpp):
// all that those libraries allocate with. Included where TARN_LIBRARY_SLOT says what a name makes.
TARN_LIBRARY_SLOT(malloc)
TARN_LIBRARY_SLOT(calloc)
TARN_LIBRARY_SLOT(realloc)
TARN_LIBRARY_SLOT(free)
