#include "engine/scene/loaders/CXMLMeshWriter.h"

#include "engine/core/tarnLog.h"
#include "engine/scene/loaders/CCheckedWriteFile.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

CXMLMeshWriter::CXMLMeshWriter(video::IVideoDriver* driver, io::IFileSystem* fileSystem)
    : FileSystem(fileSystem), Driver(driver), Writer(nullptr)
{
    if (FileSystem)
        FileSystem->grab();
    if (Driver)
        Driver->grab();
}

CXMLMeshWriter::~CXMLMeshWriter()
{
    if (FileSystem)
        FileSystem->drop();
    if (Driver)
        Driver->drop();
}

bool CXMLMeshWriter::writeMesh(io::IWriteFile* file, IMesh* mesh, s32)
{
    if (!file || !mesh)
        return false;
    CCheckedWriteFile checked(file);
    Writer = FileSystem ? FileSystem->createXMLWriter(&checked) : nullptr;
    if (!Writer) {
        logTextWithHint("Could not write file", file->getFileName(), LOG_INFORMATION);
        return false;
    }
    logTextWithHint("Writing mesh", file->getFileName(), LOG_INFORMATION);
    Writer->writeXMLHeader();
    writeDocument(mesh);
    Writer->drop();
    Writer = nullptr;
    return checked.allWritten();
}

} // namespace scene
} // namespace tarn
