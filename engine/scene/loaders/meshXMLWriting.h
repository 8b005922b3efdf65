// What the XML mesh writers share: opening the XML writer over a checked file, and the
// texts of vectors and numbers.
#ifndef TARN_SCENE_LOADERS_MESH_XML_WRITING_H
#define TARN_SCENE_LOADERS_MESH_XML_WRITING_H

#include "engine/core/tarnLog.h"
#include "engine/core/vector3d.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLWriter.h"
#include "engine/scene/loaders/CCheckedWriteFile.h"
#include "engine/scene/loaders/meshTextFormat.h"

namespace tarn {
namespace scene {

// An XML writer over file, or null after logging "Could not write file".
inline io::IXMLWriter* createMeshXMLWriter(io::IFileSystem* fileSystem, CCheckedWriteFile& file)
{
    io::IXMLWriter* writer = fileSystem ? fileSystem->createXMLWriter(&file) : nullptr;
    if (!writer) {
        logTextWithHint("Could not write file", file.getFileName(), LOG_INFORMATION);
        return nullptr;
    }
    logTextWithHint("Writing mesh", file.getFileName(), LOG_INFORMATION);
    return writer;
}

inline core::stringw vectorText(const core::vector3df& v)
{
    return core::stringw(floatsText({v.X, v.Y, v.Z}).c_str());
}

inline core::stringw countText(u32 count)
{
    return core::stringw(core::stringc(count).c_str());
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_MESH_XML_WRITING_H
