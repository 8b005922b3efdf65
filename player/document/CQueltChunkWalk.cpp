// Child-chunk walk with the nesting limit; see the header.
#include "player/document/CQueltChunkWalk.h"

#include "engine/io/IReadFile.h"
#include "player/document/CQueltDeserializer.h"

using namespace tarn;

CQueltChunkWalk::CQueltChunkWalk(CQueltDeserializer& reader)
    : Reader(reader), End(reader.getChunkEnd()), ChildEnd(End), Tag(0),
      TooDeep(reader.WalkEnds.size() >= MAX_CHUNK_NESTING)
{
    if (TooDeep) {
        Reader.skipChunk();
        return;
    }
    Reader.WalkEnds.push_back(End);
}

CQueltChunkWalk::~CQueltChunkWalk()
{
    if (TooDeep)
        return;
    Reader.WalkEnds.erase(Reader.WalkEnds.size() - 1);
    if (Reader.getPosition() > End)
        Reader.seekTo(End);
}

bool CQueltChunkWalk::next()
{
    if (TooDeep || Reader.getPosition() >= End)
        return false;
    Tag = Reader.openChunk();
    ChildEnd = Reader.getChunkEnd();
    return true;
}
