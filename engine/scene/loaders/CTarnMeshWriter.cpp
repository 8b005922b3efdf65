#include "engine/scene/loaders/CTarnMeshWriter.h"

#include <cstdio>

#include "engine/io/IAttributes.h"
#include "engine/scene/loaders/CDrawnMeshBuffer.h"
#include "engine/scene/loaders/meshXMLWriting.h"
#include "engine/scene/meshes/meshTriangles.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

const wchar_t* const MESH_NAMESPACE = L"http://tarnwick.example.org/TARNMESH_09_2007";
const wchar_t* const VERTEX_TYPE_NAMES[] = {L"standard", L"2tcoords", L"tangents"};
const u32 INDICES_PER_LINE = 25;

core::stringc colorText(video::SColor color)
{
    c8 text[16];
    std::snprintf(text, sizeof(text), " %08x ", color.color);
    return text;
}

core::stringc baseVertexText(const video::S3DVertex& v)
{
    return floatsText({v.Pos.X, v.Pos.Y, v.Pos.Z}) + " " + floatsText({v.Normal.X, v.Normal.Y, v.Normal.Z})
           + colorText(v.Color) + floatsText({v.TCoords.X, v.TCoords.Y});
}

core::stringc vertexText(const video::S3DVertex& v)
{
    return baseVertexText(v);
}

core::stringc vertexText(const video::S3DVertex2TCoords& v)
{
    return baseVertexText(v) + " " + floatsText({v.TCoords2.X, v.TCoords2.Y});
}

core::stringc vertexText(const video::S3DVertexTangents& v)
{
    const core::vector3df& t = v.Tangent;
    const core::vector3df& b = v.Binormal;
    return baseVertexText(v) + " " + floatsText({t.X, t.Y, t.Z}) + " " + floatsText({b.X, b.Y, b.Z});
}

template <class T>
core::stringc vertexLineOf(const CDrawnMeshBuffer& drawn, u32 i)
{
    T vertex = static_cast<const T*>(drawn.buffer()->getVertices())[i];
    drawn.place(vertex);
    return vertexText(vertex);
}

core::stringc vertexLine(const CDrawnMeshBuffer& drawn, u32 i)
{
    switch (drawn.buffer()->getVertexType()) {
    case video::EVT_2TCOORDS:
        return vertexLineOf<video::S3DVertex2TCoords>(drawn, i);
    case video::EVT_TANGENTS:
        return vertexLineOf<video::S3DVertexTangents>(drawn, i);
    default:
        return vertexLineOf<video::S3DVertex>(drawn, i);
    }
}

} // namespace

CTarnMeshWriter::CTarnMeshWriter(video::IVideoDriver* driver, io::IFileSystem* fileSystem)
    : CXMLMeshWriter(driver, fileSystem)
{
}

void CTarnMeshWriter::writeDocument(const IMesh* mesh)
{
    Writer->writeElement(L"mesh", false, L"xmlns", MESH_NAMESPACE, L"version", L"1.0");
    Writer->writeLineBreak();
    const core::stringw comment = core::stringw(L" This file contains a static mesh in the Tarnwick Engine format with ")
                                  + countText(mesh->getMeshBufferCount()) + L" materials.";
    Writer->writeComment(comment.c_str());
    Writer->writeLineBreak();
    writeBoundingBox(mesh->getBoundingBox());
    Writer->writeLineBreak();
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
        if (const IMeshBuffer* buffer = mesh->getMeshBuffer(i)) {
            writeMeshBuffer(buffer);
            Writer->writeLineBreak();
        }
    }
    Writer->writeClosingTag(L"mesh");
}

void CTarnMeshWriter::writeBoundingBox(const core::aabbox3df& box)
{
    Writer->writeElement(L"boundingBox", true, L"minEdge", vectorText(box.MinEdge).c_str(), L"maxEdge",
                         vectorText(box.MaxEdge).c_str());
}

void CTarnMeshWriter::writeMaterial(const video::SMaterial& material)
{
    io::IAttributes* attributes = Driver ? Driver->createAttributesFromMaterial(material) : nullptr;
    if (!attributes)
        return;
    attributes->write(Writer, false, L"material");
    attributes->drop();
}

void CTarnMeshWriter::writeMeshBuffer(const IMeshBuffer* buffer)
{
    const CDrawnMeshBuffer drawn(buffer);
    Writer->writeElement(L"buffer", false);
    Writer->writeLineBreak();
    writeBoundingBox(drawn.boundingBox());
    Writer->writeLineBreak();
    writeMaterial(buffer->getMaterial());
    writeVertices(drawn);
    writeIndices(buffer);
    Writer->writeClosingTag(L"buffer");
}

void CTarnMeshWriter::writeVertices(const CDrawnMeshBuffer& drawn)
{
    const IMeshBuffer* buffer = drawn.buffer();
    const u32 type = static_cast<u32>(buffer->getVertexType());
    Writer->writeElement(L"vertices", false, L"type", type < 3 ? VERTEX_TYPE_NAMES[type] : L"",
                         L"vertexCount", countText(buffer->getVertexCount()).c_str());
    Writer->writeLineBreak();
    for (u32 i = 0; i < buffer->getVertexCount(); ++i) {
        Writer->writeText(core::stringw(vertexLine(drawn, i).c_str()).c_str());
        Writer->writeLineBreak();
    }
    Writer->writeClosingTag(L"vertices");
    Writer->writeLineBreak();
}

void CTarnMeshWriter::writeIndices(const IMeshBuffer* buffer)
{
    const u32 count = buffer->getIndexCount();
    Writer->writeElement(L"indices", false, L"indexCount", countText(count).c_str());
    Writer->writeLineBreak();
    for (u32 i = 0; i < count; ++i) {
        Writer->writeText(countText(indexAt(buffer, i)).c_str());
        if (i % INDICES_PER_LINE == INDICES_PER_LINE - 1)
            Writer->writeLineBreak();
        else
            Writer->writeText(L" ");
    }
    if (count == 0 || (count - 1) % INDICES_PER_LINE != INDICES_PER_LINE - 1)
        Writer->writeLineBreak();
    Writer->writeClosingTag(L"indices");
    Writer->writeLineBreak();
}

} // namespace scene
} // namespace tarn
