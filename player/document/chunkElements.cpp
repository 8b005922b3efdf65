// Index checks of the mesh chunk readers.
#include "player/document/chunkElements.h"

using namespace tarn;

void dropTrianglesOutside(core::array<u16>& indices, u32 vertexCount)
{
    u32 kept = 0;
    for (u32 first = 0; first < indices.size(); first += 3) {
        const u32 end = first + 3 < indices.size() ? first + 3 : indices.size();
        bool inside = true;
        for (u32 i = first; i < end; ++i)
            inside = inside && indices[i] < vertexCount;
        if (!inside)
            continue;
        for (u32 i = first; i < end; ++i)
            indices[kept++] = indices[i];
    }
    indices.set_used(kept);
}
