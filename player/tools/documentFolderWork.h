// What unpacking and packing a document folder share: a device of the null driver that holds
// the textures and meshes, the names of the folder's elements, the stored bytes of one object,
// the embedded files of a document and the hexadecimal text of "exact".
#ifndef TARN_PLAYER_TOOLS_DOCUMENT_FOLDER_WORK_H
#define TARN_PLAYER_TOOLS_DOCUMENT_FOLDER_WORK_H

#include "engine/core/tarnString.h"
#include "engine/core/tarnTypes.h"
#include "engine/io/CFileWait.h"
#include "player/tools/documentFile.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CQueltScene;
class CQueltSerializer;
struct SQueltCreationTable;

namespace tarn {
class TarnwickDevice;
namespace io {
class IAttributes;
class IReadFile;
} // namespace io
namespace scene {
class ISceneManager;
class ISceneNode;
} // namespace scene
} // namespace tarn

namespace folder {

// Element and attribute names of document.xml and the scene files.
extern const wchar_t* const DOCUMENT_ELEMENT;
extern const wchar_t* const SCENE_ELEMENT;
extern const wchar_t* const FILE_ELEMENT;
// A chunk the player passes over, kept whole by its tag.
extern const wchar_t* const CHUNK_ELEMENT;
extern const wchar_t* const TAG_ATTRIBUTE;
extern const wchar_t* const ROOT_ELEMENT;
extern const wchar_t* const NODE_ELEMENT;
extern const wchar_t* const ATTRIBUTES_ELEMENT;
extern const wchar_t* const MATERIALS_ELEMENT;
extern const wchar_t* const BEHAVIOUR_ELEMENT;
extern const wchar_t* const ACTIONS_ELEMENT;
extern const wchar_t* const ACTION_ELEMENT;
extern const wchar_t* const TYPE_ATTRIBUTE;
extern const wchar_t* const EXACT_ATTRIBUTE;
extern const wchar_t* const NAME_ATTRIBUTE;
extern const wchar_t* const VALUE_ATTRIBUTE;
extern const wchar_t* const PATH_ATTRIBUTE;
extern const wchar_t* const KIND_ATTRIBUTE;
extern const wchar_t* const TITLE_ATTRIBUTE;
extern const wchar_t* const FRAME_RATE_ATTRIBUTE;
extern const wchar_t* const START_SCENE_ATTRIBUTE;
extern const wchar_t* const SCRIPT_ATTRIBUTE;
extern const wchar_t* const MESH_ATTRIBUTE;
extern const wchar_t* const SCENE_EXACT_ATTRIBUTE;
extern const wchar_t* const PUBLISH_ELEMENT;
// The document's attribute that tells a document without publish settings, by its one value.
extern const wchar_t* const PUBLISH_ATTRIBUTE;
extern const wchar_t* const NO_PUBLISH_SETTINGS;
extern const wchar_t* const CHUNKS_ATTRIBUTE;
extern const wchar_t* const FORMAT_ATTRIBUTE;
extern const wchar_t* const PANORAMA_ELEMENT;
// The kind of a scene beside its name: a panorama, else a 3D scene.
extern const wchar_t* const PANORAMA_KIND;
// Attributes every node has in a folder beside its own.
extern const char* const ID_ATTRIBUTE;
extern const char* const CULLING_ATTRIBUTE;

// A device of the null driver that prints nothing, with the player's creation table. While it
// lives, files are opened as the player opens them outside a script run: a FIFO, a device or a
// socket that a document or a folder names is refused at once, without waiting for its other end.
class CWorkDevice
{
public:
    CWorkDevice();
    ~CWorkDevice();
    CWorkDevice(const CWorkDevice&) = delete;
    CWorkDevice& operator=(const CWorkDevice&) = delete;

    tarn::TarnwickDevice* get() const { return Device; }
    const SQueltCreationTable& getCreationTable() const;

private:
    const tarn::io::FileWaitAllowance Allowance;
    tarn::TarnwickDevice* Device;
};

// A file reading the bytes, which must outlive it, under the name "document".
tarn::io::IReadFile* createBytesFile(const std::vector<tarn::u8>& bytes);

// What write writes with a writer set as the document writer sets its own.
std::vector<tarn::u8> storedBytes(tarn::TarnwickDevice* device, const std::function<void(CQueltSerializer&)>& write);

// Takes the node's children and behaviours off while use runs, then puts them back in order.
void whileBare(tarn::scene::ISceneNode* node, const std::function<void()>& use);

// The node's chunk without its behaviours and children.
std::vector<tarn::u8> storedNodeBytes(tarn::TarnwickDevice* device, tarn::scene::ISceneNode* node,
                                      tarn::scene::ISceneManager* sceneManager);

std::string toHex(const std::vector<tarn::u8>& bytes);
// False for text that is not an even count of hexadecimal digits.
bool fromHex(const std::string& text, std::vector<tarn::u8>& bytes);

// The node's attributes as a folder gives them: its own, then its id and culling when missing.
void serializeNodeAttributes(tarn::scene::ISceneNode* node, tarn::io::IAttributes* out);

// The folder's name of the node type code, or null for a type the player does not make.
const char* nodeTypeName(const SQueltCreationTable& table, tarn::u32 typeCode);

// The engine's name of a picture: lower-cased.
std::string pictureName(const std::string& name);

// Kinds of embedded files by their names in document.xml.
const char* embeddedKindName(tarn::s32 flags);
// The flags of the name, or -1.
tarn::s32 findEmbeddedKind(const std::string& name);

struct SEmbeddedFile
{
    tarn::s32 Flags;
    std::string Name;
    std::vector<tarn::u8> Bytes;
};

// The names and kinds of the files the scenes name, in the order the writer meets them.
std::vector<std::pair<std::string, tarn::s32>> namedFiles(tarn::TarnwickDevice* device,
                                                          const std::vector<CQueltScene*>& scenes);

// The embedded files of the document in stored order; the bytes are cut to their entries.
std::vector<SEmbeddedFile> readEmbeddedFiles(const std::vector<tarn::u8>& document);

// The tags of the document's top-level chunks, each with the tags of the chunks in it (read as
// chunks whatever it holds), as "1 (20 2 1004) 12 (13) 23 (0)".
std::string chunkOrder(const std::vector<tarn::u8>& document);

// An order of a document's chunks that pack writes: the top-level tags, and the document chunk's.
struct SChunkOrder
{
    std::vector<tarn::u16> Top;
    std::vector<tarn::u16> InDocument;
};
// The order as document.xml gives it: "1 (20 2 1004 28) 12 23".
std::string chunkOrderText(const SChunkOrder& order);
// The order of the text, of at most maxTags tags; false with what is wrong.
bool parseChunkOrder(const std::string& text, std::size_t maxTags, SChunkOrder& order, std::string& error);
// The document's stored order; false when it holds a chunk that has no place in such an order.
bool storedChunkOrder(const std::vector<tarn::u8>& document, SChunkOrder& order);
// The tags of the order's chunks that the player passes over (of none of the parts above), in the
// order pack writes them.
std::vector<tarn::u16> passedOverTags(const SChunkOrder& order);
// The document's chunks that the player passes over, at the top level and in the document chunk,
// in stored order; none when the document is no whole row of chunks.
std::vector<SChunkBytes> passedOverChunks(const std::vector<tarn::u8>& document);

// The content of each scene chunk of the document after its kind, for the scenes the player
// reads (of a kind it knows), in order; cut to the chunk.
std::vector<std::vector<tarn::u8>> storedSceneContents(const std::vector<tarn::u8>& document);
// The tags of the chunks the scene writes after its kind, in order.
std::vector<tarn::u16> writtenSceneTags(tarn::TarnwickDevice* device, CQueltScene& scene);
// The tags as "26 1007 8".
std::string tagsText(const std::vector<tarn::u16>& tags);
// The scene chunk's tags the text gives: of those the writer writes, each at most once, its first
// (the scene's header, which the reader reads only first) nowhere else; false with what is wrong.
bool parseSceneTags(const std::string& text, const std::vector<tarn::u16>& writers, std::vector<tarn::u16>& tags,
                    std::string& error);

// The last publish settings of the document: the format value and the chunks after the title;
// false when it has none.
bool readPublishSettings(const std::vector<tarn::u8>& document, tarn::s32& format, std::vector<tarn::u8>& chunks);

// One of the publish settings' chunks as an element of document.xml's <publish>: the element's
// name and its attributes in order.
struct SPublishElement
{
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Attributes;
};

// The elements of the publish settings' chunks; false with what is wrong when a chunk has a form
// a folder does not hold.
bool publishElementsOf(const std::vector<tarn::u8>& chunks, std::vector<SPublishElement>& elements,
                       std::string& error);
// The chunks of the elements, an attribute left out taking its default; false with what is wrong.
bool publishChunksOf(const std::vector<SPublishElement>& elements, std::vector<tarn::u8>& chunks,
                     std::string& error);

// The pictures the elements name.
std::vector<std::string> publishTextures(const std::vector<SPublishElement>& elements);
// Sets or clears the frame rate's flag in every <loading>; setting it where there is none adds one.
void setFrameRateFlag(std::vector<SPublishElement>& elements, bool frameRate);

// "narrow" as UTF-8 text from wide text, and back.
std::string toUtf8(const wchar_t* text);
tarn::core::stringw fromUtf8(const std::string& text);

// The known names closest to name by edit distance (at most three), as "; nearest: a, b".
std::string nearestNames(const std::string& name, const std::vector<std::string>& known);

} // namespace folder

#endif // TARN_PLAYER_TOOLS_DOCUMENT_FOLDER_WORK_H
