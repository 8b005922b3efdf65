// Child-chunk walk with the nesting limit; see the header.
#include "player/document/CQueltChunkWalk.h"

#include <algorithm>

#include "player/document/CQueltDeserializer.h"

using namespace tarn;

CQueltChunkWalk::CQueltChunkWalk(CQueltDeserializer& reader)
    : Reader(reader), End(reader.getChunkEnd()), ChildEnd(End), Tag(0),
      TooDeep(reader.WalkEnds.size() >= MAX_CHUNK_NESTING)
{
    enter();
}

CQueltChunkWalk::CQueltChunkWalk(CQueltDeserializer& reader, s64 end)
    : Reader(reader), End(0), ChildEnd(0), Tag(0), TooDeep(reader.WalkEnds.size() >= MAX_CHUNK_NESTING)
{
    const s64 position = reader.getPosition();
    End = static_cast<s32>(std::max(position, std::min<s64>(end, reader.getLimit())));
    ChildEnd = End;
    enter();
}

void CQueltChunkWalk::enter()
{
    if (TooDeep) {
        Reader.seekTo(End);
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
