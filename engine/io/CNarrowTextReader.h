// Reads a text file as narrow text, whatever its Unicode encoding form, a piece at a time. The
// byte-order mark is read first, so that the most characters the text can have is known before
// any of the text is read, and the text is narrowed straight into the caller's memory: a long
// file is held once. UTF-32 and UTF-16 (either byte order) give the low byte of every
// character, a last incomplete one completed with zero bytes; a UTF-8 mark is dropped and the
// bytes kept; any other file arrives byte for byte. The text ends at the first zero character.
#ifndef TARN_IO_C_NARROW_TEXT_READER_H
#define TARN_IO_C_NARROW_TEXT_READER_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace io {

class IReadFile;

class CNarrowTextReader
{
public:
    // Reads the file's mark from its position; the file stays the caller's and is read up to
    // the size it has now.
    explicit CNarrowTextReader(IReadFile* file);

    // The characters that the file's bytes after its mark make.
    u32 maxLength() const { return MaxLength; }

    // Narrows the text into text, which has room for maxLength() characters, and gives how
    // many it wrote; -1 when nothing could be read. Once only.
    s32 read(c8* text);

private:
    IReadFile* File;
    // Bytes of the file still to read after those of its start.
    u32 BytesLeft;
    // The file's first bytes, from which the mark is told, and how many there are.
    u8 Start[4];
    u32 StartBytes;
    u32 MarkLength;
    u32 UnitSize;
    bool BigEndian;
    u32 MaxLength;
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_C_NARROW_TEXT_READER_H
