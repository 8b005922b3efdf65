// Writes a mesh in the engine's own XML mesh format, through the engine's XML writer.
#ifndef TARN_SCENE_LOADERS_C_TARN_MESH_WRITER_H
#define TARN_SCENE_LOADERS_C_TARN_MESH_WRITER_H

#include "engine/scene/loaders/CXMLMeshWriter.h"
#include "engine/video/SMaterial.h"

namespace tarn {
namespace scene {

class IMeshBuffer;
class CDrawnMeshBuffer;

class CTarnMeshWriter : public CXMLMeshWriter
{
public:
    // Grabs both; either may be null.
    CTarnMeshWriter(video::IVideoDriver* driver, io::IFileSystem* fileSystem);

    u32 getType() const override { return EMWT_TARN_MESH; }

private:
    void writeDocument(const IMesh* mesh) override;

    void writeMeshBuffer(const IMeshBuffer* buffer);
    void writeBoundingBox(const core::aabbox3df& box);
    void writeMaterial(const video::SMaterial& material);
    void writeVertices(const CDrawnMeshBuffer& drawn);
    void writeIndices(const IMeshBuffer* buffer);
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_TARN_MESH_WRITER_H
