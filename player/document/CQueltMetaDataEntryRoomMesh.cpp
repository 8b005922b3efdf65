// The room-mesh metadata entry and its stored form: s32 0, width, height, the cells row by
// row, 21 texture references (the first always empty), Mode, the extra texture, Value and
// Vector.
#include "player/document/CQueltMetaDataEntryRoomMesh.h"

#include <limits>

#include "engine/video/ITexture.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

using namespace tarn;

namespace {

// Grabs the new texture and drops the old one.
void assignTexture(video::ITexture*& slot, video::ITexture* texture)
{
    if (texture)
        texture->grab();
    if (slot)
        slot->drop();
    slot = texture;
}

} // namespace

CQueltMetaDataEntryRoomMesh::CQueltMetaDataEntryRoomMesh()
    : GridWidth(0), GridHeight(0), Textures(), Mode(0), ExtraTexture(nullptr), Value(1.5f)
{
}

CQueltMetaDataEntryRoomMesh::~CQueltMetaDataEntryRoomMesh()
{
    for (video::ITexture*& texture : Textures)
        assignTexture(texture, nullptr);
    assignTexture(ExtraTexture, nullptr);
}

void CQueltMetaDataEntryRoomMesh::setGridSize(s32 width, s32 height)
{
    if (width <= 0 || height <= 0 || (width == GridWidth && height == GridHeight))
        return;
    const s64 cells = static_cast<s64>(width) * height;
    if (cells > std::numeric_limits<s32>::max())
        return;
    GridWidth = width;
    GridHeight = height;
    Grid.clear();
    Grid.set_used(static_cast<u32>(cells));
    for (u32 i = 0; i < Grid.size(); ++i)
        Grid[i] = 0;
}

video::ITexture* CQueltMetaDataEntryRoomMesh::getTexture(u32 slot) const
{
    return slot > 0 && slot < TEXTURE_SLOTS ? Textures[slot] : nullptr;
}

void CQueltMetaDataEntryRoomMesh::setTexture(u32 slot, video::ITexture* texture)
{
    if (slot > 0 && slot < TEXTURE_SLOTS)
        assignTexture(Textures[slot], texture);
}

void CQueltMetaDataEntryRoomMesh::setExtraTexture(video::ITexture* texture)
{
    assignTexture(ExtraTexture, texture);
}

void CQueltMetaDataEntryRoomMesh::setMode(s32 mode)
{
    if (mode >= 0 && mode <= 2)
        Mode = mode;
}

void CQueltMetaDataEntryRoomMesh::serialize(CQueltSerializer& writer)
{
    writer.writeS32(0);
    writer.writeS32(GridWidth);
    writer.writeS32(GridHeight);
    writer.writeBytes(Grid.const_pointer(), Grid.size());
    for (video::ITexture* texture : Textures)
        writer.writeTextureReference(texture);
    writer.writeS32(Mode);
    writer.writeTextureReference(ExtraTexture);
    writer.writeF32(Value);
    writer.writeVector3df(Vector);
}

void CQueltMetaDataEntryRoomMesh::deserialize(CQueltDeserializer& reader)
{
    reader.readS32();
    const s32 width = reader.readS32();
    const s32 height = reader.readS32();
    // A grid larger than the bytes present is not made, and its cells are not read.
    const s64 cells = static_cast<s64>(width) * height;
    if (width > 0 && height > 0 && cells <= reader.getBytesLeft())
        setGridSize(width, height);
    if (width == GridWidth && height == GridHeight && Grid.size() > 0)
        reader.readBytes(Grid.pointer(), Grid.size());

    reader.readTextureReference();
    for (u32 slot = 1; slot < TEXTURE_SLOTS; ++slot)
        setTexture(slot, reader.readTextureReference());
    setMode(reader.readS32());
    setExtraTexture(reader.readTextureReference());
    Value = reader.readF32();
    reader.readVector3df(Vector);
}

IQueltMetaDataEntry* CQueltMetaDataEntryRoomMesh::clone() const
{
    CQueltMetaDataEntryRoomMesh* copy = new CQueltMetaDataEntryRoomMesh;
    copy->GridWidth = GridWidth;
    copy->GridHeight = GridHeight;
    copy->Grid = Grid;
    for (u32 slot = 1; slot < TEXTURE_SLOTS; ++slot)
        copy->setTexture(slot, Textures[slot]);
    copy->Mode = Mode;
    copy->setExtraTexture(ExtraTexture);
    copy->Value = Value;
    copy->Vector = Vector;
    return copy;
}
