// Reads a whole text file into a narrow string, whatever its Unicode encoding form.
#ifndef TARN_IO_READ_TEXT_FILE_H
#define TARN_IO_READ_TEXT_FILE_H

#include "engine/core/tarnString.h"

namespace tarn {
namespace io {

class IReadFile;

// The encoding is chosen by the byte-order mark: UTF-32 and UTF-16 (either byte order)
// give the low byte of every character; a UTF-8 mark is dropped and the bytes kept; any
// other file arrives byte for byte. The text ends at the first zero character. False,
// with out unchanged, for a missing file or one from which nothing could be read.
bool readTextFileNarrow(const wchar_t* fileName, core::stringc& out);
// As above, from the file's start to its size; the file stays the caller's.
bool readTextFileNarrow(IReadFile* file, core::stringc& out);

} // namespace io
} // namespace tarn

#endif // TARN_IO_READ_TEXT_FILE_H
