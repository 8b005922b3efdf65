// A chunk the player passes over, kept whole where a reader is asked to keep such chunks
// (CQueltDeserializer::setKeepsPassedOverChunks), so that writing the object that held it
// writes it back in its place.
#ifndef PLAYER_DOCUMENT_S_QUELT_PASSED_OVER_CHUNK_H
#define PLAYER_DOCUMENT_S_QUELT_PASSED_OVER_CHUNK_H

#include "engine/core/tarnTypes.h"

#include <vector>

struct SQueltPassedOverChunk
{
    tarn::u16 Tag = 0;
    std::vector<tarn::u8> Payload;
};

#endif // PLAYER_DOCUMENT_S_QUELT_PASSED_OVER_CHUNK_H
