// The document writer's chunk framing and primitive values.
#include "player/document/CQueltSerializer.h"

#include <cstring>

#include "engine/io/IWriteFile.h"
#include "player/document/EDocumentChunk.h"

using namespace tarn;

CQueltSerializer::CQueltSerializer(io::IWriteFile* file)
    : File(file), VideoDriver(nullptr), MeshCache(nullptr), KeepFileNames(false), WriteMetaData(false),
      HasCopyFolder(false)
{
    if (File)
        File->grab();
}

CQueltSerializer::~CQueltSerializer()
{
    if (File)
        File->drop();
}

void CQueltSerializer::setCopyFolder(const c8* folder)
{
    HasCopyFolder = folder != nullptr;
    CopyFolder = folder ? folder : "";
}

s32 CQueltSerializer::getPosition() const
{
    return File ? File->getPos() : 0;
}

void CQueltSerializer::openChunk(u16 tag)
{
    writeU16(tag);
    writeS32(0);
    OpenChunks.push_back({tag, getPosition()});
}

void CQueltSerializer::closeChunk(u16 /*tag*/)
{
    if (OpenChunks.empty() || !File)
        return;
    const SOpenChunk chunk = OpenChunks.getLast();
    OpenChunks.erase(OpenChunks.size() - 1);
    const s32 end = getPosition();
    File->seek(chunk.ContentStart - 4);
    writeS32(end - chunk.ContentStart);
    File->seek(end);
}

void CQueltSerializer::writePassedOverChunk(const SQueltPassedOverChunk& chunk)
{
    openChunk(chunk.Tag);
    writeBytes(chunk.Payload.data(), static_cast<u32>(chunk.Payload.size()));
    closeChunk(chunk.Tag);
}

void CQueltSerializer::writeBytes(const void* buffer, u32 count)
{
    if (File && count > 0)
        File->write(buffer, count);
}

void CQueltSerializer::writeS32(s32 value)
{
    const u32 bits = static_cast<u32>(value);
    const u8 bytes[4] = {static_cast<u8>(bits), static_cast<u8>(bits >> 8), static_cast<u8>(bits >> 16),
                         static_cast<u8>(bits >> 24)};
    writeBytes(bytes, 4);
}

void CQueltSerializer::writeF32(f32 value)
{
    s32 bits;
    std::memcpy(&bits, &value, 4);
    writeS32(bits);
}

void CQueltSerializer::writeU8(s32 value)
{
    const u8 byte = static_cast<u8>(value);
    writeBytes(&byte, 1);
}

void CQueltSerializer::writeU16(u16 value)
{
    const u8 bytes[2] = {static_cast<u8>(value), static_cast<u8>(value >> 8)};
    writeBytes(bytes, 2);
}

void CQueltSerializer::writeBool(bool value)
{
    writeU8(value ? 1 : 0);
}

void CQueltSerializer::writeString(const c8* text)
{
    const u32 count = text ? static_cast<u32>(std::strlen(text)) : 0;
    writeS32(static_cast<s32>(count));
    writeBytes(text, count);
}

void CQueltSerializer::writeStringc(const core::stringc& text)
{
    writeS32(static_cast<s32>(text.size()));
    writeBytes(text.c_str(), text.size());
}

void CQueltSerializer::writeVector3df(const core::vector3df& value)
{
    writeF32(value.X);
    writeF32(value.Y);
    writeF32(value.Z);
}

void CQueltSerializer::writeVector2df(const core::vector2df& value)
{
    writeF32(value.X);
    writeF32(value.Y);
}

void CQueltSerializer::writeColorf(const video::SColorf& value)
{
    writeF32(value.r);
    writeF32(value.g);
    writeF32(value.b);
    writeF32(value.a);
}

void CQueltSerializer::writeBox3df(const core::aabbox3df& value)
{
    writeVector3df(value.MinEdge);
    writeVector3df(value.MaxEdge);
}
