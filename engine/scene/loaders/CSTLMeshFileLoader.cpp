#include "engine/scene/loaders/CSTLMeshFileLoader.h"

#include <cstring>

#include "engine/core/numberParsing.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/loaders/loadedMeshes.h"
#include "engine/scene/loaders/stlFacet.h"
#include "engine/scene/meshes/meshFileReading.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace scene {

namespace {

struct STriangle : SSTLFacet
{
    video::SColor Color{0xFFFFFFFF};
};

// A word of a text file, pointing into the file's bytes. Like a C string it ends at a zero
// byte inside the word.
struct SToken
{
    const c8* Text;
    u32 Length;

    bool is(const c8* word) const { return std::strlen(word) == Length && std::memcmp(Text, word, Length) == 0; }
};

// The bytes of the whole file, with a zero byte after them, and a read position.
class CSTLBytes
{
public:
    explicit CSTLBytes(io::IReadFile* file) : Size(0), Position(0)
    {
        const s32 size = file->getSize();
        Bytes.set_used(size > 0 ? static_cast<u32>(size) + 1 : 1);
        const s32 got = size > 0 ? file->read(Bytes.pointer(), static_cast<u32>(size)) : 0;
        Size = got > 0 ? static_cast<u32>(got) : 0;
        Bytes[Size] = 0;
    }

    u32 size() const { return Size; }
    bool atEnd() const { return Position >= Size; }
    u32 left() const { return Size - Position; }
    const u8* here() const { return Bytes.const_pointer() + Position; }
    const u8* at(u32 position) const { return Bytes.const_pointer() + position; }
    void skip(u32 count) { Position = count < left() ? Position + count : Size; }
    void moveTo(u32 position) { Position = position < Size ? position : Size; }

    // Past the next '\n' or '\r'.
    void goNextLine()
    {
        while (!atEnd()) {
            const u8 c = Bytes[Position++];
            if (c == '\n' || c == '\r')
                return;
        }
    }

    // The next word; the whitespace byte after it is consumed.
    SToken nextToken()
    {
        while (!atEnd() && isWhitespace(Bytes[Position]))
            ++Position;
        const c8* start = reinterpret_cast<const c8*>(here());
        while (!atEnd() && !isWhitespace(Bytes[Position]))
            ++Position;
        const u32 length = static_cast<u32>(reinterpret_cast<const c8*>(here()) - start);
        skip(1);
        const void* zero = std::memchr(start, 0, length);
        return {start, zero ? static_cast<u32>(static_cast<const c8*>(zero) - start) : length};
    }

    bool expectToken(const c8* word) { return nextToken().is(word); }

    // The numbers are read in place: the whitespace or the zero byte after a word ends them.
    core::vector3df nextTextVector()
    {
        core::vector3df v;
        core::parseFloatMove(nextToken().Text, v.X);
        core::parseFloatMove(nextToken().Text, v.Y);
        core::parseFloatMove(nextToken().Text, v.Z);
        return v;
    }

private:
    static bool isWhitespace(u8 c) { return c == ' ' || (c >= 9 && c <= 13); }

    core::array<u8> Bytes;
    u32 Size;
    u32 Position;
};

core::vector3df binaryVector(const u8* bytes)
{
    return core::vector3df(readLittleEndianFloat(bytes), readLittleEndianFloat(bytes + 4),
                           readLittleEndianFloat(bytes + 8));
}

// One whole 50-byte record; a record cut short by the end of the file is dropped.
bool readBinaryTriangle(CSTLBytes& bytes, STriangle& triangle)
{
    if (bytes.left() < STL_BINARY_RECORD_SIZE) {
        bytes.skip(bytes.left());
        return false;
    }
    const u8* record = bytes.here();
    triangle.Normal = binaryVector(record);
    for (u32 i = 0; i < 3; ++i)
        triangle.Corners[i] = binaryVector(record + 12 + 12 * i);
    const u16 attribute = readLittleEndian16(record + 48);
    triangle.Color = (attribute & 0x8000) ? video::SColor(video::A1R5G5B5toA8R8G8B8(attribute)) : video::SColor(0xFFFFFFFF);
    bytes.skip(STL_BINARY_RECORD_SIZE);
    return true;
}

enum E_TEXT_FACET
{
    ETF_FACET,
    ETF_END,
    ETF_BROKEN
};

E_TEXT_FACET readTextTriangle(CSTLBytes& bytes, STriangle& triangle)
{
    const SToken first = bytes.nextToken();
    if (first.is("endsolid"))
        return ETF_END;
    if (!first.is("facet") || !bytes.expectToken("normal"))
        return ETF_BROKEN;
    triangle.Normal = bytes.nextTextVector();
    if (!bytes.expectToken("outer") || !bytes.expectToken("loop"))
        return ETF_BROKEN;
    for (u32 i = 0; i < 3; ++i) {
        if (!bytes.expectToken("vertex"))
            return ETF_BROKEN;
        triangle.Corners[i] = bytes.nextTextVector();
    }
    if (!bytes.expectToken("endloop") || !bytes.expectToken("endfacet"))
        return ETF_BROKEN;
    return ETF_FACET;
}

// Appends a triangle, opening a new buffer when its three vertices would not fit under
// 16-bit indices.
class CTriangleCollector
{
public:
    explicit CTriangleCollector(SMesh* mesh) : Mesh(mesh), Buffer(nullptr) { startBuffer(); }

    void add(const STriangle& triangle)
    {
        if (Buffer->Vertices.size() + 3 > MAX_16BIT_INDEX)
            startBuffer();
        for (const core::vector3df& corner : triangle.Corners) {
            Buffer->Indices.push_back(static_cast<u16>(Buffer->Vertices.size()));
            const core::vector3df& n = triangle.Normal;
            Buffer->Vertices.push_back(
                video::S3DVertex(corner.X, corner.Y, corner.Z, n.X, n.Y, n.Z, triangle.Color, 0, 0));
        }
    }

private:
    void startBuffer()
    {
        Buffer = new CMeshBuffer<video::S3DVertex>();
        Mesh->addMeshBuffer(Buffer);
        Buffer->drop();
    }

    SMesh* Mesh;
    CMeshBuffer<video::S3DVertex>* Buffer;
};

bool readTriangles(CSTLBytes& bytes, bool binary, SMesh* mesh)
{
    CTriangleCollector collector(mesh);
    STriangle triangle;
    while (!bytes.atEnd()) {
        if (binary) {
            if (readBinaryTriangle(bytes, triangle))
                collector.add(triangle);
            continue;
        }
        const E_TEXT_FACET facet = readTextTriangle(bytes, triangle);
        if (facet == ETF_END)
            return true;
        if (facet == ETF_BROKEN)
            return false;
        collector.add(triangle);
    }
    return true;
}

// A file of exactly the header and as many records as it counts is binary whatever its
// header says; another is text when it begins with "solid".
bool isBinary(const CSTLBytes& bytes)
{
    if (bytes.size() >= STL_BINARY_HEADER_SIZE) {
        const u32 count = static_cast<u32>(readLittleEndian32(bytes.at(STL_BINARY_HEADER_SIZE - 4)));
        if (bytes.size() == STL_BINARY_HEADER_SIZE + u64(STL_BINARY_RECORD_SIZE) * count)
            return true;
    }
    return std::memcmp(bytes.here(), "solid", 5) != 0;
}

} // namespace

bool CSTLMeshFileLoader::acceptsFileName(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".stl");
}

IAnimatedMesh* CSTLMeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file || file->getSize() < 6 || !roomForWholeFile(file))
        return nullptr;
    CSTLBytes bytes(file);
    if (bytes.size() < 6)
        return nullptr;
    const bool binary = isBinary(bytes);
    if (binary)
        bytes.moveTo(STL_BINARY_HEADER_SIZE);
    else
        bytes.goNextLine();

    SMesh* mesh = new SMesh();
    if (!readTriangles(bytes, binary, mesh)) {
        mesh->drop();
        return nullptr;
    }
    return wrapAsAnimatedMesh(mesh, EAMT_OBJ);
}

} // namespace scene
} // namespace tarn
