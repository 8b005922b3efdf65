#include "engine/scene/loaders/COBJMeshWriter.h"

#include "engine/core/tarnLog.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/loaders/CCheckedWriteFile.h"
#include "engine/scene/loaders/CDrawnMeshBuffer.h"
#include "engine/scene/loaders/meshTextFormat.h"
#include "engine/scene/meshes/meshTriangles.h"
#include "engine/video/ITexture.h"

namespace tarn {
namespace scene {

namespace {

const c8* const EXPORT_COMMENT = "# exported by Velquard\n";

core::stringc colorLine(const c8* keyword, video::SColor color)
{
    return core::stringc(keyword) + " "
           + floatsText({color.getRed() / 255.f, color.getGreen() / 255.f, color.getBlue() / 255.f}) + "\n";
}

// The number of the material in the list, appending it when no equal one is there yet.
u32 materialNumber(const video::SMaterial& material, core::array<const video::SMaterial*>& materials)
{
    for (u32 i = 0; i < materials.size(); ++i)
        if (*materials[i] == material)
            return i;
    materials.push_back(&material);
    return materials.size() - 1;
}

core::stringc cornerText(u32 index)
{
    const core::stringc number(index);
    return number + "/" + number + "/" + number + " ";
}

} // namespace

COBJMeshWriter::COBJMeshWriter(ISceneManager* sceneManager, io::IFileSystem* fileSystem)
    : SceneManager(sceneManager), FileSystem(fileSystem)
{
    if (SceneManager)
        SceneManager->grab();
    if (FileSystem)
        FileSystem->grab();
}

COBJMeshWriter::~COBJMeshWriter()
{
    if (SceneManager)
        SceneManager->drop();
    if (FileSystem)
        FileSystem->drop();
}

bool COBJMeshWriter::writeMesh(io::IWriteFile* file, IMesh* mesh, s32)
{
    if (!file || !mesh || !FileSystem)
        return false;
    logTextWithHint("Writing mesh", file->getFileName(), LOG_INFORMATION);
    const core::stringc fileName = file->getFileName();
    const core::stringc materialFileName = FileSystem->getFileBasename(fileName, false) + ".mtl";

    CCheckedWriteFile checked(file);
    checked.write(core::stringc(EXPORT_COMMENT) + "mtllib " + materialFileName + "\n\n");
    core::array<const video::SMaterial*> materials;
    u32 vertexOffset = 1;
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
        const IMeshBuffer* buffer = mesh->getMeshBuffer(i);
        if (!buffer || buffer->getVertexCount() == 0)
            continue;
        writeBuffer(checked, buffer, i, vertexOffset, materials);
        vertexOffset += buffer->getVertexCount();
    }
    bool materialsWritten = true;
    if (!materials.empty())
        materialsWritten = writeMaterials(FileSystem->getFileDir(fileName) + "/" + materialFileName, materials);
    return checked.allWritten() && materialsWritten;
}

void COBJMeshWriter::writeBuffer(CCheckedWriteFile& file, const IMeshBuffer* buffer, u32 bufferIndex,
                                 u32 vertexOffset, core::array<const video::SMaterial*>& materials) const
{
    const u32 count = buffer->getVertexCount();
    const CDrawnMeshBuffer drawn(buffer);
    file.write(core::stringc("g grp") + core::stringc(bufferIndex + 1) + "\n");
    for (u32 v = 0; v < count; ++v) {
        const core::vector3df p = drawn.position(v);
        file.write(core::stringc("v ") + floatsText({-p.X, p.Y, p.Z}) + "\n");
    }
    for (u32 v = 0; v < count; ++v) {
        const core::vector2df& t = buffer->getTCoords(v);
        file.write(core::stringc("vt ") + floatsText({t.X, -t.Y}) + "\n");
    }
    for (u32 v = 0; v < count; ++v) {
        const core::vector3df n = drawn.normal(v);
        file.write(core::stringc("vn ") + floatsText({-n.X, n.Y, n.Z}) + "\n");
    }
    file.write(core::stringc("usemtl mat") + core::stringc(materialNumber(buffer->getMaterial(), materials)) + "\n");
    forEachTriangleOfAnyWidth(buffer, [&](u32 i0, u32 i1, u32 i2) {
        file.write(core::stringc("f ") + cornerText(i2 + vertexOffset) + cornerText(i1 + vertexOffset)
                   + cornerText(i0 + vertexOffset) + "\n");
    });
    file.write("\n", 1);
}

bool COBJMeshWriter::writeMaterials(const core::stringc& path,
                                    const core::array<const video::SMaterial*>& materials) const
{
    io::IWriteFile* target = FileSystem->createAndWriteFile(path.c_str(), false);
    if (!target)
        return true;
    logTextWithHint("Writing material", target->getFileName(), LOG_INFORMATION);
    CCheckedWriteFile file(target);
    target->drop();
    file.write(core::stringc(EXPORT_COMMENT) + "\n");
    for (u32 k = 0; k < materials.size(); ++k) {
        const video::SMaterial& material = *materials[k];
        core::stringc text = core::stringc("newmtl mat") + core::stringc(k) + "\n";
        text += colorLine("Ka", material.AmbientColor);
        text += colorLine("Kd", material.DiffuseColor);
        text += colorLine("Ks", material.SpecularColor);
        text += colorLine("Ke", material.EmissiveColor);
        text += core::stringc("Ns ") + floatsText({material.Shininess / 0.128}) + "\n";
        if (const video::ITexture* texture = material.TextureLayer[0].Texture)
            text += core::stringc("map_Kd ") + texture->getName() + "\n";
        file.write(text + "\n");
    }
    return file.allWritten();
}

} // namespace scene
} // namespace tarn
