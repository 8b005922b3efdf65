#include "player/tools/documentFile.h"

#include "engine/io/IWriteFile.h"
#include "player/document/CQueltScene.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EDocumentChunk.h"
#include "player/tools/CByteWriteFile.h"

#include <algorithm>
#include <set>

using namespace tarn;

namespace {

void writeHeader(CQueltSerializer& writer)
{
    writer.writeBytes(DOCUMENT_MAGIC, sizeof(DOCUMENT_MAGIC));
    writer.writeBytes("0402", 4);
    writer.writeS32(0);
}

// Publish settings flag: the frame rate in the caption.
const s32 SHOW_FRAME_RATE = 1;

// The format value, the title and the stored chunks, or without them, when asked, the flag of the
// frame rate in the caption (without loading colour and text); every other setting keeps its
// default.
void writePublishSettings(CQueltSerializer& writer, const SDocumentContent& content)
{
    writer.openChunk(EDC_PUBLISH_SETTINGS);
    writer.writeS32(content.PublishFormat);
    writer.writeString(content.Title);
    if (!content.PublishChunks.empty()) {
        writer.writeBytes(content.PublishChunks.data(), static_cast<u32>(content.PublishChunks.size()));
    } else if (content.ShowFrameRate) {
        writer.openChunk(EDC_PUBLISH_LOADING);
        writer.writeS32(SHOW_FRAME_RATE);
        writer.writeS32(0);
        writer.closeChunk(EDC_PUBLISH_LOADING);
    }
    writer.closeChunk(EDC_PUBLISH_SETTINGS);
}

void writeScript(CQueltSerializer& writer, const std::string& script)
{
    writer.openChunk(EDC_DOCUMENT_SCRIPT);
    writer.writeS32(0);
    writer.writeString(script.c_str());
    writer.closeChunk(EDC_DOCUMENT_SCRIPT);
}

// Sets the writer as the document's writer is set.
void prepareWriter(CQueltSerializer& writer, const SDocumentContent& content)
{
    writer.setKeepFileNames(true);
    writer.setMeshCache(content.MeshCache);
    for (const auto& spelling : content.PictureSpellings)
        writer.addCopiedFile({spelling.first, "", spelling.second.c_str(), false, ""});
}

// The scene's chunks of the tags in their order, with the files and meshes they name.
void writeSceneChunks(CQueltSerializer& writer, CQueltScene& scene, const std::vector<u16>& tags,
                      const SDocumentContent& content)
{
    CByteWriteFile* file = new CByteWriteFile();
    {
        CQueltSerializer whole(file);
        prepareWriter(whole, content);
        scene.serialize(whole);
        const core::array<SEmbeddedFileEntry>& files = whole.getFilesToEmbed();
        for (u32 i = 0; i < files.size(); ++i)
            writer.registerEmbeddedFile(files[i].SourcePath.c_str(), files[i].StoredName.c_str(), files[i].Kind,
                                        files[i].Texture);
        const core::array<SEmbeddedMeshEntry>& meshes = whole.getMeshesToEmbed();
        for (u32 i = 0; i < meshes.size(); ++i)
            writer.registerEmbeddedMesh(meshes[i].Name.c_str(), meshes[i].Mesh, meshes[i].Kind);
    }
    std::vector<SChunkBytes> chunks;
    splitChunks(file->getBytes(), chunks);
    file->drop();
    for (const u16 tag : tags) {
        const auto chunk
            = std::find_if(chunks.begin(), chunks.end(), [tag](const SChunkBytes& each) { return each.Tag == tag; });
        if (chunk != chunks.end())
            writer.writeBytes(chunk->Bytes.data(), static_cast<u32>(chunk->Bytes.size()));
    }
}

// The next chunk the player passes over, if any.
void writePassedOver(CQueltSerializer& writer, const SDocumentContent& content, std::size_t& next)
{
    if (next < content.PassedOver.size()) {
        const std::vector<u8>& bytes = content.PassedOver[next++].Bytes;
        writer.writeBytes(bytes.data(), static_cast<u32>(bytes.size()));
    }
}

void writeDocumentChunk(CQueltSerializer& writer, const SDocumentContent& content, std::size_t& passedOver)
{
    writer.openChunk(EDC_DOCUMENT);
    const std::vector<u16> order = content.DocumentChunks.empty()
        ? writersDocumentChunks(content.WithPublishSettings, content.Scenes.size(), !content.Script.empty())
        : content.DocumentChunks;
    std::size_t scene = 0;
    for (const u16 tag : order) {
        if (tag == EDC_PUBLISH_SETTINGS) {
            writePublishSettings(writer, content);
        } else if (tag == EDC_SCENE && scene < content.Scenes.size()) {
            writer.openChunk(EDC_SCENE);
            writer.writeS32(content.Scenes[scene]->getSceneKind());
            const auto chunks = content.SceneChunks.find(scene);
            if (chunks == content.SceneChunks.end())
                content.Scenes[scene]->serialize(writer);
            else
                writeSceneChunks(writer, *content.Scenes[scene], chunks->second, content);
            ++scene;
            writer.closeChunk(EDC_SCENE);
        } else if (tag == EDC_START_SCENE) {
            writer.openChunk(EDC_START_SCENE);
            writer.writeS32(content.StartScene);
            writer.closeChunk(EDC_START_SCENE);
        } else if (tag == EDC_DOCUMENT_SCRIPT) {
            writeScript(writer, content.Script);
        } else if (tag != EDC_SCENE) {
            writePassedOver(writer, content, passedOver);
        }
    }
    writer.closeChunk(EDC_DOCUMENT);
}

// One embedded file of the given kind from the bytes given under sourceName, if any.
void writeEmbeddedFile(CQueltSerializer& writer, const EmbeddedFileBytes& files, const core::stringc& sourceName,
                       s32 kind, const core::stringc& storedName)
{
    const auto found = files.find(sourceName.c_str());
    if (found == files.end())
        return;
    writer.openChunk(EDC_EMBEDDED_FILE);
    writer.writeS32(kind);
    writer.writeStringc(storedName);
    writer.writeS32(static_cast<s32>(found->second.size()));
    writer.writeBytes(found->second.data(), static_cast<u32>(found->second.size()));
    writer.closeChunk(EDC_EMBEDDED_FILE);
}

void writeEmbeddedFiles(CQueltSerializer& writer, const SDocumentContent& content)
{
    writer.openChunk(EDC_EMBEDDED_FILES);
    std::set<std::string> listed;
    for (const auto& file : content.ListedFiles) {
        if (listed.insert(file.first).second)
            writeEmbeddedFile(writer, *content.Files, file.first.c_str(), file.second, file.first.c_str());
    }
    const core::array<SEmbeddedFileEntry>& referenced = writer.getFilesToEmbed();
    for (u32 i = 0; i < referenced.size(); ++i)
        if (!listed.count(referenced[i].SourcePath.c_str()))
            writeEmbeddedFile(writer, *content.Files, referenced[i].SourcePath, referenced[i].Kind,
                              referenced[i].StoredName);
    const core::array<SEmbeddedMeshEntry>& meshes = writer.getMeshesToEmbed();
    for (u32 i = 0; i < meshes.size(); ++i)
        if (!listed.count(meshes[i].Name.c_str()))
            writeEmbeddedFile(writer, *content.Files, meshes[i].Name, EEFF_SKINNED_MESH, meshes[i].Name);
    writer.closeChunk(EDC_EMBEDDED_FILES);
}

} // namespace

bool splitChunks(const std::vector<u8>& bytes, std::vector<SChunkBytes>& chunks)
{
    chunks.clear();
    std::size_t at = 0;
    while (bytes.size() - at >= DOCUMENT_CHUNK_HEADER_SIZE) {
        const u8* header = bytes.data() + at;
        const u32 size = header[2] | header[3] << 8 | header[4] << 16 | static_cast<u32>(header[5]) << 24;
        if (size > bytes.size() - at - DOCUMENT_CHUNK_HEADER_SIZE)
            return false;
        const std::size_t end = at + DOCUMENT_CHUNK_HEADER_SIZE + size;
        chunks.push_back({static_cast<u16>(header[0] | header[1] << 8),
                          std::vector<u8>(header, bytes.data() + end)});
        at = end;
    }
    return at == bytes.size();
}

const std::vector<u16>& writersTopChunks()
{
    static const std::vector<u16> order = {EDC_DOCUMENT, EDC_EMBEDDED_FILES, EDC_CLOSING_VALUE};
    return order;
}

std::vector<u16> writersDocumentChunks(bool withPublishSettings, std::size_t scenes, bool withScript)
{
    std::vector<u16> order;
    if (withPublishSettings)
        order.push_back(EDC_PUBLISH_SETTINGS);
    order.insert(order.end(), scenes, EDC_SCENE);
    order.push_back(EDC_START_SCENE);
    if (withScript)
        order.push_back(EDC_DOCUMENT_SCRIPT);
    return order;
}

void writeDocumentFile(io::IWriteFile* file, const SDocumentContent& content)
{
    CQueltSerializer writer(file);
    prepareWriter(writer, content);
    writeHeader(writer);
    std::size_t passedOver = 0;
    for (const u16 tag : content.TopChunks.empty() ? writersTopChunks() : content.TopChunks) {
        if (tag == EDC_DOCUMENT) {
            writeDocumentChunk(writer, content, passedOver);
        } else if (tag == EDC_EMBEDDED_FILES) {
            writeEmbeddedFiles(writer, content);
        } else if (tag == EDC_CLOSING_VALUE) {
            writer.openChunk(EDC_CLOSING_VALUE);
            writer.writeS32(0);
            writer.closeChunk(EDC_CLOSING_VALUE);
        } else {
            writePassedOver(writer, content, passedOver);
        }
    }
}
