// Builders of node, scene and document bytes for the scene model tests.
#ifndef TESTS_PLAYER_DOCUMENT_SCENE_DOCUMENT_BYTES_H
#define TESTS_PLAYER_DOCUMENT_SCENE_DOCUMENT_BYTES_H

#include <string>

#include "player/document/EDocumentChunk.h"
#include "tests/player/document/documentTestSupport.h"

namespace doctest {

// The code's four characters, first in the lowest byte.
inline s32 typeCode(const char* code)
{
    return static_cast<s32>(static_cast<u32>(static_cast<u8>(code[0])) | (static_cast<u32>(static_cast<u8>(code[1])) << 8)
                            | (static_cast<u32>(static_cast<u8>(code[2])) << 16)
                            | (static_cast<u32>(static_cast<u8>(code[3])) << 24));
}

// A node header: the code, id, name, position (x, 0, 0), rotation (0, 30, 0), scale (2, 2, 2),
// visible flag and culling 1.
inline ByteBuilder nodeHeader(const char* code, s32 id, const std::string& name, f32 x = 0.f, bool visible = true)
{
    ByteBuilder header;
    header.s32le(typeCode(code)).s32le(id).str(name);
    header.f32le(x).f32le(0.f).f32le(0.f);
    header.f32le(0.f).f32le(30.f).f32le(0.f);
    header.f32le(2.f).f32le(2.f).f32le(2.f);
    header.u8s({static_cast<u8>(visible ? 1 : 0)}).s32le(1);
    return header;
}

inline ByteBuilder behaviourChunk(s32 typeId, s32 value)
{
    return ByteBuilder().chunk(EDC_BEHAVIOUR, ByteBuilder().s32le(typeId).s32le(value));
}

// A test mesh node ("qmsh") with its payload: marker and collision flag.
inline ByteBuilder meshNodeData(s32 marker, bool collision = true)
{
    return ByteBuilder().chunk(EDC_NODE_DATA, ByteBuilder().s32le(marker).u8s({static_cast<u8>(collision)}));
}

// The stored root: "unkn" with the ambient light.
inline ByteBuilder rootNode(const ByteBuilder& children, f32 ambient = 0.25f)
{
    ByteBuilder content = nodeHeader("unkn", -1, "root");
    content.chunk(EDC_NODE_DATA, ByteBuilder().f32le(ambient).f32le(ambient).f32le(ambient).f32le(1.f));
    content.bytes(children.Data);
    return ByteBuilder().chunk(EDC_NODE, content);
}

// A 3D scene chunk with header, camera defaults and nodes.
inline ByteBuilder scene3D(const std::string& name, u32 background, const ByteBuilder& nodes,
                           f32 cameraX = 0.f)
{
    ByteBuilder content;
    content.s32le(0);
    content.chunk(EDC_SCENE_HEADER, ByteBuilder().str(name).s32le(static_cast<s32>(background)));
    content.chunk(EDC_SCENE_CAMERA_DEFAULTS,
                  ByteBuilder().f32le(cameraX).f32le(1.f).f32le(2.f).f32le(0.f).f32le(0.f).f32le(50.f));
    content.chunk(EDC_SCENE_SETTINGS, ByteBuilder().s32le(1).s32le(2).s32le(3).f32le(.5f).s32le(5).u8s({1, 0}));
    content.chunk(EDC_SCENE_NODES, nodes);
    return ByteBuilder().chunk(EDC_SCENE, content);
}

inline ByteBuilder panoramaScene(const std::string& name, const ByteBuilder& nodes)
{
    ByteBuilder content;
    content.s32le(1);
    content.chunk(EDC_SCENE_HEADER, ByteBuilder().str(name).s32le(0));
    content.chunk(EDC_PANORAMA_SEGMENTS, ByteBuilder().s32le(8).s32le(8));
    content.chunk(EDC_SCENE_NODES, nodes);
    return ByteBuilder().chunk(EDC_SCENE, content);
}

// A whole document: header, the document chunk with the given content, then the embedded
// files section when given.
inline Bytes documentBytes(const ByteBuilder& content, const ByteBuilder& embeddedFiles = ByteBuilder(),
                           const std::string& version = "0402")
{
    ByteBuilder document;
    document.header("qelt", version).chunk(EDC_DOCUMENT, content);
    if (!embeddedFiles.Data.empty())
        document.chunk(EDC_EMBEDDED_FILES, embeddedFiles);
    return document.Data;
}

// A document of one empty 3D scene, with the chunks of more behind it in the document chunk.
inline Bytes oneSceneDocument(const ByteBuilder& more = ByteBuilder())
{
    return documentBytes(ByteBuilder().chunk(EDC_SCENE, ByteBuilder().s32le(0)).bytes(more.Data));
}

inline ByteBuilder startSceneChunk(s32 index)
{
    return ByteBuilder().chunk(EDC_START_SCENE, ByteBuilder().s32le(index));
}

// Damage that only a reader of the scenes' nodes finds: a document whose one 3D scene, the
// start scene, holds a root node whose chunk claims 0x7FFFFFFF bytes.
struct SSceneDamage
{
    Bytes Document;
    // The damage as the reader words it.
    std::string Damage;
};

inline SSceneDamage sceneDamagedDocument()
{
    SSceneDamage damaged;
    const ByteBuilder content = scene3D("damaged", 0xFF102030, rootNode(ByteBuilder())).bytes(startSceneChunk(0).Data);
    damaged.Document = documentBytes(content);
    const std::string text(damaged.Document.begin(), damaged.Document.end());
    // The root's chunk header lies in front of its type code.
    const size_t header = text.find("unkn") - 6;
    const size_t claimed = 0x7FFFFFFF;
    for (size_t i = 0; i < 4; ++i)
        damaged.Document[header + 2 + i] = static_cast<u8>(claimed >> (8 * i));
    damaged.Damage = "chunk " + std::to_string(EDC_NODE) + " from byte " + std::to_string(header) + " runs to byte "
        + std::to_string(header + 6 + claimed) + ", past the end of the document at byte "
        + std::to_string(damaged.Document.size());
    return damaged;
}

inline ByteBuilder embeddedFile(s32 flags, const std::string& name, const Bytes& content)
{
    return ByteBuilder().chunk(EDC_EMBEDDED_FILE,
                               ByteBuilder().s32le(flags).str(name).s32le(static_cast<s32>(content.size())).bytes(content));
}

// A sound file: seconds of 8-bit mono silence at the sample rate.
inline Bytes silentWave(s32 seconds, s32 sampleRate)
{
    const s32 samples = seconds * sampleRate;
    ByteBuilder wave;
    wave.text("RIFF").s32le(36 + samples).text("WAVE");
    wave.text("fmt ").s32le(16).u16le(1).u16le(1).s32le(sampleRate).s32le(sampleRate).u16le(1).u16le(8);
    wave.text("data").s32le(samples);
    wave.Data.resize(wave.Data.size() + samples, 0x80);
    return wave.Data;
}

} // namespace doctest

#endif // TESTS_PLAYER_DOCUMENT_SCENE_DOCUMENT_BYTES_H
