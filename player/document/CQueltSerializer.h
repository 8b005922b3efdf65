// The scene document writer: chunk framing and primitive values, file references with the
// tables of files and meshes the document must embed, materials, meshes, node trees and
// behaviours. Every object of a document writes its payload through one of these.
//
// Chunk sizes are written when a chunk is closed, so the write file must be seekable.
#ifndef PLAYER_DOCUMENT_C_QUELT_SERIALIZER_H
#define PLAYER_DOCUMENT_C_QUELT_SERIALIZER_H

#include "engine/core/aabbox3d.h"
#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/core/vector2d.h"
#include "engine/core/vector3d.h"
#include "engine/video/SColor.h"
#include "engine/video/SMaterial.h"
#include "player/document/SQueltPassedOverChunk.h"

#include <set>

namespace tarn {
namespace io {
class IWriteFile;
} // namespace io
namespace scene {
class IAnimatedMesh;
class IMesh;
class IMeshBuffer;
class IMeshCache;
class ISceneManager;
class ISceneNode;
class ISceneNodeAnimator;
} // namespace scene
namespace video {
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace tarn

// A file the document must embed; entries order by source path.
struct SEmbeddedFileEntry
{
    tarn::core::stringc SourcePath;
    tarn::core::stringc StoredName;
    // E_EMBEDDED_FILE_FLAG: 1 texture, 2 sound.
    tarn::s32 Kind;
    // Not grabbed; may be null.
    tarn::video::ITexture* Texture;

    bool operator<(const SEmbeddedFileEntry& other) const { return SourcePath < other.SourcePath; }
};

// A skinned mesh the document must embed; entries order by name.
struct SEmbeddedMeshEntry
{
    tarn::core::stringc Name;
    // Not grabbed.
    tarn::scene::IAnimatedMesh* Mesh;
    tarn::s32 Kind;

    bool operator<(const SEmbeddedMeshEntry& other) const { return Name < other.Name; }
};

// A name taken in the copy folder. Entries that are not assigned stand for files already
// present there.
struct SCopiedFileEntry
{
    // Not grabbed; may be null.
    tarn::video::ITexture* Texture;
    tarn::core::stringc FullPath;
    tarn::core::stringc StoredName;
    bool Assigned;
    tarn::core::stringc SourcePath;
};

class CQueltSerializer
{
public:
    // Grabs the file.
    explicit CQueltSerializer(tarn::io::IWriteFile* file);
    ~CQueltSerializer();

    CQueltSerializer(const CQueltSerializer&) = delete;
    CQueltSerializer& operator=(const CQueltSerializer&) = delete;

    tarn::io::IWriteFile* getWriteFile() const { return File; }

    // --- Settings; none is grabbed ---

    // Recognises lightmap textures.
    void setVideoDriver(tarn::video::IVideoDriver* driver) { VideoDriver = driver; }
    // Names skinned meshes.
    void setMeshCache(tarn::scene::IMeshCache* meshCache) { MeshCache = meshCache; }
    // Writes file references as given instead of relative to the document.
    void setKeepFileNames(bool keep) { KeepFileNames = keep; }
    // Writes the metadata of mesh nodes.
    void setWriteMetaData(bool write) { WriteMetaData = write; }
    // Behaviours whose chunks are left out, in a set that must outlive the writing; null (the
    // default) leaves none out.
    void setUnwrittenBehaviours(const std::set<tarn::scene::ISceneNodeAnimator*>* behaviours)
    {
        UnwrittenBehaviours = behaviours;
    }
    // Folder into which referenced sounds are copied under unique names; null for none.
    void setCopyFolder(const tarn::c8* folder);
    void addCopiedFile(const SCopiedFileEntry& entry) { CopiedFiles.push_back(entry); }

    // --- What the writing pass collected ---

    const tarn::core::array<SEmbeddedFileEntry>& getFilesToEmbed() const { return FilesToEmbed; }
    const tarn::core::array<SEmbeddedMeshEntry>& getMeshesToEmbed() const { return MeshesToEmbed; }
    const tarn::core::array<SCopiedFileEntry>& getCopiedFiles() const { return CopiedFiles; }

    // --- Chunks ---

    // Writes the tag and a size placeholder.
    void openChunk(tarn::u16 tag);
    // Closes the innermost open chunk, whatever the tag; nothing when none is open.
    void closeChunk(tarn::u16 tag);
    // The whole chunk, as it was read.
    void writePassedOverChunk(const SQueltPassedOverChunk& chunk);

    // --- Primitive values, little-endian ---

    void writeS32(tarn::s32 value);
    // The float's IEEE bits, as writeS32 writes them.
    void writeF32(tarn::f32 value);
    // The low byte.
    void writeU8(tarn::s32 value);
    void writeU16(tarn::u16 value);
    // 1 or 0.
    void writeBool(bool value);
    // The byte count, then the bytes; null writes count 0.
    void writeString(const tarn::c8* text);
    void writeStringc(const tarn::core::stringc& text);
    void writeVector3df(const tarn::core::vector3df& value);
    void writeVector2df(const tarn::core::vector2df& value);
    void writeColorf(const tarn::video::SColorf& value);
    void writeBox3df(const tarn::core::aabbox3df& value);
    void writeBytes(const void* buffer, tarn::u32 count);

    // --- File references ---

    // Writes one file name (storedName when given) and records the file for embedding.
    void writeFileReference(const tarn::c8* path, tarn::s32 kind, const tarn::c8* storedName = nullptr,
                            tarn::video::ITexture* texture = nullptr);
    // The same for sounds copied into the copy folder under unique lower-case names.
    void writeCopiedFileReference(const tarn::c8* path, tarn::s32 kind);
    // A sound file name of a node or an action: made absolute first (the name as it is when
    // that fails), unless file names are kept as given; then copied as above.
    void writeSoundFileReference(const tarn::core::stringc& name);
    void writeTextureReference(tarn::video::ITexture* texture);
    // The mesh cache's name of a skinned mesh, recorded for embedding; "" otherwise.
    void writeSkinnedMeshReference(tarn::scene::IAnimatedMesh* mesh);
    // Each adds nothing when an entry of that path or name exists.
    void registerEmbeddedFile(const tarn::c8* path, const tarn::c8* storedName, tarn::s32 kind,
                              tarn::video::ITexture* texture);
    void registerEmbeddedMesh(const tarn::c8* name, tarn::scene::IAnimatedMesh* mesh, tarn::s32 kind);
    // The path relative to the document with '/' separators; the path unchanged when it
    // has no common root with the document, or with keepIfOutside when it leads out of the
    // document's folder.
    tarn::core::stringc& makeRelativePath(tarn::core::stringc& out, const tarn::c8* path, bool keepIfOutside);
    // A "#internal_lightmap" name of a texture the driver knows or that is given.
    bool isInternalLightmapTexture(const tarn::core::stringc& name, tarn::video::ITexture* texture);

    // --- Materials, meshes, nodes ---

    void writeMaterial(const tarn::video::SMaterial& material);
    void writeMeshBuffer(tarn::scene::IMeshBuffer* buffer, bool withMaterial);
    void writeMesh(tarn::scene::IMesh* mesh);
    // The node with its payload, materials, metadata, behaviours and children; nothing
    // for null or debug-object nodes.
    void writeSceneNode(tarn::scene::ISceneNode* node, tarn::scene::ISceneManager* sceneManager);
    // One behaviour chunk per animator; engine animators store their type only. A passed-over
    // chunk among them is written as it was read.
    void writeBehaviours(tarn::scene::ISceneNode* node);

private:
    struct SOpenChunk
    {
        tarn::u16 Tag;
        tarn::s32 ContentStart;
    };

    tarn::s32 getPosition() const;
    const SCopiedFileEntry* findAssignedCopy(const tarn::c8* sourcePath) const;
    bool isCopyNameTaken(const tarn::core::stringc& fullPath, const tarn::c8* sourcePath,
                         const tarn::core::stringc& storedName) const;
    void writeNodeHeader(tarn::scene::ISceneNode* node);
    void writeNodeContent(tarn::scene::ISceneNode* node);
    void writeNodeMaterials(tarn::scene::ISceneNode* node);

    tarn::io::IWriteFile* File;
    tarn::core::array<SOpenChunk> OpenChunks;
    tarn::core::array<SEmbeddedFileEntry> FilesToEmbed;
    tarn::core::array<SEmbeddedMeshEntry> MeshesToEmbed;
    tarn::core::array<SCopiedFileEntry> CopiedFiles;
    tarn::video::IVideoDriver* VideoDriver;
    tarn::scene::IMeshCache* MeshCache;
    bool KeepFileNames;
    bool WriteMetaData;
    bool HasCopyFolder;
    tarn::core::stringc CopyFolder;
    const std::set<tarn::scene::ISceneNodeAnimator*>* UnwrittenBehaviours = nullptr;
};

#endif // PLAYER_DOCUMENT_C_QUELT_SERIALIZER_H
