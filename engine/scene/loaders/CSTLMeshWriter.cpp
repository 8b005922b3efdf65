#include "engine/scene/loaders/CSTLMeshWriter.h"

#include <cstring>

#include "engine/core/tarnLog.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/loaders/CCheckedWriteFile.h"
#include "engine/scene/loaders/CDrawnMeshBuffer.h"
#include "engine/scene/loaders/meshTextFormat.h"
#include "engine/scene/loaders/stlFacet.h"
#include "engine/scene/meshes/meshTriangles.h"
#include "engine/video/imageFileHelpers.h"

namespace tarn {
namespace scene {

namespace {

const u32 HEADER_NAME_ROOM = 73;

// Calls f(buffer) for every buffer of the mesh that is not null.
template <class F>
void forEachBuffer(const IMesh* mesh, F&& f)
{
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
        if (const IMeshBuffer* buffer = mesh->getMeshBuffer(b))
            f(buffer);
}

// Calls f(facet) for every whole triangle of the buffer.
template <class F>
void forEachFacet(const IMeshBuffer* buffer, F&& f)
{
    const CDrawnMeshBuffer drawn(buffer);
    forEachTriangleOfAnyWidth(buffer, [&](u32 i0, u32 i1, u32 i2) {
        SSTLFacet facet;
        facet.Corners[0] = drawn.position(i0);
        facet.Corners[1] = drawn.position(i1);
        facet.Corners[2] = drawn.position(i2);
        facet.Normal = faceNormal(facet.Corners[0], facet.Corners[1], facet.Corners[2]);
        f(facet);
    });
}

core::stringc vectorLine(const core::vector3df& v)
{
    return floatsText({v.X, v.Y, v.Z}) + "\n";
}

void writeText(CCheckedWriteFile& file, const core::stringc& name, const IMesh* mesh)
{
    file.write(core::stringc("solid ") + name + "\n\n");
    forEachBuffer(mesh, [&file](const IMeshBuffer* buffer) {
        forEachFacet(buffer, [&file](const SSTLFacet& facet) {
            core::stringc text = "facet normal ";
            text += vectorLine(facet.Normal);
            text += "  outer loop\n";
            for (const core::vector3df& corner : facet.Corners) {
                text += "    vertex ";
                text += vectorLine(corner);
            }
            text += "  endloop\nendfacet\n";
            file.write(text);
        });
        file.write("\n", 1);
    });
    file.write(core::stringc("endsolid ") + name);
}

void writeFloats(u8* out, const core::vector3df& v)
{
    const f32 values[3] = {v.X, v.Y, v.Z};
    for (u32 i = 0; i < 3; ++i) {
        u32 bits;
        std::memcpy(&bits, &values[i], sizeof(bits));
        video::writeLE32(out + 4 * i, bits);
    }
}

void writeBinary(CCheckedWriteFile& file, const core::stringc& name, const IMesh* mesh)
{
    u8 header[STL_BINARY_HEADER_SIZE] = {};
    std::memcpy(header, "binary ", 7);
    std::memcpy(header + 7, name.c_str(), name.size() < HEADER_NAME_ROOM ? name.size() : HEADER_NAME_ROOM);
    u32 count = 0;
    forEachBuffer(mesh, [&count](const IMeshBuffer* buffer) {
        forEachFacet(buffer, [&count](const SSTLFacet&) { ++count; });
    });
    video::writeLE32(header + STL_BINARY_HEADER_SIZE - 4, count);
    file.write(header, sizeof(header));

    forEachBuffer(mesh, [&file](const IMeshBuffer* buffer) {
        forEachFacet(buffer, [&file](const SSTLFacet& facet) {
            u8 record[STL_BINARY_RECORD_SIZE] = {};
            writeFloats(record, facet.Normal);
            for (u32 i = 0; i < 3; ++i)
                writeFloats(record + 12 + 12 * i, facet.Corners[i]);
            file.write(record, sizeof(record));
        });
    });
}

} // namespace

CSTLMeshWriter::CSTLMeshWriter(ISceneManager* sceneManager) : SceneManager(sceneManager)
{
    if (SceneManager)
        SceneManager->grab();
}

CSTLMeshWriter::~CSTLMeshWriter()
{
    if (SceneManager)
        SceneManager->drop();
}

bool CSTLMeshWriter::writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags)
{
    if (!file || !mesh)
        return false;
    logTextWithHint("Writing mesh", file->getFileName(), LOG_INFORMATION);
    const c8* cachedName = SceneManager ? SceneManager->getMeshCache()->getMeshName(mesh) : nullptr;
    const core::stringc name = cachedName ? cachedName : "";

    CCheckedWriteFile checked(file);
    if (flags & EMWF_WRITE_BINARY)
        writeBinary(checked, name, mesh);
    else
        writeText(checked, name, mesh);
    return checked.allWritten();
}

} // namespace scene
} // namespace tarn
