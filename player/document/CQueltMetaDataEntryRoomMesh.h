// The room-mesh metadata entry (type 0): a grid of byte cells, a table of textures and a
// few parameters from which the editor builds room geometry. The player only keeps,
// copies and writes it.
#ifndef PLAYER_DOCUMENT_C_QUELT_META_DATA_ENTRY_ROOM_MESH_H
#define PLAYER_DOCUMENT_C_QUELT_META_DATA_ENTRY_ROOM_MESH_H

#include "engine/core/tarnArray.h"
#include "engine/core/vector3d.h"
#include "player/document/IQueltMetaDataEntry.h"

namespace tarn {
namespace video {
class ITexture;
} // namespace video
} // namespace tarn

class CQueltMetaDataEntryRoomMesh : public IQueltMetaDataEntry
{
public:
    // Texture slots; slot 0 is never filled.
    static const tarn::u32 TEXTURE_SLOTS = 21;

    CQueltMetaDataEntryRoomMesh();
    ~CQueltMetaDataEntryRoomMesh() override;

    tarn::s32 getType() const override { return EQMDE_ROOM_MESH; }
    void serialize(CQueltSerializer& writer) override;
    void deserialize(CQueltDeserializer& reader) override;
    // Shares the textures (grabbed once more) and copies the cells.
    IQueltMetaDataEntry* clone() const override;

    // A new grid of zero cells; nothing when a size is 0 or less, both equal the current
    // sizes, or the cell count would pass 2^31 - 1.
    void setGridSize(tarn::s32 width, tarn::s32 height);
    tarn::s32 getGridWidth() const { return GridWidth; }
    tarn::s32 getGridHeight() const { return GridHeight; }
    // Cell (x, y) is at y * width + x; null without a grid.
    tarn::u8* getGrid() { return Grid.pointer(); }
    const tarn::u8* getGrid() const { return Grid.const_pointer(); }

    // Slots 1 to 20; other slots read null and ignore writes. The texture is grabbed.
    tarn::video::ITexture* getTexture(tarn::u32 slot) const;
    void setTexture(tarn::u32 slot, tarn::video::ITexture* texture);
    tarn::video::ITexture* getExtraTexture() const { return ExtraTexture; }
    void setExtraTexture(tarn::video::ITexture* texture);

    tarn::s32 getMode() const { return Mode; }
    // Only modes 0 to 2 are taken.
    void setMode(tarn::s32 mode);
    tarn::f32 getValue() const { return Value; }
    void setValue(tarn::f32 value) { Value = value; }
    const tarn::core::vector3df& getVector() const { return Vector; }
    void setVector(const tarn::core::vector3df& vector) { Vector = vector; }

private:
    tarn::s32 GridWidth;
    tarn::s32 GridHeight;
    tarn::core::array<tarn::u8> Grid;
    tarn::video::ITexture* Textures[TEXTURE_SLOTS];
    tarn::s32 Mode;
    tarn::video::ITexture* ExtraTexture;
    tarn::f32 Value;
    tarn::core::vector3df Vector;
};

#endif // PLAYER_DOCUMENT_C_QUELT_META_DATA_ENTRY_ROOM_MESH_H
