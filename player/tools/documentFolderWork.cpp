#include "player/tools/documentFolderWork.h"

#include "engine/core/IEventReceiver.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/io/IAttributes.h"
#include "engine/io/IReadFile.h"
#include "engine/io/utfConversion.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "player/document/CQueltChunkWalk.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltScene.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EDocumentChunk.h"
#include "player/shell/playerCreationTable.h"
#include "player/tools/CByteWriteFile.h"
#include "player/tools/CQuietStandardStreams.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <set>

using namespace tarn;

namespace folder {

const wchar_t* const DOCUMENT_ELEMENT = L"document";
const wchar_t* const SCENE_ELEMENT = L"scene";
const wchar_t* const FILE_ELEMENT = L"file";
const wchar_t* const CHUNK_ELEMENT = L"chunk";
const wchar_t* const TAG_ATTRIBUTE = L"tag";
const wchar_t* const ROOT_ELEMENT = L"tarn_scene";
const wchar_t* const NODE_ELEMENT = L"node";
const wchar_t* const ATTRIBUTES_ELEMENT = L"attributes";
const wchar_t* const MATERIALS_ELEMENT = L"materials";
const wchar_t* const BEHAVIOUR_ELEMENT = L"behaviour";
const wchar_t* const ACTIONS_ELEMENT = L"actions";
const wchar_t* const ACTION_ELEMENT = L"action";
const wchar_t* const TYPE_ATTRIBUTE = L"type";
const wchar_t* const EXACT_ATTRIBUTE = L"exact";
const wchar_t* const NAME_ATTRIBUTE = L"name";
const wchar_t* const VALUE_ATTRIBUTE = L"value";
const wchar_t* const PATH_ATTRIBUTE = L"path";
const wchar_t* const KIND_ATTRIBUTE = L"kind";
const wchar_t* const TITLE_ATTRIBUTE = L"title";
const wchar_t* const FRAME_RATE_ATTRIBUTE = L"frameRate";
const wchar_t* const START_SCENE_ATTRIBUTE = L"startScene";
const wchar_t* const SCRIPT_ATTRIBUTE = L"script";
const wchar_t* const MESH_ATTRIBUTE = L"mesh";
const wchar_t* const SCENE_EXACT_ATTRIBUTE = L"sceneExact";
const wchar_t* const PUBLISH_ELEMENT = L"publish";
const wchar_t* const PUBLISH_ATTRIBUTE = L"publish";
const wchar_t* const NO_PUBLISH_SETTINGS = L"none";
const wchar_t* const CHUNKS_ATTRIBUTE = L"chunks";
const wchar_t* const FORMAT_ATTRIBUTE = L"format";
const wchar_t* const PANORAMA_ELEMENT = L"panorama";
const wchar_t* const PANORAMA_KIND = L"panorama";
const char* const ID_ATTRIBUTE = "Id";
const char* const CULLING_ATTRIBUTE = "AutomaticCulling";

namespace {

class CSilentLog : public IEventReceiver
{
public:
    bool OnEvent(const SEvent& event) override { return event.EventType == EVENT_LOG_TEXT; }
};

CSilentLog SilentLog;

const char* const KIND_NAMES[] = {"", "texture", "sound", "texture sound", "skinnedMesh"};

} // namespace

CWorkDevice::CWorkDevice() : Allowance(io::setFileWaitAllowance([] { return false; }))
{
    const CQuietStandardStreams quiet;
    SDeviceCreationParameters params;
    params.DriverType = video::DRIVER_NULL;
    params.EventReceiver = &SilentLog;
    Device = createDevice(params);
}

CWorkDevice::~CWorkDevice()
{
    if (Device)
        Device->drop();
    io::setFileWaitAllowance(Allowance);
}

const SQueltCreationTable& CWorkDevice::getCreationTable() const
{
    return getPlayerCreationTable();
}

io::IReadFile* createBytesFile(const std::vector<u8>& bytes)
{
    static u8 none = 0;
    return io::createMemoryReadFile(bytes.empty() ? &none : const_cast<u8*>(bytes.data()),
                                    static_cast<s32>(bytes.size()), "document", false);
}

std::vector<u8> storedBytes(TarnwickDevice* device, const std::function<void(CQueltSerializer&)>& write)
{
    CByteWriteFile* file = new CByteWriteFile();
    {
        CQueltSerializer writer(file);
        writer.setKeepFileNames(true);
        writer.setMeshCache(device && device->getSceneManager() ? device->getSceneManager()->getMeshCache() : nullptr);
        write(writer);
    }
    std::vector<u8> bytes = file->getBytes();
    file->drop();
    return bytes;
}

// The children and behaviours are taken off the node while use runs and put back in their order.
void whileBare(scene::ISceneNode* node, const std::function<void()>& use)
{
    std::vector<scene::ISceneNode*> children;
    for (scene::ISceneNode* child : node->getChildren())
        children.push_back(child);
    std::vector<scene::ISceneNodeAnimator*> behaviours;
    for (scene::ISceneNodeAnimator* behaviour : node->getAnimators())
        behaviours.push_back(behaviour);
    for (scene::ISceneNode* child : children) {
        child->grab();
        node->removeChild(child);
    }
    for (scene::ISceneNodeAnimator* behaviour : behaviours)
        behaviour->grab();
    node->removeAnimators();
    use();
    for (scene::ISceneNode* child : children) {
        node->addChild(child);
        child->drop();
    }
    for (scene::ISceneNodeAnimator* behaviour : behaviours) {
        node->addAnimator(behaviour);
        behaviour->drop();
    }
}

std::vector<u8> storedNodeBytes(TarnwickDevice* device, scene::ISceneNode* node, scene::ISceneManager* sceneManager)
{
    std::vector<u8> bytes;
    whileBare(node, [&]() {
        bytes = storedBytes(device, [&](CQueltSerializer& writer) { writer.writeSceneNode(node, sceneManager); });
    });
    return bytes;
}

std::string toHex(const std::vector<u8>& bytes)
{
    static const char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (u8 byte : bytes) {
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 15];
    }
    return text;
}

bool fromHex(const std::string& text, std::vector<u8>& bytes)
{
    if (text.size() % 2 != 0)
        return false;
    bytes.clear();
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        s32 value = 0;
        for (std::size_t digit = i; digit < i + 2; ++digit) {
            const char c = text[digit];
            const s32 nibble = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (nibble < 0)
                return false;
            value = value * 16 + nibble;
        }
        bytes.push_back(static_cast<u8>(value));
    }
    return true;
}

void serializeNodeAttributes(scene::ISceneNode* node, io::IAttributes* out)
{
    node->serializeAttributes(out);
    if (!out->existsAttribute(ID_ATTRIBUTE))
        out->addInt(ID_ATTRIBUTE, node->getID());
    if (!out->existsAttribute(CULLING_ATTRIBUTE))
        out->addInt(CULLING_ATTRIBUTE, static_cast<s32>(node->getAutomaticCulling()));
}

const char* nodeTypeName(const SQueltCreationTable& table, u32 typeCode)
{
    const SQueltNodeType* type = table.findNodeType(typeCode);
    return type ? type->Name : nullptr;
}

std::string pictureName(const std::string& name)
{
    core::stringc lower(name.c_str());
    lower.makeLower();
    return lower.c_str();
}

const char* embeddedKindName(s32 flags)
{
    return flags >= 1 && flags <= 4 && *KIND_NAMES[flags] ? KIND_NAMES[flags] : nullptr;
}

s32 findEmbeddedKind(const std::string& name)
{
    for (s32 i = 1; i <= 4; ++i)
        if (*KIND_NAMES[i] && name == KIND_NAMES[i])
            return i;
    return -1;
}

namespace {

// Calls enter with the tag of every top-level chunk of the document, then visit with it and the
// tag of every chunk in it, the reader at the inner chunk's content.
void walkChunks(const std::vector<u8>& document, const std::function<void(u16 outer)>& enter,
                const std::function<void(u16 outer, u16 inner, CQueltDeserializer&, CQueltChunkWalk&)>& visit)
{
    io::IReadFile* file = createBytesFile(document);
    CQueltDeserializer* reader = new CQueltDeserializer(file, nullptr, nullptr);
    u32 version = 0;
    if (reader->readHeader(version)) {
        for (u16 top = reader->openChunk(); top != 0; top = reader->openChunk()) {
            CQueltChunkWalk walk(*reader);
            enter(top);
            while (walk.next()) {
                visit(top, walk.getTag(), *reader, walk);
                reader->seekTo(walk.getChildEnd());
            }
        }
    }
    reader->drop();
    file->drop();
}

// Calls visit for every inner chunk of every outer chunk of the document's top level.
void visitChunks(const std::vector<u8>& document, u16 outer, u16 inner,
                 const std::function<void(CQueltDeserializer&, CQueltChunkWalk&)>& visit)
{
    walkChunks(document, [](u16) {}, [&](u16 top, u16 tag, CQueltDeserializer& reader, CQueltChunkWalk& walk) {
        if (top == outer && tag == inner)
            visit(reader, walk);
    });
}

// The bytes of a stored count from the reader's position, cut to end.
std::vector<u8> readCutBytes(CQueltDeserializer& reader, s32 stored, s32 end)
{
    const s32 size = std::min(stored, std::max(0, end - reader.getPosition()));
    std::vector<u8> bytes(static_cast<std::size_t>(std::max(0, size)));
    if (size > 0)
        bytes.resize(static_cast<std::size_t>(reader.readBytes(bytes.data(), static_cast<u32>(size))));
    return bytes;
}

} // namespace

std::vector<std::pair<std::string, s32>> namedFiles(TarnwickDevice* device, const std::vector<CQueltScene*>& scenes)
{
    std::vector<std::pair<std::string, s32>> names;
    storedBytes(device, [&](CQueltSerializer& writer) {
        for (CQueltScene* scene : scenes)
            scene->serialize(writer);
        const core::array<SEmbeddedFileEntry>& named = writer.getFilesToEmbed();
        for (u32 i = 0; i < named.size(); ++i)
            names.emplace_back(named[i].SourcePath.c_str(), named[i].Kind);
    });
    return names;
}

std::vector<SEmbeddedFile> readEmbeddedFiles(const std::vector<u8>& document)
{
    std::vector<SEmbeddedFile> files;
    visitChunks(document, EDC_EMBEDDED_FILES, EDC_EMBEDDED_FILE,
                [&](CQueltDeserializer& reader, CQueltChunkWalk& walk) {
        SEmbeddedFile entry;
        entry.Flags = reader.readS32();
        core::stringc name;
        entry.Name = reader.readString(name).c_str();
        const s32 stored = reader.readS32();
        entry.Bytes = readCutBytes(reader, stored, walk.getChildEnd());
        files.push_back(entry);
    });
    return files;
}

std::string chunkOrder(const std::vector<u8>& document)
{
    std::string order;
    walkChunks(
        document, [&](u16 top) { order += (order.empty() ? "" : ") ") + std::to_string(top) + " ("; },
        [&](u16, u16 tag, CQueltDeserializer&, CQueltChunkWalk&) {
            order += (order.back() == '(' ? "" : " ") + std::to_string(tag);
        });
    return order.empty() ? order : order + ")";
}

namespace {

bool isOneOf(u16 tag, std::initializer_list<u16> tags)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The document's header: the magic, the version and a zero.
const std::size_t DOCUMENT_HEADER_SIZE = 12;

const std::initializer_list<u16> TOP_TAGS = {EDC_DOCUMENT, EDC_EMBEDDED_FILES, EDC_CLOSING_VALUE};
const std::initializer_list<u16> DOCUMENT_TAGS = {EDC_PUBLISH_SETTINGS, EDC_SCENE, EDC_START_SCENE,
                                                  EDC_DOCUMENT_SCRIPT};

// What in the order has no place in a document pack writes; empty when nothing. The document
// chunk comes first, and each chunk but a scene's or one the player passes over at most once.
std::string chunkOrderFault(const SChunkOrder& order)
{
    if (order.Top.empty() || order.Top[0] != EDC_DOCUMENT)
        return "the document's chunk 1 comes first";
    std::set<u16> seen;
    for (const u16 tag : order.Top) {
        if (tag == 0)
            return "a chunk has the tag 0";
        if (!seen.insert(tag).second && isOneOf(tag, TOP_TAGS))
            return "the top-level chunk " + std::to_string(tag) + " comes twice";
    }
    seen.clear();
    for (const u16 tag : order.InDocument) {
        if (tag == 0)
            return "a chunk has the tag 0";
        if (!seen.insert(tag).second && isOneOf(tag, DOCUMENT_TAGS) && tag != EDC_SCENE)
            return "the document's chunk " + std::to_string(tag) + " comes twice";
    }
    return std::string();
}

} // namespace

std::string chunkOrderText(const SChunkOrder& order)
{
    std::string text;
    for (const u16 top : order.Top) {
        text += (text.empty() ? "" : " ") + std::to_string(top);
        if (top != EDC_DOCUMENT)
            continue;
        std::string inner;
        for (const u16 tag : order.InDocument)
            inner += (inner.empty() ? "" : " ") + std::to_string(tag);
        text += " (" + inner + ")";
    }
    return text;
}

bool parseChunkOrder(const std::string& text, std::size_t maxTags, SChunkOrder& order, std::string& error)
{
    order = SChunkOrder();
    bool inside = false;
    bool opened = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ')
            continue;
        if (c == '(' && !opened && !order.Top.empty() && order.Top.back() == EDC_DOCUMENT) {
            inside = opened = true;
        } else if (c == ')' && inside) {
            inside = false;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            u32 tag = 0;
            for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && tag <= 0xFFFF; ++i)
                tag = tag * 10 + static_cast<u32>(text[i] - '0');
            --i;
            if (tag > 0xFFFF) {
                error = "a tag is above 65535";
                return false;
            }
            (inside ? order.InDocument : order.Top).push_back(static_cast<u16>(tag));
            if (order.Top.size() + order.InDocument.size() > maxTags) {
                error = "more than " + std::to_string(maxTags) + " tags";
                return false;
            }
        } else {
            error = std::string("'") + c + "' where a tag, or the document's tags in ( ) after its 1, belong";
            return false;
        }
    }
    error = inside || !opened ? "the document's tags are not given in ( ) after its 1" : chunkOrderFault(order);
    return error.empty();
}

std::vector<u16> passedOverTags(const SChunkOrder& order)
{
    std::vector<u16> tags;
    for (const u16 top : order.Top) {
        if (!isOneOf(top, TOP_TAGS))
            tags.push_back(top);
        for (const u16 tag : top == EDC_DOCUMENT ? order.InDocument : std::vector<u16>())
            if (!isOneOf(tag, DOCUMENT_TAGS))
                tags.push_back(tag);
    }
    return tags;
}

std::vector<SChunkBytes> passedOverChunks(const std::vector<u8>& document)
{
    std::vector<SChunkBytes> top;
    std::vector<SChunkBytes> inDocument;
    std::vector<SChunkBytes> passedOver;
    if (document.size() < DOCUMENT_HEADER_SIZE
        || !splitChunks(std::vector<u8>(document.begin() + DOCUMENT_HEADER_SIZE, document.end()), top))
        return passedOver;
    for (const SChunkBytes& chunk : top) {
        if (!isOneOf(chunk.Tag, TOP_TAGS))
            passedOver.push_back(chunk);
        if (chunk.Tag != EDC_DOCUMENT
            || !splitChunks(std::vector<u8>(chunk.Bytes.begin() + DOCUMENT_CHUNK_HEADER_SIZE, chunk.Bytes.end()),
                            inDocument))
            continue;
        for (const SChunkBytes& inner : inDocument)
            if (!isOneOf(inner.Tag, DOCUMENT_TAGS))
                passedOver.push_back(inner);
    }
    return passedOver;
}

bool storedChunkOrder(const std::vector<u8>& document, SChunkOrder& order)
{
    order = SChunkOrder();
    walkChunks(
        document, [&](u16 top) { order.Top.push_back(top); },
        [&](u16 top, u16 tag, CQueltDeserializer&, CQueltChunkWalk&) {
            if (top == EDC_DOCUMENT)
                order.InDocument.push_back(tag);
        });
    return chunkOrderFault(order).empty();
}

std::vector<std::vector<u8>> storedSceneContents(const std::vector<u8>& document)
{
    std::vector<std::vector<u8>> scenes;
    visitChunks(document, EDC_DOCUMENT, EDC_SCENE, [&](CQueltDeserializer& reader, CQueltChunkWalk& walk) {
        const s32 kind = reader.readS32();
        if (kind == ESK_3D || kind == ESK_PANORAMA)
            scenes.push_back(readCutBytes(reader, walk.getChildEnd(), walk.getChildEnd()));
    });
    return scenes;
}

std::vector<u16> writtenSceneTags(TarnwickDevice* device, CQueltScene& scene)
{
    std::vector<SChunkBytes> chunks;
    splitChunks(storedBytes(device, [&](CQueltSerializer& writer) { scene.serialize(writer); }), chunks);
    std::vector<u16> tags;
    for (const SChunkBytes& chunk : chunks)
        tags.push_back(chunk.Tag);
    return tags;
}

std::string tagsText(const std::vector<u16>& tags)
{
    std::string text;
    for (const u16 tag : tags)
        text += (text.empty() ? "" : " ") + std::to_string(tag);
    return text;
}

bool parseSceneTags(const std::string& text, const std::vector<u16>& writers, std::vector<u16>& tags,
                    std::string& error)
{
    tags.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ')
            continue;
        u32 tag = 0;
        const std::size_t start = i;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && tag <= 0xFFFF; ++i)
            tag = tag * 10 + static_cast<u32>(text[i] - '0');
        if (i == start || (i < text.size() && text[i] != ' ')) {
            error = "the tags are numbers below 65536, apart by spaces";
            return false;
        }
        if (std::find(writers.begin(), writers.end(), tag) == writers.end()) {
            error = "the scene's chunk " + std::to_string(tag) + " is none of " + tagsText(writers);
            return false;
        }
        if (std::find(tags.begin(), tags.end(), tag) != tags.end() || (tag == writers.front() && !tags.empty())) {
            error = "the scene's chunk " + std::to_string(tag)
                + (tag == writers.front() ? " comes first or not at all" : " comes twice");
            return false;
        }
        tags.push_back(static_cast<u16>(tag));
    }
    return true;
}

bool readPublishSettings(const std::vector<u8>& document, s32& format, std::vector<u8>& chunks)
{
    bool found = false;
    visitChunks(document, EDC_DOCUMENT, EDC_PUBLISH_SETTINGS, [&](CQueltDeserializer& reader, CQueltChunkWalk& walk) {
        format = reader.readS32();
        core::stringc title;
        reader.readString(title);
        chunks = readCutBytes(reader, walk.getChildEnd(), walk.getChildEnd());
        found = true;
    });
    return found;
}

std::string toUtf8(const wchar_t* text)
{
    return core::toUTF8(core::stringw(text ? text : L"")).c_str();
}

core::stringw fromUtf8(const std::string& text)
{
    return core::fromUTF8(core::stringc(text.c_str()));
}

namespace {

std::size_t editDistance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1]))
                == std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

std::string nearestNames(const std::string& name, const std::vector<std::string>& known)
{
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (const std::string& candidate : known)
        if (std::none_of(ranked.begin(), ranked.end(), [&](const auto& seen) { return seen.second == candidate; }))
            ranked.emplace_back(editDistance(name.substr(0, 256), candidate), candidate);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    for (std::size_t i = 0; i < ranked.size() && i < 3; ++i)
        text += (i == 0 ? "; nearest: " : ", ") + ranked[i].second;
    return text;
}

} // namespace folder
