// C runtime stream operations shared by the disk read and write files.
#ifndef TARN_IO_DISK_FILE_H
#define TARN_IO_DISK_FILE_H

#include "engine/core/tarnTypes.h"

#include <cstdio>

namespace tarn {
namespace io {
namespace diskFile {

// The stream's size in bytes; leaves the stream at its start.
s32 measureSize(std::FILE* file);

// False for a closed stream or a failed seek.
bool seek(std::FILE* file, s32 finalPos, bool relativeMovement);

s32 position(std::FILE* file);

} // namespace diskFile
} // namespace io
} // namespace tarn

#endif // TARN_IO_DISK_FILE_H
