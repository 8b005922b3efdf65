// The scene document reader: the header, chunk framing and primitive values, and the
// readers of file references, materials, meshes and embedded skinned meshes. Every
// object of a document reads its payload through one of these.
//
// Hostile bytes: a value whose bytes are missing reads as 0 (components keep their
// presets); chunk ends are computed in 64 bits and end at the enclosing walked chunk
// (CQueltChunkWalk) and at the file's end; strings, element counts and grids are cut to
// the bytes that are present.
#ifndef PLAYER_DOCUMENT_C_QUELT_DESERIALIZER_H
#define PLAYER_DOCUMENT_C_QUELT_DESERIALIZER_H

#include <initializer_list>
#include <set>

#include "engine/core/CMatrix4.h"
#include "engine/core/IReferenceCounted.h"
#include "engine/core/aabbox3d.h"
#include "engine/core/quaternion.h"
#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/core/vector2d.h"
#include "engine/core/vector3d.h"
#include "engine/video/SColor.h"
#include "engine/video/SMaterial.h"
#include "player/document/SQueltPassedOverChunk.h"

namespace tarn {
class TarnwickDevice;
namespace io {
class IReadFile;
} // namespace io
namespace scene {
class CSkinnedMesh;
class IAnimatedMesh;
class IMeshBuffer;
class ISceneManager;
class ISceneNode;
class ISceneNodeAnimator;
class ISceneChangeListener;
class SMesh;
class SSkinMeshBuffer;
} // namespace scene
namespace video {
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace tarn

struct SQueltCreationTable;
struct SQueltNodeHeader;

// A texture that a reference names, with the name as the document spells it.
struct SPictureName
{
    // Not grabbed.
    tarn::video::ITexture* Texture;
    tarn::core::stringc Name;
};

namespace wavrel {
class ISoundEngine;
} // namespace wavrel

class CQueltDeserializer : public virtual tarn::IReferenceCounted
{
public:
    // Grabs each argument that is not null; device and sound engine may be null.
    CQueltDeserializer(tarn::io::IReadFile* file, tarn::TarnwickDevice* device, wavrel::ISoundEngine* soundEngine);
    ~CQueltDeserializer() override;

    // --- Header and chunks ---

    // False after 4 bytes when the magic is neither "qelt" nor "qelT" (version untouched);
    // otherwise version holds the four version characters in file order (memory order of
    // the word) and the reserved u32 behind them is consumed.
    bool readHeader(tarn::u32& version);
    // Reads a chunk header and makes it the current chunk; tag 0 and size 0 at the end.
    // The first chunk that runs past the end of the file is noted as damage.
    tarn::u16 openChunk();
    // Seeks to the end of the current chunk.
    void skipChunk();
    bool isEndOfFile() const;
    // Puts back the chunk header just read.
    void stepBackOverChunkHeader();
    void rewind();
    tarn::s32 getPosition() const;
    // Moves to a position taken from the chunks read, such as a walked child's end.
    void seekTo(tarn::s32 position);

    // Content size and end position of the chunk whose header was read last, both limited
    // to the enclosing walked chunk and the file.
    tarn::u32 getChunkSize() const { return ChunkSize; }
    tarn::s32 getChunkEnd() const { return ChunkEnd; }
    // Bytes from the position to the end of the innermost walked chunk, or of the file
    // outside every walk; 0 when the position lies beyond it.
    tarn::u32 getBytesLeft() const;

    // The first chunk found to run past the end of the file ("chunk 12 from byte 40 runs to
    // byte 150, past the end of the document at byte 100"); empty while none has.
    const tarn::core::stringc& getDamage() const { return Damage; }

    tarn::io::IReadFile* getReadFile() const { return File; }
    tarn::TarnwickDevice* getDevice() const { return Device; }
    wavrel::ISoundEngine* getSoundEngine() const { return SoundEngine; }
    // Told about nodes the scene reader creates; null unless set.
    tarn::scene::ISceneChangeListener* getSceneChangeListener() const { return SceneChangeListener; }
    void setSceneChangeListener(tarn::scene::ISceneChangeListener* listener) { SceneChangeListener = listener; }
    // How authored nodes and behaviours are made; null (the default) makes none.
    const SQueltCreationTable* getCreationTable() const { return CreationTable; }
    void setCreationTable(const SQueltCreationTable* table) { CreationTable = table; }
    // Whether a picture that cannot be loaded is kept as an empty texture of the stored name, so
    // that writing the object again names it; false (the default) keeps no texture for it.
    void setKeepsUnloadedPictures(bool keep) { KeepsUnloadedPictures = keep; }
    // Adds every texture a reference names to the array, which must outlive the reading, with the
    // stored name; null (the default) adds none.
    void setPictureNames(tarn::core::array<SPictureName>* names) { PictureNames = names; }
    // Whether the stored root's position, rotation and scale are given to the root node, which the
    // player leaves as it is; false (the default) gives none.
    void setKeepsRootTransform(bool keep) { KeepsRootTransform = keep; }
    // Adds every node made with behaviours of its own whose chunk holds no behaviour chunk that
    // nothing is made of, to the set, which must outlive the reading; null (the default) adds none.
    void setNodesWithoutOwnBehaviourChunks(std::set<tarn::scene::ISceneNode*>* nodes)
    {
        NodesWithoutOwnBehaviourChunks = nodes;
    }
    // Whether chunks the player passes over in nodes and action lists are kept, so that writing the
    // objects writes them back (CQueltPassedOverChunkHolder, CVQActionHandler); false (the default)
    // keeps none.
    void setKeepsPassedOverChunks(bool keep) { KeepsPassedOverChunks = keep; }
    bool keepsPassedOverChunks() const { return KeepsPassedOverChunks; }
    // The chunk whose header was read last, of that tag, from its payload's start to its end,
    // where it leaves the reader.
    SQueltPassedOverChunk readPassedOverChunk(tarn::u16 tag, tarn::s32 payloadStart);
    // The empty texture that stands for a picture that cannot be loaded (not grabbed), or null.
    static tarn::video::ITexture* addUnloadedPicture(tarn::video::IVideoDriver* driver, const tarn::c8* name);

    // --- Primitive values ---

    tarn::s32 readS32();
    tarn::f32 readF32();
    tarn::u8 readU8();
    tarn::u16 readU16();
    bool readBool();
    // A count above 104,857,600 leaves out unchanged after 4 bytes; a longer count than
    // the bytes present gives the bytes present.
    tarn::core::stringc& readString(tarn::core::stringc& out);
    tarn::core::vector3df& readVector3df(tarn::core::vector3df& out);
    tarn::core::vector2df& readVector2df(tarn::core::vector2df& out);
    tarn::video::SColorf& readColorf(tarn::video::SColorf& out);
    // Stored W, X, Y, Z.
    tarn::core::quaternion& readQuaternion(tarn::core::quaternion& out);
    tarn::core::matrix4& readMatrix(tarn::core::matrix4& out);
    tarn::core::aabbox3df& readBox3df(tarn::core::aabbox3df& out);
    // Returns the number of bytes read.
    tarn::s32 readBytes(void* buffer, tarn::u32 count);

    // --- References, materials and meshes ---

    // A stored name resolved against the directory of the file being read; names of 2+
    // characters beginning with '#' and names with a drive letter are kept.
    tarn::core::stringc& readFileName(tarn::core::stringc& out);
    // The named texture (not grabbed for the caller), or null (see setKeepsUnloadedPictures).
    tarn::video::ITexture* readTextureReference();
    // The mesh cache's mesh of the stored name (not grabbed), or null; nothing is loaded.
    tarn::scene::IAnimatedMesh* readMeshReference();
    // Reads material chunk content into a default material.
    tarn::video::SMaterial& readMaterial(tarn::video::SMaterial& out);
    // Reads mesh buffer chunk content; one reference for the caller, null without
    // vertices.
    tarn::scene::IMeshBuffer* readMeshBuffer();
    // Reads mesh chunk content; one reference for the caller.
    tarn::scene::SMesh* readMesh();

    // Reads mesh buffer chunk content inside an embedded skinned mesh into a buffer that
    // the mesh creates and owns; null without index or vertex chunk.
    tarn::scene::SSkinMeshBuffer* readSkinnedMeshBuffer(tarn::scene::CSkinnedMesh* mesh);
    // Reads the embedded skinned mesh of byteCount bytes at the position and sets it up;
    // one reference for the caller.
    tarn::scene::CSkinnedMesh* readSkinnedMesh(tarn::s32 byteCount);

    // --- Scene nodes and behaviours ---

    // Reads scene nodes chunk content: each stored node chunk below root. Null reads nothing.
    void readSceneNodes(tarn::scene::ISceneNode* root, tarn::scene::ISceneManager* sceneManager);
    // Reads node chunk content: depth 0 is the stored root, which updates the given node;
    // deeper nodes are created below parent by their type code. Null reads nothing.
    void readSceneNode(tarn::scene::ISceneNode* parent, tarn::scene::ISceneManager* sceneManager, tarn::s32 depth);
    // Reads behaviour chunk content and adds the behaviour to the node; skipped for a null
    // node or an id the creation table does not make, kept beside the node's behaviours when
    // passed-over chunks are kept unless it is the chunk of one of ownBehaviours, those the node
    // made for itself whose chunks were not met yet (then that one is taken off the array). True
    // when a behaviour was made.
    bool readBehaviour(tarn::scene::ISceneNode* node, tarn::scene::ISceneManager* sceneManager,
                       tarn::core::array<tarn::scene::ISceneNodeAnimator*>* ownBehaviours = nullptr);

private:
    friend class CQueltChunkWalk;

    void readNodeHeader(SQueltNodeHeader& header);
    // Keeps the chunk whose header was read last beside the node's behaviours when passed-over
    // chunks are kept and there is a node; skips it otherwise.
    void passOverNodeChunk(tarn::scene::ISceneNode* node, tarn::u16 tag, tarn::s32 payloadStart);
    // Creates the node of the header's type below parent from node data chunk content;
    // null when the type is unknown.
    tarn::scene::ISceneNode* readNodeData(const SQueltNodeHeader& header, tarn::scene::ISceneNode* parent,
                                          tarn::scene::ISceneManager* sceneManager, tarn::s32 depth);

    tarn::s32 getFileSize() const;
    // Notes the chunk whose header began at headerStart as running past the file's end to
    // end, unless one was noted already.
    void noteCutChunk(tarn::u16 tag, tarn::s64 headerStart, tarn::s64 end);
    // The end of the innermost walked chunk, or the file's size outside every walk.
    tarn::s32 getLimit() const;
    // Overwrites value only when all 4 bytes are present, so presets survive a short file.
    void readF32Into(tarn::f32& value);
    void readF32sInto(std::initializer_list<tarn::f32*> values);
    // The texture of the stored name (see readTextureReference).
    tarn::video::ITexture* findPicture(const tarn::core::stringc& name);

    tarn::io::IReadFile* File;
    tarn::TarnwickDevice* Device;
    wavrel::ISoundEngine* SoundEngine;
    tarn::scene::ISceneChangeListener* SceneChangeListener;
    const SQueltCreationTable* CreationTable;
    bool KeepsUnloadedPictures = false;
    tarn::core::array<SPictureName>* PictureNames = nullptr;
    bool KeepsRootTransform = false;
    bool KeepsPassedOverChunks = false;
    std::set<tarn::scene::ISceneNode*>* NodesWithoutOwnBehaviourChunks = nullptr;
    tarn::u32 ChunkSize;
    tarn::s32 ChunkEnd;
    tarn::core::stringc Damage;
    // Ends of the walked chunks, innermost last.
    tarn::core::array<tarn::s32> WalkEnds;
};

#endif // PLAYER_DOCUMENT_C_QUELT_DESERIALIZER_H
