// Writes a mesh as a COLLADA 1.4.1 document: a material and an effect per buffer and one
// geometry whose shared sources hold the vertices of every buffer, each buffer becoming
// one "triangles" element.
#ifndef TARN_SCENE_LOADERS_C_COLLADA_MESH_WRITER_H
#define TARN_SCENE_LOADERS_C_COLLADA_MESH_WRITER_H

#include "engine/core/tarnArray.h"
#include "engine/scene/loaders/CXMLMeshWriter.h"
#include "engine/video/SMaterial.h"

namespace tarn {
namespace scene {

class IMeshBuffer;

class CColladaMeshWriter : public CXMLMeshWriter
{
public:
    // Grabs both; either may be null.
    CColladaMeshWriter(video::IVideoDriver* driver, io::IFileSystem* fileSystem);

    u32 getType() const override { return EMWT_COLLADA; }

private:
    void writeDocument(const IMesh* mesh) override;

    // Where a buffer's vertices start in the shared sources; -1 for a buffer that has none
    // there (null buffers, and buffers of one texture coordinate set in the second set).
    struct SBufferRange
    {
        s32 FirstVertex = -1;
        s32 FirstSecondTCoord = -1;
    };

    // One "source" with its array, filled by texts(buffer, vertex) of the buffers taking part.
    template <class F>
    void writeSource(const wchar_t* name, u32 vertexCount, const wchar_t* const* params, u32 paramCount, bool flowOut,
                     const IMesh* mesh, bool onlyTwoTCoords, F&& text);

    void writeAsset();
    void writeMaterials(const IMesh* mesh);
    void writeEffect(const IMeshBuffer* buffer, u32 index);
    void writeColorOrShininess(const c8* attributeName, const core::stringc& value);
    void writeGeometry(const IMesh* mesh);
    void writeTriangles(const IMeshBuffer* buffer, u32 index, const SBufferRange& range);
    void writeTextElement(const wchar_t* name, const wchar_t* text);
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_COLLADA_MESH_WRITER_H
