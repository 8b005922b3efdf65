// The base of the mesh writers whose files are XML: the XML writer over the file for one
// writeMesh call, the driver for the materials and the check that every byte was taken.
#ifndef TARN_SCENE_LOADERS_C_XML_MESH_WRITER_H
#define TARN_SCENE_LOADERS_C_XML_MESH_WRITER_H

#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLWriter.h"
#include "engine/scene/loaders/IMeshWriter.h"

namespace tarn {
namespace video {
class IVideoDriver;
} // namespace video

namespace scene {

class CXMLMeshWriter : public IMeshWriter
{
public:
    // Grabs both; either may be null.
    CXMLMeshWriter(video::IVideoDriver* driver, io::IFileSystem* fileSystem);
    ~CXMLMeshWriter() override;

    // Logs "Could not write file" and answers false when no XML writer can be made.
    bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) final;

protected:
    // Everything after the XML header, through Writer.
    virtual void writeDocument(const IMesh* mesh) = 0;

    io::IFileSystem* FileSystem;
    video::IVideoDriver* Driver;
    io::IXMLWriter* Writer;

private:
    CXMLMeshWriter(const CXMLMeshWriter&) = delete;
    CXMLMeshWriter& operator=(const CXMLMeshWriter&) = delete;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_XML_MESH_WRITER_H
