// Writes a mesh in the engine's own XML mesh format, through the engine's XML writer.
#ifndef TARN_SCENE_LOADERS_C_TARN_MESH_WRITER_H
#define TARN_SCENE_LOADERS_C_TARN_MESH_WRITER_H

#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLWriter.h"
#include "engine/scene/IMeshWriter.h"
#include "engine/video/SMaterial.h"

namespace tarn {
namespace video {
class IVideoDriver;
} // namespace video

namespace scene {

class IMeshBuffer;

class CTarnMeshWriter : public IMeshWriter
{
public:
    // Grabs both; either may be null.
    CTarnMeshWriter(video::IVideoDriver* driver, io::IFileSystem* fileSystem);
    ~CTarnMeshWriter() override;

    u32 getType() const override { return EMWT_TARN_MESH; }
    bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) override;

private:
    CTarnMeshWriter(const CTarnMeshWriter&) = delete;
    CTarnMeshWriter& operator=(const CTarnMeshWriter&) = delete;

    void writeMeshBuffer(const IMeshBuffer* buffer);
    void writeBoundingBox(const core::aabbox3df& box);
    void writeMaterial(const video::SMaterial& material);
    void writeVertices(const IMeshBuffer* buffer);
    void writeIndices(const IMeshBuffer* buffer);

    io::IFileSystem* FileSystem;
    video::IVideoDriver* Driver;
    io::IXMLWriter* Writer;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_TARN_MESH_WRITER_H
