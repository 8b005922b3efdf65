// The document reader's header, chunk framing and primitive values. Values are assembled
// from little-endian bytes; a value whose bytes are missing starts from zero.
#include "player/document/CQueltDeserializer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "engine/device/TarnwickDevice.h"
#include "engine/io/IReadFile.h"
#include "player/document/EDocumentChunk.h"
#include "sound/ISoundEngine.h"

using namespace tarn;

namespace {

// Longer strings are not read at all: the count stays in the stream's past and the text's
// bytes are read as what follows.
const u32 MAX_STRING_LENGTH = 104857600;

bool isMagic(const c8 bytes[4])
{
    return std::memcmp(bytes, DOCUMENT_MAGIC, 4) == 0 || std::memcmp(bytes, DOCUMENT_MAGIC_CAPITAL_T, 4) == 0;
}

} // namespace

s32 checkVersion(const c8 version[4])
{
    for (u32 i = 0; i < 4; ++i) {
        const signed char document = static_cast<signed char>(version[i]);
        const signed char player = static_cast<signed char>(DOCUMENT_VERSION[i]);
        if (document != player)
            return document > player ? 1 : 0;
    }
    return 0;
}

CQueltDeserializer::CQueltDeserializer(io::IReadFile* file, TarnwickDevice* device, wavrel::ISoundEngine* soundEngine)
    : File(file), Device(device), SoundEngine(soundEngine), SceneChangeListener(nullptr), CreationTable(nullptr), ChunkSize(0), ChunkEnd(0)
{
    if (File)
        File->grab();
    if (Device)
        Device->grab();
    if (SoundEngine)
        SoundEngine->grab();
}

CQueltDeserializer::~CQueltDeserializer()
{
    if (SoundEngine)
        SoundEngine->drop();
    if (Device)
        Device->drop();
    if (File)
        File->drop();
}

s32 CQueltDeserializer::getFileSize() const
{
    return File ? File->getSize() : 0;
}

s32 CQueltDeserializer::getPosition() const
{
    return File ? File->getPos() : 0;
}

s32 CQueltDeserializer::getLimit() const
{
    return WalkEnds.empty() ? getFileSize() : WalkEnds.getLast();
}

void CQueltDeserializer::seekTo(s32 position)
{
    if (File)
        File->seek(position);
}

u32 CQueltDeserializer::getBytesLeft() const
{
    const s32 limit = getLimit();
    const s32 position = getPosition();
    return position < limit ? static_cast<u32>(limit - position) : 0;
}

bool CQueltDeserializer::readHeader(u32& version)
{
    c8 magic[4] = {};
    readBytes(magic, 4);
    if (!isMagic(magic))
        return false;
    c8 characters[4] = {};
    readBytes(characters, 4);
    std::memcpy(&version, characters, 4);
    readS32();
    return true;
}

u16 CQueltDeserializer::openChunk()
{
    const s64 headerStart = getPosition();
    const u16 tag = readU16();
    const u32 size = static_cast<u32>(readS32());
    const s64 start = getPosition();
    const s64 claimedEnd = headerStart + DOCUMENT_CHUNK_HEADER_SIZE + size;
    // A header read at the end is no chunk.
    if (headerStart < getFileSize() && claimedEnd > getFileSize())
        noteCutChunk(tag, headerStart, claimedEnd);
    const s64 end = std::min<s64>(start + size, getLimit());
    ChunkEnd = static_cast<s32>(std::max<s64>(end, start));
    ChunkSize = static_cast<u32>(ChunkEnd - start);
    return tag;
}

void CQueltDeserializer::noteCutChunk(u16 tag, s64 headerStart, s64 end)
{
    if (Damage.size() > 0)
        return;
    c8 text[128];
    std::snprintf(text, sizeof(text),
                  "chunk %u from byte %lld runs to byte %lld, past the end of the document at byte %d",
                  static_cast<u32>(tag), static_cast<long long>(headerStart), static_cast<long long>(end), getFileSize());
    Damage = text;
}

void CQueltDeserializer::skipChunk()
{
    seekTo(ChunkEnd);
}

bool CQueltDeserializer::isEndOfFile() const
{
    return getPosition() >= getFileSize();
}

SQueltPassedOverChunk CQueltDeserializer::readPassedOverChunk(u16 tag, s32 payloadStart)
{
    const s32 end = ChunkEnd;
    SQueltPassedOverChunk chunk;
    chunk.Tag = tag;
    if (end > payloadStart) {
        seekTo(payloadStart);
        chunk.Payload.resize(static_cast<u32>(end - payloadStart));
        chunk.Payload.resize(static_cast<u32>(readBytes(chunk.Payload.data(), static_cast<u32>(chunk.Payload.size()))));
    }
    seekTo(end);
    return chunk;
}

void CQueltDeserializer::stepBackOverChunkHeader()
{
    seekTo(getPosition() - static_cast<s32>(DOCUMENT_CHUNK_HEADER_SIZE));
}

void CQueltDeserializer::rewind()
{
    seekTo(0);
}

s32 CQueltDeserializer::readBytes(void* buffer, u32 count)
{
    if (!File || count == 0)
        return 0;
    const s32 read = File->read(buffer, count);
    return read > 0 ? read : 0;
}

u16 CQueltDeserializer::readU16()
{
    u8 bytes[2] = {};
    readBytes(bytes, 2);
    return static_cast<u16>(bytes[0] | (bytes[1] << 8));
}

s32 CQueltDeserializer::readS32()
{
    u8 bytes[4] = {};
    readBytes(bytes, 4);
    const u32 value = static_cast<u32>(bytes[0]) | (static_cast<u32>(bytes[1]) << 8)
        | (static_cast<u32>(bytes[2]) << 16) | (static_cast<u32>(bytes[3]) << 24);
    return static_cast<s32>(value);
}

f32 CQueltDeserializer::readF32()
{
    const s32 bits = readS32();
    f32 value;
    std::memcpy(&value, &bits, 4);
    return value;
}

u8 CQueltDeserializer::readU8()
{
    u8 value = 0;
    readBytes(&value, 1);
    return value;
}

bool CQueltDeserializer::readBool()
{
    return readU8() != 0;
}

core::stringc& CQueltDeserializer::readString(core::stringc& out)
{
    const u32 count = static_cast<u32>(readS32());
    if (count > MAX_STRING_LENGTH)
        return out;
    // Only the bytes that are there are allocated and read.
    const u32 present = std::min(count, getBytesLeft());
    core::array<c8> text;
    text.set_used(present);
    const s32 read = readBytes(text.pointer(), present);
    out = core::stringc(text.const_pointer(), static_cast<u32>(read));
    return out;
}

void CQueltDeserializer::readF32Into(f32& value)
{
    u8 bytes[4];
    if (readBytes(bytes, 4) == 4)
        std::memcpy(&value, bytes, 4);
}

void CQueltDeserializer::readF32sInto(std::initializer_list<f32*> values)
{
    for (f32* value : values)
        readF32Into(*value);
}

core::vector3df& CQueltDeserializer::readVector3df(core::vector3df& out)
{
    out.set(0.f, 0.f, 0.f);
    readF32sInto({&out.X, &out.Y, &out.Z});
    return out;
}

core::vector2df& CQueltDeserializer::readVector2df(core::vector2df& out)
{
    out = core::vector2df(0.f, 0.f);
    readF32sInto({&out.X, &out.Y});
    return out;
}

video::SColorf& CQueltDeserializer::readColorf(video::SColorf& out)
{
    out = video::SColorf();
    readF32sInto({&out.r, &out.g, &out.b, &out.a});
    return out;
}

core::quaternion& CQueltDeserializer::readQuaternion(core::quaternion& out)
{
    out = core::quaternion();
    readF32sInto({&out.W, &out.X, &out.Y, &out.Z});
    return out;
}

core::aabbox3df& CQueltDeserializer::readBox3df(core::aabbox3df& out)
{
    out.MinEdge.set(-1.f, -1.f, -1.f);
    out.MaxEdge.set(1.f, 1.f, 1.f);
    readF32sInto({&out.MinEdge.X, &out.MinEdge.Y, &out.MinEdge.Z, &out.MaxEdge.X, &out.MaxEdge.Y, &out.MaxEdge.Z});
    return out;
}

// The matrix's identity flag is cleared by the element writes.
core::matrix4& CQueltDeserializer::readMatrix(core::matrix4& out)
{
    f32* elements = out.pointer();
    for (u32 i = 0; i < 16; ++i)
        readF32Into(elements[i]);
    return out;
}
