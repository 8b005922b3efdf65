// Bulk arrays of the mesh chunks: indices and vertices are stored exactly as they lie in
// memory (little-endian, no padding), so a chunk's elements are read straight into their
// array.
#ifndef PLAYER_DOCUMENT_CHUNK_ELEMENTS_H
#define PLAYER_DOCUMENT_CHUNK_ELEMENTS_H

#include "engine/core/tarnArray.h"
#include "player/document/CQueltDeserializer.h"

// Reads as many whole elements as the current chunk holds into out, then skips what is
// left of the chunk (a remainder smaller than an element).
template <class T>
void readChunkElements(CQueltDeserializer& reader, tarn::core::array<T>& out)
{
    const tarn::u32 count = reader.getChunkSize() / sizeof(T);
    out.set_used(count);
    const tarn::s32 read = reader.readBytes(out.pointer(), count * sizeof(T));
    out.set_used(static_cast<tarn::u32>(read) / sizeof(T));
    reader.skipChunk();
}

// Drops every triangle (three consecutive indices; a shorter run at the end counts as one)
// that names a vertex at or above vertexCount.
void dropTrianglesOutside(tarn::core::array<tarn::u16>& indices, tarn::u32 vertexCount);

#endif // PLAYER_DOCUMENT_CHUNK_ELEMENTS_H
