// Whole scene documents written with the document writer: the header, the document chunk
// with the publish settings, the scenes, the start scene and the script, then the files and skinned meshes the
// scenes reference, embedded from the bytes given for them, and the closing value.
#ifndef TARN_PLAYER_TOOLS_DOCUMENT_FILE_H
#define TARN_PLAYER_TOOLS_DOCUMENT_FILE_H

#include "engine/core/tarnTypes.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CQueltScene;

namespace tarn {
namespace io {
class IWriteFile;
} // namespace io
namespace scene {
class IMeshCache;
class ISceneNodeAnimator;
} // namespace scene
namespace video {
class ITexture;
} // namespace video
} // namespace tarn

// The content of each file a document embeds, by the name the scenes refer to it with.
typedef std::map<std::string, std::vector<tarn::u8>> EmbeddedFileBytes;

// One chunk of bytes: its tag and its bytes, header included.
struct SChunkBytes
{
    tarn::u16 Tag;
    std::vector<tarn::u8> Bytes;
};

struct SDocumentContent
{
    const tarn::c8* Title;
    // Not grabbed.
    std::vector<CQueltScene*> Scenes;
    tarn::s32 StartScene;
    // A referenced file missing here is not embedded. Skinned meshes are found by their
    // cache names.
    const EmbeddedFileBytes* Files;
    // Names the skinned meshes the scenes show; without it none is referenced.
    tarn::scene::IMeshCache* MeshCache = nullptr;
    // The document script; empty writes none.
    std::string Script = "";
    // The publish settings' flag that puts the frame rate into the window caption.
    bool ShowFrameRate = false;
    // The publish settings' format value, and their chunks after the title as stored; without
    // chunks the frame rate flag's chunk is written when ShowFrameRate asks for it.
    tarn::s32 PublishFormat = 1;
    std::vector<tarn::u8> PublishChunks = {};
    // False writes no publish settings at all (no title, no frame rate flag, no chunks).
    bool WithPublishSettings = true;
    // The order of the top-level chunks and of the document chunk's, by their tags; a tag left
    // out writes nothing of its part, and a script chunk is written even for an empty script. The
    // document chunk comes first: the embedded files are those its scenes name. A tag of none of
    // those parts writes the next of PassedOver. Empty: the writer's order (writersTopChunks,
    // writersDocumentChunks).
    std::vector<tarn::u16> TopChunks = {};
    std::vector<tarn::u16> DocumentChunks = {};
    // Chunks the player passes over, written whole where the order names them.
    std::vector<SChunkBytes> PassedOver = {};
    // Files embedded first, in this order and with these flags, whether the scenes refer to them
    // or not; the files the scenes refer to that this lacks follow.
    std::vector<std::pair<std::string, tarn::s32>> ListedFiles = {};
    // The chunks of a scene's chunk after its kind, by their tags in order, for the scenes of these
    // indices: a tag left out writes nothing of its part. The other scenes get all of the writer's.
    std::map<std::size_t, std::vector<tarn::u16>> SceneChunks = {};
    // Pictures whose references are written in another spelling than their lower-cased names.
    std::vector<std::pair<tarn::video::ITexture*, std::string>> PictureSpellings = {};
    // Behaviours whose chunks are not written, such as those a node makes for itself that its stored
    // chunk lacked.
    std::set<tarn::scene::ISceneNodeAnimator*> UnwrittenBehaviours = {};
};

// The chunks that make up the bytes, in order; false when the bytes are no whole row of chunks.
bool splitChunks(const std::vector<tarn::u8>& bytes, std::vector<SChunkBytes>& chunks);

// The writer's order of the top-level chunks: the document, the embedded files, the closing value.
const std::vector<tarn::u16>& writersTopChunks();
// The writer's order of the document chunk's chunks: the publish settings when there are any, the
// scenes, the start scene, and the script when there is one.
std::vector<tarn::u16> writersDocumentChunks(bool withPublishSettings, std::size_t scenes, bool withScript);

// File references are written as the scenes name them.
void writeDocumentFile(tarn::io::IWriteFile* file, const SDocumentContent& content);

#endif // TARN_PLAYER_TOOLS_DOCUMENT_FILE_H
