// The video driver's cached textures, which the driver keeps in the order of their names.
// The list is cut into blocks of a few hundred entries, each knowing the index of its
// first entry, so that an entry is put in or taken out by moving the entries of one block
// and counting the blocks after it along, and an index is found by a binary search of the
// blocks.
#ifndef TARN_VIDEO_C_TEXTURE_LIST_H
#define TARN_VIDEO_C_TEXTURE_LIST_H

#include <vector>

#include "engine/core/tarnString.h"
#include "engine/core/tarnTypes.h"

namespace tarn {
namespace video {

class ITexture;

class CTextureList
{
public:
    u32 size() const { return Count; }
    ITexture* operator[](u32 index) const;

    // The first entry whose name is not below name.
    u32 firstNotBelow(const core::stringc& name) const;
    // The entry that the halving search of the whole list stops at for name (among entries
    // sharing the name, the one it meets first), or -1 when none has the name.
    s32 search(const core::stringc& name) const;

    void insert(u32 index, ITexture* texture);
    void erase(u32 index);
    void clear();
    // Sorts the entries by name with the engine's heapsort, from their present order.
    void heapsortByName();

private:
    struct SPlace
    {
        u32 Block;
        u32 Offset;
    };

    SPlace placeOf(u32 index) const;
    void countAlong(u32 fromBlock, s32 change);
    void splitIfFull(u32 block);
    void joinIfSmall(u32 block);
    void joinWithNext(u32 block);
    void removeBlock(u32 block);
    void fill(const std::vector<ITexture*>& entries);

    std::vector<std::vector<ITexture*>> Blocks;
    // The index of each block's first entry.
    std::vector<u32> Starts;
    u32 Count = 0;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_C_TEXTURE_LIST_H
