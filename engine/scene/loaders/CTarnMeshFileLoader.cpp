#include "engine/scene/loaders/CTarnMeshFileLoader.h"

#include <cstring>
#include <cwchar>

#include "engine/core/numberParsing.h"
#include "engine/core/tarnMath.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SAnimatedMesh.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/meshes/meshFileReading.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

bool isXMLWhitespace(c8 c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool named(const io::IXMLReader* reader, const wchar_t* name)
{
    return core::stringw(name) == reader->getNodeName();
}

// The text of a text node, one byte per character; characters beyond one byte can be no
// part of a number and become '?'.
class CNodeText
{
public:
    explicit CNodeText(const wchar_t* text)
    {
        const u32 length = text ? static_cast<u32>(std::wcslen(text)) : 0;
        Text.set_used(length + 1);
        for (u32 i = 0; i < length; ++i)
            Text[i] = (text[i] & 0xFFFF) < 0x100 ? static_cast<c8>(text[i]) : '?';
        Text[length] = 0;
        P = Text.const_pointer();
    }

    u32 length() const { return Text.size() - 1; }
    bool atEnd() const { return *P == 0; }

    void skipWhitespace()
    {
        while (isXMLWhitespace(*P))
            ++P;
    }

    // false when no number stands there.
    bool readFloat(f32& value)
    {
        skipWhitespace();
        const c8* after = core::parseFloatMove(P, value);
        const bool moved = after != P;
        P = after;
        return moved;
    }

    bool readVector(core::vector3df& v) { return readFloat(v.X) && readFloat(v.Y) && readFloat(v.Z); }
    bool readPair(core::vector2df& v) { return readFloat(v.X) && readFloat(v.Y); }

    // Up to eight hexadecimal digits, then the rest of the word and the whitespace after it.
    bool readColor(video::SColor& color)
    {
        skipWhitespace();
        u32 value = 0;
        u32 digits = 0;
        for (; digits < 8 && hexDigit(*P) >= 0; ++digits, ++P)
            value = value << 4 | static_cast<u32>(hexDigit(*P));
        color.color = value;
        while (*P && !isXMLWhitespace(*P))
            ++P;
        skipWhitespace();
        return digits > 0;
    }

private:
    static s32 hexDigit(c8 c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    core::array<c8> Text;
    const c8* P;
};

bool readVertex(CNodeText& text, video::S3DVertex& v)
{
    return text.readVector(v.Pos) && text.readVector(v.Normal) && text.readColor(v.Color) && text.readPair(v.TCoords);
}

bool readVertex(CNodeText& text, video::S3DVertex2TCoords& v)
{
    return readVertex(text, static_cast<video::S3DVertex&>(v)) && text.readPair(v.TCoords2);
}

bool readVertex(CNodeText& text, video::S3DVertexTangents& v)
{
    return readVertex(text, static_cast<video::S3DVertex&>(v)) && text.readVector(v.Tangent)
           && text.readVector(v.Binormal);
}

// Fewest characters one vertex of fieldCount fields takes: a digit and a separator each.
u32 mostVerticesIn(u32 textLength, u32 fieldCount)
{
    return textLength / (2 * fieldCount) + 1;
}

template <class T>
u32 fieldCountOf();
template <>
u32 fieldCountOf<video::S3DVertex>()
{
    return 9;
}
template <>
u32 fieldCountOf<video::S3DVertex2TCoords>()
{
    return 11;
}
template <>
u32 fieldCountOf<video::S3DVertexTangents>()
{
    return 15;
}

// At most count vertices; reading stops at the end of the text or at a field that holds
// no number. None when the allocation owner has no room for them.
template <class T>
void readVertices(const wchar_t* nodeText, u32 count, CMeshBuffer<T>* buffer)
{
    CNodeText text(nodeText);
    const u32 most = mostVerticesIn(text.length(), fieldCountOf<T>());
    if (!core::CAllocationOwner::allows(u64(count < most ? count : most) * sizeof(T)))
        return;
    buffer->Vertices.reallocate(count < most ? count : most);
    for (u32 i = 0; i < count; ++i) {
        text.skipWhitespace();
        if (text.atEnd())
            return;
        T vertex;
        if (!readVertex(text, vertex))
            return;
        buffer->Vertices.push_back(vertex);
    }
}

// At most count indices, each truncated toward zero and cut to its low 16 bits.
void readIndices(const wchar_t* nodeText, u32 count, core::array<u16>& indices)
{
    CNodeText text(nodeText);
    const u32 most = text.length() / 2 + 1;
    indices.reallocate(count < most ? count : most);
    for (u32 i = 0; i < count; ++i) {
        text.skipWhitespace();
        f32 value = 0;
        if (text.atEnd() || !text.readFloat(value))
            return;
        indices.push_back(static_cast<u16>(core::truncateToS32(value)));
    }
}

// Drops every triangle that names a vertex the buffer does not have.
template <class T>
void dropTrianglesOutsideVertices(CMeshBuffer<T>* buffer)
{
    core::array<u16>& indices = buffer->Indices;
    const u32 vertexCount = buffer->Vertices.size();
    u32 kept = 0;
    for (u32 first = 0; first < indices.size(); first += 3) {
        const u32 end = first + 3 < indices.size() ? first + 3 : indices.size();
        bool inside = true;
        for (u32 i = first; i < end; ++i)
            inside = inside && indices[i] < vertexCount;
        for (u32 i = first; inside && i < end; ++i)
            indices[kept++] = indices[i];
    }
    indices.set_used(kept);
}

// The buffer of one "vertices" element while its texts are read.
struct SBufferInProgress
{
    CMeshBuffer<video::S3DVertex>* Standard = nullptr;
    CMeshBuffer<video::S3DVertex2TCoords>* TwoTCoords = nullptr;
    CMeshBuffer<video::S3DVertexTangents>* Tangents = nullptr;

    IMeshBuffer* result() const
    {
        if (Standard)
            return Standard;
        if (TwoTCoords)
            return TwoTCoords;
        return Tangents;
    }

    void create(const core::stringw& type, const video::SMaterial& material)
    {
        if (type == L"standard")
            Standard = withMaterial(new CMeshBuffer<video::S3DVertex>(), material);
        else if (type == L"2tcoords")
            TwoTCoords = withMaterial(new CMeshBuffer<video::S3DVertex2TCoords>(), material);
        else if (type == L"tangents")
            Tangents = withMaterial(new CMeshBuffer<video::S3DVertexTangents>(), material);
    }

    template <class F>
    void apply(F&& f)
    {
        if (Standard)
            f(Standard);
        else if (TwoTCoords)
            f(TwoTCoords);
        else if (Tangents)
            f(Tangents);
    }

private:
    template <class B>
    static B* withMaterial(B* buffer, const video::SMaterial& material)
    {
        buffer->Material = material;
        return buffer;
    }
};

u32 countAttribute(const io::IXMLReader* reader, const wchar_t* name)
{
    const s32 count = reader->getAttributeValueAsInt(name);
    return count > 0 ? static_cast<u32>(count) : 0;
}

} // namespace

CTarnMeshFileLoader::CTarnMeshFileLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem)
    : SceneManager(sceneManager), FileSystem(fileSystem)
{
}

bool CTarnMeshFileLoader::acceptsFileName(const c8* fileName) const
{
    return fileName && (std::strstr(fileName, ".xml") || std::strstr(fileName, ".tarnmesh"));
}

IAnimatedMesh* CTarnMeshFileLoader::createMesh(io::IReadFile* file)
{
    // The reader keeps the file's bytes and their text, a wide character for each byte at most.
    const CRefusalWatch refusals;
    const s32 size = file ? file->getSize() : 0;
    if (!file || !core::CAllocationOwner::allows(u64(size > 0 ? size : 0) * (1 + sizeof(wchar_t))))
        return nullptr;
    io::IXMLReader* reader = FileSystem ? FileSystem->createXMLReader(file) : nullptr;
    if (!reader)
        return nullptr;
    IAnimatedMesh* mesh = nullptr;
    while (reader->read()) {
        if (reader->getNodeType() != io::XML_NODE_ELEMENT)
            continue;
        if (named(reader, L"mesh")) {
            mesh = readMesh(reader);
            break;
        }
        skipSection(reader);
    }
    reader->drop();
    if (mesh && refusals.refused()) {
        mesh->drop();
        return nullptr;
    }
    return mesh;
}

void CTarnMeshFileLoader::skipSection(io::IXMLReader* reader)
{
    if (reader->isEmptyElement())
        return;
    u32 depth = 1;
    while (depth > 0 && reader->read()) {
        if (reader->getNodeType() == io::XML_NODE_ELEMENT && !reader->isEmptyElement())
            ++depth;
        else if (reader->getNodeType() == io::XML_NODE_ELEMENT_END)
            --depth;
    }
}

IAnimatedMesh* CTarnMeshFileLoader::readMesh(io::IXMLReader* reader)
{
    SAnimatedMesh* animatedMesh = new SAnimatedMesh(nullptr, EAMT_UNKNOWN);
    SMesh* mesh = new SMesh();
    animatedMesh->addMesh(mesh);
    mesh->drop();

    if (!reader->isEmptyElement()) {
        while (reader->read()) {
            if (reader->getNodeType() == io::XML_NODE_ELEMENT_END && named(reader, L"mesh"))
                break;
            if (reader->getNodeType() != io::XML_NODE_ELEMENT || named(reader, L"boundingBox"))
                continue;
            if (!named(reader, L"buffer")) {
                skipSection(reader);
                continue;
            }
            if (IMeshBuffer* buffer = readMeshBuffer(reader)) {
                mesh->addMeshBuffer(buffer);
                buffer->drop();
            }
        }
    }
    mesh->recalculateBoundingBox();
    animatedMesh->recalculateBoundingBox();
    return animatedMesh;
}

IMeshBuffer* CTarnMeshFileLoader::readMeshBuffer(io::IXMLReader* reader)
{
    if (reader->isEmptyElement())
        return nullptr;
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    video::SMaterial material;
    SBufferInProgress buffer;
    u32 vertexCount = 0;
    u32 indexCount = 0;
    bool insideVertices = false;
    bool insideIndices = false;

    while (reader->read()) {
        const io::E_XML_NODE_TYPE type = reader->getNodeType();
        if (type == io::XML_NODE_ELEMENT_END && named(reader, L"buffer"))
            break;
        if (type == io::XML_NODE_ELEMENT && named(reader, L"material") && driver && !reader->isEmptyElement()) {
            io::IAttributes* attributes = FileSystem->createEmptyAttributes(driver);
            attributes->read(reader, true, L"material");
            driver->fillMaterialStructureFromAttribute(material, attributes);
            attributes->drop();
        } else if (type == io::XML_NODE_ELEMENT && named(reader, L"vertices")) {
            vertexCount = countAttribute(reader, L"vertexCount");
            insideVertices = !reader->isEmptyElement();
            // A second "vertices" element adds nothing.
            if (!buffer.result())
                buffer.create(core::stringw(reader->getAttributeValueSafe(L"type")), material);
        } else if (type == io::XML_NODE_ELEMENT && named(reader, L"indices")) {
            indexCount = countAttribute(reader, L"indexCount");
            insideIndices = !reader->isEmptyElement();
        } else if (type == io::XML_NODE_TEXT && insideVertices) {
            buffer.apply([&](auto* b) { readVertices(reader->getNodeData(), vertexCount, b); });
            insideVertices = false;
        } else if (type == io::XML_NODE_TEXT && insideIndices) {
            buffer.apply([&](auto* b) { readIndices(reader->getNodeData(), indexCount, b->Indices); });
            insideIndices = false;
        }
    }
    buffer.apply([](auto* b) {
        dropTrianglesOutsideVertices(b);
        b->recalculateBoundingBox();
    });
    return buffer.result();
}

} // namespace scene
} // namespace tarn
