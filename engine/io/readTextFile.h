// Reads a whole text file into a narrow string, whatever its Unicode encoding form.
#ifndef TARN_IO_READ_TEXT_FILE_H
#define TARN_IO_READ_TEXT_FILE_H

#include "engine/core/tarnString.h"

namespace tarn {
namespace io {

class IReadFile;

// The text as CNarrowTextReader narrows it. False, with out unchanged, for a missing file or
// one from which nothing could be read.
bool readTextFileNarrow(const wchar_t* fileName, core::stringc& out);
// As above, from the file's position to its size; the file stays the caller's.
bool readTextFileNarrow(IReadFile* file, core::stringc& out);

} // namespace io
} // namespace tarn

#endif // TARN_IO_READ_TEXT_FILE_H
