// Writes a mesh as a COLLADA 1.4.1 document: an image per texture, a material and an effect
// per buffer, one geometry whose shared sources hold the vertices of every buffer, each
// buffer becoming one "triangles" element, and a visual scene that instances the geometry
// with its materials.
#ifndef TARN_SCENE_LOADERS_C_COLLADA_MESH_WRITER_H
#define TARN_SCENE_LOADERS_C_COLLADA_MESH_WRITER_H

#include <initializer_list>

#include "engine/core/tarnArray.h"
#include "engine/scene/loaders/CXMLMeshWriter.h"
#include "engine/video/SMaterial.h"

namespace tarn {
namespace scene {

class IMeshBuffer;
class CDrawnMeshBuffer;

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

    // One "source" with its array, filled by text(drawn buffer, vertex) of the buffers
    // taking part.
    template <class F>
    void writeSource(const wchar_t* name, u32 vertexCount, const wchar_t* const* params, u32 paramCount,
                     const IMesh* mesh, bool onlyTwoTCoords, F&& text);

    void writeAsset();
    void collectImages(const IMesh* mesh);
    // The image id of the material's first texture; empty without one.
    core::stringw imageId(const video::SMaterial& material) const;
    void writeImages();
    void writeMaterials(const IMesh* mesh);
    void writeEffect(const IMeshBuffer* buffer, u32 index);
    void writeSampler(const core::stringw& image);
    void writeColorOrShininess(const wchar_t* element, const wchar_t* inner, const core::stringc& value);
    void writeGeometry(const IMesh* mesh);
    void writeTriangles(const IMeshBuffer* buffer, u32 index, const SBufferRange& range);
    void writeVisualScene(const IMesh* mesh);
    void writeTextElement(const wchar_t* name, const wchar_t* text);
    void closeElements(std::initializer_list<const wchar_t*> names);

    // The distinct names of the buffers' first textures, in order of first use.
    core::array<core::stringc> ImageNames;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_COLLADA_MESH_WRITER_H
