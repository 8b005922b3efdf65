// Walks the child chunks of the chunk whose header the reader read last:
//
//     CQueltChunkWalk walk(reader);
//     while (walk.next())
//         switch (walk.getTag()) { ... default: reader.skipChunk(); }
//
// While the walk lives, every chunk read inside it ends at the walked chunk's end at the
// latest. Walks nest up to MAX_CHUNK_NESTING deep; a deeper chunk is skipped whole. When
// the walk ends beyond the walked chunk's end (a child read too much), the reader goes
// back to that end.
#ifndef PLAYER_DOCUMENT_C_QUELT_CHUNK_WALK_H
#define PLAYER_DOCUMENT_C_QUELT_CHUNK_WALK_H

#include "engine/core/tarnTypes.h"

class CQueltDeserializer;

const tarn::u32 MAX_CHUNK_NESTING = 256;

class CQueltChunkWalk
{
public:
    explicit CQueltChunkWalk(CQueltDeserializer& reader);
    // Walks the chunks from the position up to end (an absolute position, 64-bit so that
    // a position plus a stored size cannot overflow), at most to the enclosing limit.
    CQueltChunkWalk(CQueltDeserializer& reader, tarn::s64 end);
    ~CQueltChunkWalk();

    CQueltChunkWalk(const CQueltChunkWalk&) = delete;
    CQueltChunkWalk& operator=(const CQueltChunkWalk&) = delete;

    // Reads the next child's header; false at the end of the walked chunk or the file.
    bool next();
    tarn::u16 getTag() const { return Tag; }
    // Where the child read last ends; its own readers may read deeper headers.
    tarn::s32 getChildEnd() const { return ChildEnd; }
    tarn::s32 getEnd() const { return End; }
    // True when the walked chunk lies too deep and was skipped whole.
    bool isSkipped() const { return TooDeep; }

private:
    void enter();

    CQueltDeserializer& Reader;
    tarn::s32 End;
    tarn::s32 ChildEnd;
    tarn::u16 Tag;
    bool TooDeep;
};

#endif // PLAYER_DOCUMENT_C_QUELT_CHUNK_WALK_H
