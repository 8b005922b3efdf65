// The loader's life cycle, the file header, the text and binary token readers, the value
// readers and syntax checks built on them, and the top-level objects.
#include "engine/scene/loaders/CXMeshFileLoader.h"

#include <cstring>

#include "engine/core/numberParsing.h"
#include "engine/core/tarnLog.h"
#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/loaders/splitFilePath.h"
#include "engine/scene/meshes/meshFileReading.h"

namespace tarn {
namespace scene {

namespace {

const u32 X_HEADER_SIZE = 16;

bool isXWhitespace(c8 c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

bool isDelimiter(c8 c)
{
    return c == ',' || c == ';' || c == '{' || c == '}';
}

bool startsNumber(c8 c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The text of the binary tokens without payload, by code; null for codes that are none.
const c8* simpleBinaryToken(u16 code)
{
    switch (code) {
    case 10: return "{";
    case 11: return "}";
    case 12: return "(";
    case 13: return ")";
    case 14: return "[";
    case 15: return "]";
    case 16: return "<";
    case 17: return ">";
    case 18: return ".";
    case 19: return ",";
    case 20: return ";";
    case 31: return "template";
    case 40: return "WORD";
    case 41: return "DWORD";
    case 42: return "FLOAT";
    case 43: return "DOUBLE";
    case 44: return "CHAR";
    case 45: return "UCHAR";
    case 46: return "SWORD";
    case 47: return "SDWORD";
    case 48: return "void";
    case 49: return "string";
    case 50: return "unicode";
    case 51: return "cstring";
    case 52: return "array";
    default: return nullptr;
    }
}

} // namespace

CXMeshFileLoader::CXMeshFileLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem)
    : SceneManager(sceneManager), FileSystem(fileSystem), AnimatedMesh(nullptr), MajorVersion(0), MinorVersion(0),
      BinaryFormat(false), BinaryNumCount(0), P(nullptr), End(nullptr), FloatSize(0), Line(0), FrameDepth(0)
{
}

CXMeshFileLoader::~CXMeshFileLoader()
{
    resetToIdle();
}

bool CXMeshFileLoader::acceptsFileName(const c8* fileName) const
{
    const std::size_t length = fileName ? std::strlen(fileName) : 0;
    return length >= 2 && std::strcmp(fileName + length - 2, ".x") == 0;
}

IAnimatedMesh* CXMeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file)
        return nullptr;
    const CRefusalWatch refusals;
    AnimatedMesh = new CSkinnedMesh();
    IAnimatedMesh* result = nullptr;
    if (load(file) && !refusals.refused()) {
        AnimatedMesh->finishSetup();
        result = AnimatedMesh;
    } else {
        AnimatedMesh->drop();
    }
    AnimatedMesh = nullptr;
    resetToIdle();
    return result;
}

void CXMeshFileLoader::resetToIdle()
{
    MajorVersion = 0;
    MinorVersion = 0;
    BinaryFormat = false;
    BinaryNumCount = 0;
    FloatSize = 0;
    P = nullptr;
    End = nullptr;
    FrameDepth = 0;
    TemplateMaterials.clear();
    std::vector<c8>().swap(Buffer);
    for (u32 i = 0; i < Meshes.size(); ++i)
        delete Meshes[i];
    Meshes.clear();
}

bool CXMeshFileLoader::load(io::IReadFile* file)
{
    if (!loadFileBuffer(file))
        return false;
    while (parseTopLevelObject()) {
    }
    buildSkinnedMesh();
    return true;
}

bool CXMeshFileLoader::loadFileBuffer(io::IReadFile* file)
{
    // Every header field must be there, so files of 12 to 15 bytes are too small as well.
    const s32 size = file->getSize();
    if (size < static_cast<s32>(X_HEADER_SIZE)) {
        logText("X File is too small.", LOG_WARNING);
        return false;
    }
    if (!roomForWholeFile(file))
        return false;
    Buffer.assign(static_cast<std::size_t>(size) + 1, 0);
    if (file->read(Buffer.data(), static_cast<u32>(size)) != size) {
        logText("Could not read from x file.", LOG_WARNING);
        return false;
    }
    Line = 1;
    End = Buffer.data() + size;
    const c8* header = Buffer.data();
    if (std::strncmp(header, "xof ", 4) != 0) {
        logText("Not an x file, wrong header.", LOG_WARNING);
        return false;
    }
    MajorVersion = static_cast<u32>(core::parseDecimalInt(core::stringc(header + 4, 2).c_str()));
    MinorVersion = static_cast<u32>(core::parseDecimalInt(core::stringc(header + 6, 2).c_str()));
    if (std::strncmp(header + 8, "txt ", 4) == 0) {
        BinaryFormat = false;
    } else if (std::strncmp(header + 8, "bin ", 4) == 0) {
        BinaryFormat = true;
    } else {
        logText("Only uncompressed x files currently supported.", LOG_WARNING);
        return false;
    }
    BinaryNumCount = 0;
    if (std::strncmp(header + 12, "0032", 4) == 0) {
        FloatSize = 4;
    } else if (std::strncmp(header + 12, "0064", 4) == 0) {
        FloatSize = 8;
    } else {
        logText("Float size not supported.", LOG_WARNING);
        return false;
    }
    P = header + X_HEADER_SIZE;
    if (!BinaryFormat)
        skipLine();
    FilePath = splitFilePath(file->getFileName(), true);
    return true;
}

// ---- top level --------------------------------------------------------------------------

bool CXMeshFileLoader::parseTopLevelObject()
{
    const core::stringc token = readToken();
    if (token.size() == 0)
        return false;
    if (token == "template")
        return parseTemplate();
    if (token == "Frame")
        return parseFrame(nullptr);
    if (token == "Mesh") {
        SXMesh* mesh = new SXMesh();
        Meshes.push_back(mesh);
        return parseMesh(*mesh);
    }
    if (token == "AnimationSet")
        return parseAnimationSet();
    if (token == "Material") {
        TemplateMaterials.push_back(SXTemplateMaterial());
        TemplateMaterials.getLast().Name = readToken();
        return parseMaterial(TemplateMaterials.getLast().Material);
    }
    if (token == "}") {
        logText("} found in dataObject", LOG_WARNING);
        return true;
    }
    logTextWithHint("Unknown data object in animation of .x file", token.c_str(), LOG_WARNING);
    return skipUnknownObject();
}

bool CXMeshFileLoader::parseTemplate()
{
    core::stringc name;
    if (!openObject(&name)) {
        logTextWithHint("Left delimiter in template data object missing.", name.c_str(), LOG_ERROR);
        return failWithLine(nullptr);
    }
    readToken();
    for (;;) {
        const core::stringc token = readToken();
        if (token.size() == 0)
            return false;
        if (token == "}")
            return true;
    }
}

// ---- tokens -----------------------------------------------------------------------------

core::stringc CXMeshFileLoader::readToken()
{
    return BinaryFormat ? readBinaryToken() : readTextToken();
}

core::stringc CXMeshFileLoader::readTextToken()
{
    skipWhitespace();
    const c8* start = P;
    while (P != End && !isXWhitespace(*P)) {
        if (isDelimiter(*P)) {
            if (P == start)
                ++P;
            break;
        }
        ++P;
    }
    return core::stringc(start, static_cast<u32>(P - start));
}

core::stringc CXMeshFileLoader::readBinaryToken()
{
    const u16 code = readBinaryWord();
    if (const c8* simple = simpleBinaryToken(code))
        return simple;
    u64 skipped = 0;
    const c8* text = "";
    switch (code) {
    case 1:
    case 2: {
        const u32 length = readBinaryDWord();
        const u64 withEnd = static_cast<u64>(length) + (code == 2 ? 2 : 0);
        if (withEnd > bytesLeft()) {
            P = End;
            return "";
        }
        const core::stringc name(P, length);
        P += withEnd;
        return name;
    }
    case 3:
        skipped = 4;
        text = "<integer>";
        break;
    case 5:
        skipped = 16;
        text = "<guid>";
        break;
    case 6:
        skipped = static_cast<u64>(readBinaryDWord()) * 4;
        text = "<int_list>";
        break;
    case 7:
        skipped = static_cast<u64>(readBinaryDWord()) * FloatSize;
        text = "<flt_list>";
        break;
    default:
        return "";
    }
    if (skipped > bytesLeft()) {
        P = End;
        return "";
    }
    P += skipped;
    return text;
}

bool CXMeshFileLoader::readQuotedString(core::stringc& out)
{
    if (BinaryFormat) {
        out = readToken();
        return true;
    }
    skipWhitespace();
    if (P == End || *P != '"')
        return false;
    const c8* start = ++P;
    while (P != End && *P != '"')
        ++P;
    if (P == End)
        return false;
    out = core::stringc(start, static_cast<u32>(P - start));
    ++P;
    if (P == End || *P != ';')
        return false;
    ++P;
    return true;
}

// ---- numbers and values -----------------------------------------------------------------

bool CXMeshFileLoader::nextBinaryNumber(u16 listCode, u32 valueSize)
{
    if (BinaryNumCount == 0) {
        const u16 code = readBinaryWord();
        BinaryNumCount = code == listCode ? readBinaryDWord() : 1;
        if (static_cast<u64>(BinaryNumCount) * valueSize > bytesLeft()) {
            BinaryNumCount = 0;
            P = End;
        }
        if (BinaryNumCount == 0)
            return false;
    }
    if (valueSize > bytesLeft()) {
        BinaryNumCount = 0;
        P = End;
        return false;
    }
    --BinaryNumCount;
    return true;
}

u32 CXMeshFileLoader::readInt()
{
    if (BinaryFormat)
        return nextBinaryNumber(6, 4) ? readBinaryDWord() : 0;
    skipToNumber();
    if (P == End)
        return 0;
    const c8* after = P;
    const s32 value = core::parseDecimalInt(P, &after);
    // A lone sign or point is no number: step over it.
    P = after == P ? P + 1 : after;
    return static_cast<u32>(value);
}

f32 CXMeshFileLoader::readFloat()
{
    if (BinaryFormat) {
        if (!nextBinaryNumber(7, FloatSize))
            return 0.0f;
        if (FloatSize == 8) {
            f64 value;
            std::memcpy(&value, P, 8);
            P += 8;
            return static_cast<f32>(value);
        }
        f32 value;
        std::memcpy(&value, P, 4);
        P += 4;
        return value;
    }
    skipToNumber();
    if (P == End)
        return 0.0f;
    f32 value = 0.0f;
    const c8* after = core::parseFloatMove(P, value);
    P = after == P ? P + 1 : after;
    return value;
}

void CXMeshFileLoader::readVector3(core::vector3df& out)
{
    out.X = readFloat();
    out.Y = readFloat();
    out.Z = readFloat();
}

bool CXMeshFileLoader::readOptionalSemicolonToken()
{
    return BinaryFormat || readToken() == ";";
}

bool CXMeshFileLoader::readColorRGB(video::SColor& out)
{
    const f32 red = readFloat();
    const f32 green = readFloat();
    const f32 blue = readFloat();
    out = video::SColorf(red, green, blue, 1.0f).toSColor();
    return readOptionalSemicolonToken();
}

bool CXMeshFileLoader::readColorRGBA(video::SColor& out)
{
    const f32 red = readFloat();
    const f32 green = readFloat();
    const f32 blue = readFloat();
    const f32 alpha = readFloat();
    out = video::SColorf(red, green, blue, alpha).toSColor();
    return readOptionalSemicolonToken();
}

bool CXMeshFileLoader::readMatrix(core::matrix4& out)
{
    f32* elements = out.pointer();
    for (u32 i = 0; i < 16; ++i)
        elements[i] = readFloat();
    return readOptionalSemicolonToken();
}

bool CXMeshFileLoader::countFits(u64 count) const
{
    return count * (BinaryFormat ? 4 : 1) <= bytesLeft();
}

bool CXMeshFileLoader::roomFor(u64 count, u64 bytes) const
{
    return countFits(count) && core::CAllocationOwner::allows(bytes);
}

// ---- syntax checks ----------------------------------------------------------------------

bool CXMeshFileLoader::openObject(core::stringc* name)
{
    const core::stringc token = readToken();
    if (token == "{")
        return true;
    if (name)
        *name = token;
    return readToken() == "{";
}

bool CXMeshFileLoader::expectSemicolon()
{
    return BinaryFormat || readToken() == ";";
}

bool CXMeshFileLoader::expectTwoSemicolons()
{
    return BinaryFormat || (readToken() == ";" && readToken() == ";");
}

bool CXMeshFileLoader::expectSemicolonOrBrace(bool& closed)
{
    closed = false;
    if (BinaryFormat)
        return true;
    const core::stringc token = readToken();
    if (token == "}")
        closed = true;
    return closed || token == ";";
}

bool CXMeshFileLoader::expectClosingBrace()
{
    return readToken() == "}";
}

bool CXMeshFileLoader::skipUnknownObject()
{
    for (;;) {
        const core::stringc token = readToken();
        if (token.size() == 0)
            return false;
        if (token == "{")
            break;
    }
    for (u32 depth = 1; depth > 0;) {
        const core::stringc token = readToken();
        if (token.size() == 0)
            return false;
        if (token == "{")
            ++depth;
        else if (token == "}")
            --depth;
    }
    return true;
}

bool CXMeshFileLoader::failWithLine(const c8* message)
{
    if (message)
        logText(message, LOG_WARNING);
    logTextWithHint("Line", core::stringc(Line).c_str(), LOG_ERROR);
    return false;
}

// ---- skipping ---------------------------------------------------------------------------

void CXMeshFileLoader::skipLine()
{
    while (P != End && *P != '\n' && *P != '\r')
        ++P;
    if (P != End) {
        ++P;
        ++Line;
    }
}

void CXMeshFileLoader::skipWhitespace()
{
    while (P != End) {
        if (*P == '#' || (*P == '/' && P + 1 != End && P[1] == '/')) {
            skipLine();
        } else if (isXWhitespace(*P)) {
            if (*P == '\n')
                ++Line;
            ++P;
        } else {
            break;
        }
    }
}

void CXMeshFileLoader::skipToNumber()
{
    while (P != End && !startsNumber(*P)) {
        if (*P == '#' || (*P == '/' && P + 1 != End && P[1] == '/'))
            skipLine();
        else
            ++P;
    }
}

u16 CXMeshFileLoader::readBinaryWord()
{
    if (bytesLeft() < 2) {
        P = End;
        return 0;
    }
    const u16 value = readLittleEndian16(reinterpret_cast<const u8*>(P));
    P += 2;
    return value;
}

u32 CXMeshFileLoader::readBinaryDWord()
{
    if (bytesLeft() < 4) {
        P = End;
        return 0;
    }
    const u32 value = static_cast<u32>(readLittleEndian32(reinterpret_cast<const u8*>(P)));
    P += 4;
    return value;
}

} // namespace scene
} // namespace tarn
