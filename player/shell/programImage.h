// How far a program's image reaches into its file by its own headers, so that a program cut
// short is told from a whole one: a Linux program (ELF, 32 or 64-bit, little-endian) by its
// header tables and the file bytes of its segments and sections, a Windows program by its
// headers and the data of its sections (see publishedSection.h).
#ifndef TARN_PLAYER_SHELL_PROGRAM_IMAGE_H
#define TARN_PLAYER_SHELL_PROGRAM_IMAGE_H

#include "engine/core/tarnTypes.h"

#include <cstddef>

// Where the image of the program whose file begins with the size bytes ends in its file (past
// size for a program cut short); false when the bytes begin with no headers that can be read
// (neither kind of program, or a table whose entries are too small for their fields).
bool programImageEnd(const tarn::u8* bytes, std::size_t size, tarn::u64& end);

#endif // TARN_PLAYER_SHELL_PROGRAM_IMAGE_H
