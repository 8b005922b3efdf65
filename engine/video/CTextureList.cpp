#include "engine/video/CTextureList.h"

#include <algorithm>

#include "engine/core/heapsort.h"
#include "engine/video/ITexture.h"

namespace tarn {
namespace video {

namespace {

// A block that grows past twice this is split in two; neighbours that fit in it together
// are joined.
const u32 BlockSize = 256;

bool nameBelow(const ITexture* texture, const core::stringc& name)
{
    return texture->getName() < name;
}

// An entry of the flat copy that the heapsort orders.
struct SByName
{
    ITexture* Texture;
    bool operator<(const SByName& other) const { return Texture->getName() < other.Texture->getName(); }
};

} // namespace

ITexture* CTextureList::operator[](u32 index) const
{
    const SPlace place = placeOf(index);
    return Blocks[place.Block][place.Offset];
}

CTextureList::SPlace CTextureList::placeOf(u32 index) const
{
    const u32 block = (u32)(std::upper_bound(Starts.begin(), Starts.end(), index) - Starts.begin()) - 1;
    return {block, index - Starts[block]};
}

u32 CTextureList::firstNotBelow(const core::stringc& name) const
{
    const auto block = std::partition_point(Blocks.begin(), Blocks.end(), [&](const std::vector<ITexture*>& entries) {
        return nameBelow(entries.back(), name);
    });
    if (block == Blocks.end())
        return Count;
    const u32 blockIndex = (u32)(block - Blocks.begin());
    return Starts[blockIndex] + (u32)(std::lower_bound(block->begin(), block->end(), name, nameBelow) - block->begin());
}

s32 CTextureList::search(const core::stringc& name) const
{
    if (!Count)
        return -1;
    s32 left = 0;
    s32 right = (s32)Count - 1;
    s32 middle;
    const core::stringc* middleName;
    do {
        middle = (left + right) >> 1;
        middleName = &(*this)[(u32)middle]->getName();
        if (name < *middleName)
            right = middle - 1;
        else
            left = middle + 1;
    } while ((name < *middleName || *middleName < name) && left <= right);
    return !(name < *middleName) && !(*middleName < name) ? middle : -1;
}

void CTextureList::insert(u32 index, ITexture* texture)
{
    if (Blocks.empty()) {
        Blocks.emplace_back();
        Starts.push_back(0);
    }
    // The end of the list is the end of its last block.
    const SPlace place = index == Count ? SPlace{(u32)Blocks.size() - 1, Count - Starts.back()} : placeOf(index);
    std::vector<ITexture*>& entries = Blocks[place.Block];
    entries.insert(entries.begin() + place.Offset, texture);
    ++Count;
    countAlong(place.Block + 1, 1);
    splitIfFull(place.Block);
}

void CTextureList::erase(u32 index)
{
    const SPlace place = placeOf(index);
    std::vector<ITexture*>& entries = Blocks[place.Block];
    entries.erase(entries.begin() + place.Offset);
    --Count;
    countAlong(place.Block + 1, -1);
    joinIfSmall(place.Block);
}

void CTextureList::clear()
{
    Blocks.clear();
    Starts.clear();
    Count = 0;
}

void CTextureList::heapsortByName()
{
    std::vector<SByName> flat;
    flat.reserve(Count);
    for (const std::vector<ITexture*>& entries : Blocks) {
        for (ITexture* texture : entries)
            flat.push_back({texture});
    }
    if (flat.size() > 1)
        core::heapsort(flat.data(), (s32)flat.size());
    std::vector<ITexture*> sorted;
    sorted.reserve(flat.size());
    for (const SByName& entry : flat)
        sorted.push_back(entry.Texture);
    fill(sorted);
}

void CTextureList::countAlong(u32 fromBlock, s32 change)
{
    for (u32 block = fromBlock; block < Starts.size(); ++block)
        Starts[block] = (u32)((s32)Starts[block] + change);
}

void CTextureList::splitIfFull(u32 block)
{
    if (Blocks[block].size() <= 2 * BlockSize)
        return;
    std::vector<ITexture*>& entries = Blocks[block];
    std::vector<ITexture*> second(entries.begin() + BlockSize, entries.end());
    entries.resize(BlockSize);
    Blocks.insert(Blocks.begin() + block + 1, std::move(second));
    Starts.insert(Starts.begin() + block + 1, Starts[block] + BlockSize);
}

// Keeps the blocks few: an emptied block goes, and a block is joined with a neighbour when
// both fit in one block.
void CTextureList::joinIfSmall(u32 block)
{
    const size_t held = Blocks[block].size();
    if (held == 0)
        removeBlock(block);
    else if (block + 1 < Blocks.size() && held + Blocks[block + 1].size() <= BlockSize)
        joinWithNext(block);
    else if (block > 0 && Blocks[block - 1].size() + held <= BlockSize)
        joinWithNext(block - 1);
}

void CTextureList::joinWithNext(u32 block)
{
    std::vector<ITexture*>& entries = Blocks[block];
    const std::vector<ITexture*>& next = Blocks[block + 1];
    entries.insert(entries.end(), next.begin(), next.end());
    removeBlock(block + 1);
}

void CTextureList::removeBlock(u32 block)
{
    Blocks.erase(Blocks.begin() + block);
    Starts.erase(Starts.begin() + block);
}

void CTextureList::fill(const std::vector<ITexture*>& entries)
{
    clear();
    for (size_t first = 0; first < entries.size(); first += BlockSize) {
        const size_t end = std::min(entries.size(), first + BlockSize);
        Blocks.emplace_back(entries.begin() + first, entries.begin() + end);
        Starts.push_back((u32)first);
    }
    Count = (u32)entries.size();
}

} // namespace video
} // namespace tarn
