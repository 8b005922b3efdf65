// Packing a document folder into a document.
#include "player/tools/documentFolder.h"

#include "engine/device/TarnwickDevice.h"
#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/io/ITarnXMLReader.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/meshes/IAnimatedMesh.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"
#include "player/actions/CVQActionHandler.h"
#include "player/actions/IVQAction.h"
#include "player/actions/actionFactory.h"
#include "player/behaviours/behaviourFactory.h"
#include "player/document/CQuelt3DScene.h"
#include "player/document/CQueltPanoramaScene.h"
#include "player/document/CQueltPassedOverChunkHolder.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/document/SQueltCreationTable.h"
#include "player/nodes/CQueltMeshSceneNode.h"
#include "player/tools/CByteWriteFile.h"
#include "player/tools/documentFile.h"
#include "player/tools/documentFolderWork.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>

using namespace tarn;
using namespace folder;

namespace {

typedef io::ITarnXMLReader<wchar_t, IReferenceCounted> XMLReader;
typedef std::function<void(io::IAttributes*)> AttributeExchange;

// One attribute of a folder's block: its value, or the values of a string array.
struct SFolderValue
{
    // The file, line and column of its element.
    std::string At;
    std::string Name;
    core::stringw Value;
    bool IsArray = false;
    core::array<core::stringw> Values;
};

bool isElement(XMLReader* reader, const wchar_t* name)
{
    return reader->getNodeType() == io::XML_NODE_ELEMENT && core::stringw(name) == reader->getNodeName();
}

bool isEnd(XMLReader* reader, const wchar_t* name)
{
    return reader->getNodeType() == io::XML_NODE_ELEMENT_END && core::stringw(name) == reader->getNodeName();
}

bool sameStrings(const core::array<core::stringw>& a, const core::array<core::stringw>& b)
{
    if (a.size() != b.size())
        return false;
    for (u32 i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

std::string attributeText(XMLReader* reader, const wchar_t* name)
{
    return toUtf8(reader->getAttributeValueSafe(name));
}

bool isBehaviourType(s32 type)
{
    return getBehaviourTypeName(type) != nullptr;
}

bool isVQActionType(s32 type)
{
    return getVQActionTypeName(type) != nullptr;
}

class CPacker
{
public:
    CPacker(CWorkDevice& work, const FolderFileReader& read, const SFolderLimits& limits)
        : Work(work), Device(work.get()), Driver(work.get()->getVideoDriver()), Read(read), Limits(limits)
    {
    }

    ~CPacker()
    {
        for (CQueltScene* scene : Scenes)
            scene->drop();
    }

    CPacker(const CPacker&) = delete;
    CPacker& operator=(const CPacker&) = delete;

    bool pack(std::vector<u8>& document)
    {
        if (!readDocumentFile())
            return false;
        for (const std::string& path : ScenePaths)
            if (!readScene(path))
                return false;
        if (!embedNamedFiles() || !checkChunkOrder())
            return false;
        SDocumentContent content;
        content.Title = Title.c_str();
        content.Scenes.assign(Scenes.begin(), Scenes.end());
        content.StartScene = StartScene;
        content.Files = &Files;
        content.MeshCache = Device->getSceneManager()->getMeshCache();
        content.Script = Script;
        content.ShowFrameRate = ShowFrameRate;
        content.PublishFormat = PublishFormat;
        content.PublishChunks = PublishChunks;
        content.WithPublishSettings = !NoPublish;
        content.TopChunks = ChunkOrder.Top;
        content.DocumentChunks = ChunkOrder.InDocument;
        content.ListedFiles = Listed;
        content.SceneChunks = SceneChunks;
        content.PassedOver = PassedOver;
        content.UnwrittenBehaviours = UnwrittenBehaviours;
        for (const auto& spelling : Spellings) {
            video::ITexture* picture = Driver->findTexture(spelling.first.c_str());
            if (picture && spelling.first != spelling.second)
                content.PictureSpellings.emplace_back(picture, spelling.second);
        }
        CByteWriteFile* file = new CByteWriteFile();
        writeDocumentFile(file, content);
        document = file->getBytes();
        file->drop();
        return true;
    }

    const std::string& getError() const { return Error; }

private:
    // The file, the line and column of the node the reader read last, and the node.
    std::string where() const
    {
        if (!At.empty())
            return At;
        std::string text = File;
        if (Current && Current->getLine() > 0)
            text += ":" + std::to_string(Current->getLine()) + ":" + std::to_string(Current->getColumn());
        return text + Context;
    }

    bool fail(const std::string& message)
    {
        if (Error.empty()) {
            const std::string at = where();
            Error = (at.empty() ? "" : at + ": ") + message;
        }
        return false;
    }

    bool readFile(const std::string& path, std::vector<u8>& bytes)
    {
        if (!isFolderPath(path))
            return fail("\"" + path + "\" is no path inside the folder (letters, digits, '.', '-', '_' and '/' only)");
        if (++FileCount > Limits.MaxFiles)
            return fail("the folder names more than " + std::to_string(Limits.MaxFiles) + " files");
        std::string reason;
        if (!Read(path, bytes, reason))
            return fail("the folder lacks " + path + " (" + reason + ")");
        TotalBytes += bytes.size();
        if (bytes.size() > Limits.MaxFileBytes || TotalBytes > Limits.MaxTotalBytes)
            return fail(path + " passes the folder's size limit");
        return true;
    }

    XMLReader* createXmlReader(const std::vector<u8>& bytes) const
    {
        io::IReadFile* file = createBytesFile(bytes);
        XMLReader* reader = Device->getFileSystem()->createXMLReader(file);
        file->drop();
        return reader;
    }

    // Whether every element of the text is closed, and by its own end tag.
    bool isWellFormed(XMLReader* reader)
    {
        struct SOpen
        {
            std::string Name;
            s32 Line;
            s32 Column;
        };
        std::vector<SOpen> open;
        while (reader->read()) {
            if (reader->getNodeType() == io::XML_NODE_ELEMENT && !reader->isEmptyElement()) {
                open.push_back({toUtf8(reader->getNodeName()), reader->getLine(), reader->getColumn()});
                if (open.size() > 4 * Limits.MaxDepth + 16)
                    return fail("elements nest deeper than " + std::to_string(4 * Limits.MaxDepth + 16));
            } else if (reader->getNodeType() == io::XML_NODE_ELEMENT_END) {
                const std::string name = toUtf8(reader->getNodeName());
                if (open.empty() || open.back().Name != name)
                    return fail("</" + name + "> closes "
                                + (open.empty() ? std::string("no element") : "<" + open.back().Name + ">"));
                open.pop_back();
            }
        }
        if (open.empty())
            return true;
        Current = nullptr;
        return fail("the file ends inside <" + open.back().Name + "> of line " + std::to_string(open.back().Line)
                    + ", column " + std::to_string(open.back().Column));
    }

    // Opens the XML file and makes it the current one; null after fail.
    XMLReader* openXml(const std::string& path, std::vector<u8>& bytes)
    {
        if (!readFile(path, bytes))
            return nullptr;
        XMLReader* check = createXmlReader(bytes);
        Current = check;
        const bool wellFormed = check && isWellFormed(check);
        Current = nullptr;
        if (check)
            check->drop();
        if (!check)
            fail("it is not XML");
        Current = wellFormed ? createXmlReader(bytes) : nullptr;
        return Current;
    }

    void closeXml()
    {
        if (Current)
            Current->drop();
        Current = nullptr;
    }

    // Moves to the first element; false after fail when it is not the expected one.
    bool findRoot(XMLReader* reader, const wchar_t* name)
    {
        while (reader->read()) {
            if (reader->getNodeType() != io::XML_NODE_ELEMENT)
                continue;
            if (isElement(reader, name))
                return true;
            return fail("the first element is <" + toUtf8(reader->getNodeName()) + ">, not <" + toUtf8(name) + ">");
        }
        return fail("it holds no <" + toUtf8(name) + "> element");
    }

    bool unknownElement(XMLReader* reader, const std::vector<std::string>& known)
    {
        const std::string name = toUtf8(reader->getNodeName());
        return fail("unknown element <" + name + ">" + nearestNames(name, known));
    }

    bool readDocumentFile()
    {
        File = FOLDER_DOCUMENT_FILE;
        Context.clear();
        std::vector<u8> bytes;
        XMLReader* reader = openXml(FOLDER_DOCUMENT_FILE, bytes);
        const bool read = reader && findRoot(reader, DOCUMENT_ELEMENT) && readDocumentElement(reader);
        closeXml();
        if (!read)
            return false;
        if (!ScriptPath.empty()) {
            std::vector<u8> script;
            if (!readFile(ScriptPath, script))
                return false;
            Script.assign(script.begin(), script.end());
        }
        return true;
    }

    bool readDocumentElement(XMLReader* reader)
    {
        Title = attributeText(reader, TITLE_ATTRIBUTE);
        ShowFrameRate = attributeText(reader, FRAME_RATE_ATTRIBUTE) == "true";
        if (!readNoPublish(reader) || !readChunkOrder(reader))
            return false;
        StartScene = reader->getAttributeValueAsInt(START_SCENE_ATTRIBUTE);
        ScriptPath = attributeText(reader, SCRIPT_ATTRIBUTE);
        std::map<std::string, std::string> namesByPath;
        while (reader->read() && !isEnd(reader, DOCUMENT_ELEMENT)) {
            if (reader->getNodeType() != io::XML_NODE_ELEMENT)
                continue;
            if (isElement(reader, SCENE_ELEMENT)) {
                ScenePaths.push_back(attributeText(reader, PATH_ATTRIBUTE));
                if (ScenePaths.size() > Limits.MaxScenes)
                    return fail("more than " + std::to_string(Limits.MaxScenes) + " scenes");
            } else if (isElement(reader, FILE_ELEMENT)) {
                const std::string name = attributeText(reader, NAME_ATTRIBUTE);
                const std::string path = attributeText(reader, PATH_ATTRIBUTE);
                if (!reader->getAttributeValue(PATH_ATTRIBUTE)) {
                    NotHeld.insert(name);
                    continue;
                }
                const auto taken = namesByPath.emplace(path, name);
                if (!taken.second)
                    return fail("the files \"" + taken.first->second + "\" and \"" + name + "\" both map to " + path);
                if (Files.count(name))
                    return fail("the file \"" + name + "\" is named twice");
                s32 kind = 0;
                if (!readKind(attributeText(reader, KIND_ATTRIBUTE), kind) || !addFile(name, kind, path))
                    return false;
                Listed.emplace_back(name, kind);
            } else if (isElement(reader, CHUNK_ELEMENT)) {
                if (!readPassedOver(reader))
                    return false;
            } else if (isElement(reader, PUBLISH_ELEMENT)) {
                if (HasPublish)
                    return fail("<publish> is given twice");
                if (NoPublish)
                    return fail("<publish> is given for a document without publish settings");
                if (!readPublish(reader))
                    return false;
            } else {
                return unknownElement(reader, {"scene", "file", "chunk", "publish"});
            }
        }
        return embedPublishTextures();
    }

    // Whether the document has no publish settings: then it has no title and no frame rate.
    bool readNoPublish(XMLReader* reader)
    {
        const std::string publish = attributeText(reader, PUBLISH_ATTRIBUTE);
        NoPublish = reader->getAttributeValue(PUBLISH_ATTRIBUTE) != nullptr;
        if (NoPublish && publish != toUtf8(NO_PUBLISH_SETTINGS))
            return fail("unknown publish value \"" + publish + "\"; a document without publish settings has \""
                        + toUtf8(PUBLISH_ATTRIBUTE) + "=\"" + toUtf8(NO_PUBLISH_SETTINGS) + "\"\"");
        if (NoPublish && (!Title.empty() || ShowFrameRate))
            return fail("a document without publish settings has no title and no frame rate");
        return true;
    }

    // A chunk the player passes over: its tag and the file of its content.
    bool readPassedOver(XMLReader* reader)
    {
        u16 tag = 0;
        if (!readTag(reader, tag))
            return false;
        std::vector<u8> content;
        if (!readFile(attributeText(reader, PATH_ATTRIBUTE), content))
            return false;
        if (content.size() > 0xFFFFFFFFu - DOCUMENT_CHUNK_HEADER_SIZE)
            return fail("the chunk is too big");
        const u32 size = static_cast<u32>(content.size());
        SChunkBytes chunk{static_cast<u16>(tag),
                          {static_cast<u8>(tag), static_cast<u8>(tag >> 8), static_cast<u8>(size),
                           static_cast<u8>(size >> 8), static_cast<u8>(size >> 16), static_cast<u8>(size >> 24)}};
        chunk.Bytes.insert(chunk.Bytes.end(), content.begin(), content.end());
        PassedOver.push_back(chunk);
        PassedOverAt = where();
        return true;
    }

    // The element's chunk tag; false after fail.
    bool readTag(XMLReader* reader, u16& tag)
    {
        const std::string text = attributeText(reader, TAG_ATTRIBUTE);
        char* end = nullptr;
        const long number = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end || number < 1 || number > 0xFFFF)
            return fail("the chunk's tag \"" + text + "\" is no number from 1 to 65535");
        tag = static_cast<u16>(number);
        return true;
    }

    // A chunk the player passes over inside a scene: its tag and its bytes in "exact". A chunk the
    // player would read is refused: the folder gives it by its own element.
    bool readSceneChunk(XMLReader* reader, SQueltPassedOverChunk& chunk, const std::set<u16>& readTags,
                        u16 typedTag, bool (*isKnownType)(s32))
    {
        if (!readTag(reader, chunk.Tag))
            return false;
        if (!reader->getAttributeValue(EXACT_ATTRIBUTE))
            return fail("the chunk has no \"" + toUtf8(EXACT_ATTRIBUTE) + "\" bytes");
        if (!fromHex(attributeText(reader, EXACT_ATTRIBUTE), chunk.Payload))
            return fail("\"" + toUtf8(EXACT_ATTRIBUTE) + "\" is not hexadecimal bytes");
        s32 type = -1;
        if (chunk.Payload.size() >= 4)
            std::memcpy(&type, chunk.Payload.data(), 4);
        const bool known = readTags.count(chunk.Tag) || (isKnownType && chunk.Tag == typedTag && isKnownType(type));
        return !known
            || fail("the chunk of tag " + std::to_string(chunk.Tag)
                    + " holds what the player reads; the folder gives that by its own element");
    }

    // A chunk the player passes over among a node's behaviours.
    bool readNodeChunk(XMLReader* reader, scene::ISceneNode* node)
    {
        SQueltPassedOverChunk chunk;
        if (!readSceneChunk(reader, chunk, {EDC_NODE, EDC_NODE_DATA, EDC_MATERIAL}, EDC_BEHAVIOUR, isBehaviourType))
            return false;
        CQueltPassedOverChunkHolder* holder = new CQueltPassedOverChunkHolder(chunk);
        node->addAnimator(holder);
        holder->drop();
        return true;
    }

    // The stored order of the chunks, when document.xml gives one.
    bool readChunkOrder(XMLReader* reader)
    {
        if (!reader->getAttributeValue(CHUNKS_ATTRIBUTE))
            return true;
        ChunkOrderAt = where();
        std::string error;
        const std::string text = attributeText(reader, CHUNKS_ATTRIBUTE);
        if (!parseChunkOrder(text, Limits.MaxScenes + 8, ChunkOrder, error))
            return fail("the chunk order \"" + text + "\": " + error);
        return true;
    }

    // The chunk order given holds what the document holds: a chunk of every scene, and the
    // publish settings, the start scene, the script and the embedded files unless there are none.
    bool checkChunkOrder()
    {
        std::vector<u16> passedOver;
        for (const SChunkBytes& chunk : PassedOver)
            passedOver.push_back(chunk.Tag);
        if (passedOverTags(ChunkOrder) != passedOver) {
            At = ChunkOrder.Top.empty() ? PassedOverAt : ChunkOrderAt;
            return fail("the chunk order \"" + chunkOrderText(ChunkOrder) + "\" holds the chunks of no part above \""
                        + tagsText(passedOverTags(ChunkOrder)) + "\", and the <chunk> elements \"" + tagsText(passedOver)
                        + "\"");
        }
        if (ChunkOrder.Top.empty())
            return true;
        const auto holds = [](const std::vector<u16>& tags, u16 tag) {
            return std::find(tags.begin(), tags.end(), tag) != tags.end();
        };
        const std::size_t scenes = std::count(ChunkOrder.InDocument.begin(), ChunkOrder.InDocument.end(), EDC_SCENE);
        std::string fault;
        if (scenes != Scenes.size())
            fault = "it has " + std::to_string(scenes) + " scene chunks (2) for " + std::to_string(Scenes.size())
                + " scenes";
        else if (holds(ChunkOrder.InDocument, EDC_PUBLISH_SETTINGS) == NoPublish)
            fault = NoPublish ? "it has publish settings (20), and publish=\"none\" has none"
                              : "it lacks the publish settings (20); a document without them has publish=\"none\"";
        else if (!holds(ChunkOrder.InDocument, EDC_START_SCENE) && StartScene != -1)
            fault = "it lacks the start scene (1004), which only startScene=\"-1\" may";
        else if (!holds(ChunkOrder.InDocument, EDC_DOCUMENT_SCRIPT) && !Script.empty())
            fault = "it lacks the script (28), and the document has one";
        else if (!holds(ChunkOrder.Top, EDC_EMBEDDED_FILES) && !Files.empty())
            fault = "it lacks the embedded files (12), and the document embeds files";
        if (fault.empty())
            return true;
        At = ChunkOrderAt;
        return fail("the chunk order \"" + chunkOrderText(ChunkOrder) + "\": " + fault);
    }

    // The flags of the kind's name, or of its decimal number.
    bool readKind(const std::string& kindName, s32& kind)
    {
        kind = findEmbeddedKind(kindName);
        char* end = nullptr;
        const long number = kind < 0 ? std::strtol(kindName.c_str(), &end, 10) : kind;
        if (kind >= 0 || (!kindName.empty() && !*end && number >= 0 && number <= 0x7FFFFFFF)) {
            kind = static_cast<s32>(number);
            return true;
        }
        std::vector<std::string> known;
        for (s32 flags = 1; flags <= EEFF_SKINNED_MESH; ++flags)
            if (embeddedKindName(flags))
                known.push_back(embeddedKindName(flags));
        return fail("unknown file kind \"" + kindName + "\"" + nearestNames(kindName, known));
    }

    // The publish settings: one element per stored chunk, in order.
    bool readPublish(XMLReader* reader)
    {
        HasPublish = true;
        PublishFormat
            = reader->getAttributeValue(FORMAT_ATTRIBUTE) ? reader->getAttributeValueAsInt(FORMAT_ATTRIBUTE) : 1;
        std::vector<SPublishElement> elements;
        std::vector<std::string> places;
        const bool empty = reader->isEmptyElement();
        while (!empty && reader->read() && !isEnd(reader, PUBLISH_ELEMENT)) {
            if (reader->getNodeType() != io::XML_NODE_ELEMENT)
                continue;
            places.push_back(where());
            elements.push_back({toUtf8(reader->getNodeName()), {}});
            for (s32 i = 0; i < reader->getAttributeCount(); ++i)
                elements.back().Attributes.emplace_back(toUtf8(reader->getAttributeName(i)),
                                                        toUtf8(reader->getAttributeValue(i)));
        }
        setFrameRateFlag(elements, ShowFrameRate);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            std::string error;
            if (!publishChunksOf({elements[i]}, PublishChunks, error)) {
                At = i < places.size() ? places[i] : std::string();
                fail(error);
                At.clear();
                return false;
            }
        }
        PublishTextures = publishTextures(elements);
        return true;
    }

    // A picture the publish settings name that document.xml does not list is read from the
    // folder by its name.
    bool embedPublishTextures()
    {
        for (const std::string& name : PublishTextures) {
            if (Files.count(name))
                continue;
            if (!isFolderPath(name))
                return fail("the publish settings name the picture \"" + name + "\", which document.xml does not list");
            if (!addFile(name, EEFF_TEXTURE, name))
                return false;
            Listed.emplace_back(name, EEFF_TEXTURE);
        }
        return true;
    }

    // Reads the file and makes textures and skinned meshes known under the name.
    bool addFile(const std::string& name, s32 kind, const std::string& path)
    {
        std::vector<u8>& bytes = Files[name];
        if (!readFile(path, bytes))
            return false;
        io::IReadFile* file = io::createMemoryReadFile(bytes.empty() ? nullptr : bytes.data(),
                                                        static_cast<s32>(bytes.size()), name.c_str(), false);
        if ((kind & EEFF_TEXTURE) && !Driver->findTexture(name.c_str()))
            Driver->getTexture(file);
        scene::IMeshCache* cache = Device->getSceneManager()->getMeshCache();
        if ((kind & EEFF_SKINNED_MESH) && !cache->findMeshByName(name.c_str())) {
            CQueltDeserializer* reader = new CQueltDeserializer(file, Device, nullptr);
            if (scene::CSkinnedMesh* mesh = reader->readSkinnedMesh(static_cast<s32>(bytes.size()))) {
                cache->addMesh(name.c_str(), mesh);
                mesh->drop();
            }
            reader->drop();
        }
        file->drop();
        return true;
    }

    bool readScene(const std::string& path)
    {
        File = path;
        Context.clear();
        std::vector<u8> bytes;
        XMLReader* reader = openXml(path, bytes);
        bool read = reader && findRoot(reader, ROOT_ELEMENT);
        const bool isPanorama = read && attributeText(reader, KIND_ATTRIBUTE) == toUtf8(PANORAMA_KIND);
        if (read && !isPanorama && reader->getAttributeValue(KIND_ATTRIBUTE))
            read = fail("unknown scene kind \"" + attributeText(reader, KIND_ATTRIBUTE) + "\"; a scene file without \""
                        + toUtf8(KIND_ATTRIBUTE) + "\" is a 3D scene, else \"" + toUtf8(PANORAMA_KIND) + "\"");
        CQueltScene* scene = createScene(isPanorama);
        Panorama = isPanorama ? dynamic_cast<CQueltPanoramaScene*>(scene) : nullptr;
        Scenes.push_back(scene);
        Manager = scene->getSceneManager();
        Deferred.clear();
        const bool shortForm = read && reader->getAttributeValue(CHUNKS_ATTRIBUTE);
        const std::string chunks = shortForm ? attributeText(reader, CHUNKS_ATTRIBUTE) : std::string();
        const std::string chunksAt = where();
        read = read && readRoot(reader, *scene);
        closeXml();
        for (auto deferred = Deferred.begin(); read && deferred != Deferred.end(); ++deferred) {
            At = deferred->Where;
            read = deferred->Apply();
        }
        Deferred.clear();
        At = chunksAt;
        read = read && (!shortForm || readSceneChunks(*scene, chunks));
        At.clear();
        return read;
    }

    // A new scene of the kind, as the player makes it before it reads the scene.
    CQueltScene* createScene(bool isPanorama) const
    {
        scene::ISceneManager* manager = Device->getSceneManager()->createNewSceneManager(false);
        CQueltScene* scene = isPanorama ? static_cast<CQueltScene*>(new CQueltPanoramaScene(manager, &Work.getCreationTable()))
                                        : new CQuelt3DScene(manager);
        manager->drop();
        return scene;
    }

    // The chunks of the scene's chunk that its file gives, the writer's that it leaves out
    // holding what the player takes without them.
    bool readSceneChunks(CQueltScene& scene, const std::string& text)
    {
        std::vector<u16> tags;
        std::string error;
        if (!parseSceneTags(text, writtenSceneTags(Device, scene), tags, error))
            return fail("the scene's chunks \"" + text + "\": " + error);
        CQueltScene* fresh = createScene(scene.getSceneKind() == ESK_PANORAMA);
        std::vector<SChunkBytes> written;
        std::vector<SChunkBytes> defaults;
        splitChunks(storedBytes(Device, [&](CQueltSerializer& writer) { scene.serialize(writer); }), written);
        splitChunks(storedBytes(Device, [&](CQueltSerializer& writer) { fresh->serialize(writer); }), defaults);
        fresh->drop();
        for (std::size_t i = 0; i < written.size() && i < defaults.size(); ++i) {
            if (std::find(tags.begin(), tags.end(), written[i].Tag) == tags.end() && written[i].Bytes != defaults[i].Bytes)
                return fail("the scene's chunks \"" + text + "\" leave out " + std::to_string(written[i].Tag)
                            + ", and the scene's values of it are not those the player takes without it");
        }
        SceneChunks[Scenes.size() - 1] = tags;
        return true;
    }

    // The reader over exact's bytes, or null when the element has none; fail for bad text.
    CQueltDeserializer* exactReader(XMLReader* reader, std::vector<u8>& bytes, const wchar_t* attribute, bool& bad)
    {
        bad = false;
        const wchar_t* text = reader->getAttributeValue(attribute);
        if (!text)
            return nullptr;
        if (!fromHex(toUtf8(text), bytes)) {
            bad = true;
            fail("\"" + toUtf8(attribute) + "\" is not hexadecimal bytes");
            return nullptr;
        }
        io::IReadFile* file = createBytesFile(bytes);
        CQueltDeserializer* exact = new CQueltDeserializer(file, Device, nullptr);
        exact->setCreationTable(&Work.getCreationTable());
        exact->setKeepsUnloadedPictures(true);
        exact->setKeepsPassedOverChunks(true);
        file->drop();
        return exact;
    }

    bool readRoot(XMLReader* reader, CQueltScene& scene)
    {
        scene::ISceneManager* manager = scene.getSceneManager();
        std::vector<u8> sceneBytes;
        bool bad = false;
        if (CQueltDeserializer* exact = exactReader(reader, sceneBytes, SCENE_EXACT_ATTRIBUTE, bad)) {
            const bool isScene = exact->openChunk() == EDC_SCENE;
            if (isScene && exact->readS32() == scene.getSceneKind())
                scene.deserialize(*exact, false);
            else
                bad = !fail(std::string("\"") + toUtf8(SCENE_EXACT_ATTRIBUTE) + "\" holds "
                            + (isScene ? "a scene of another kind" : "no scene"));
            exact->drop();
        }
        std::vector<u8> rootBytes;
        if (CQueltDeserializer* exact = bad ? nullptr : exactReader(reader, rootBytes, EXACT_ATTRIBUTE, bad)) {
            // The root's transform, which the player leaves as it is, is written back as stored.
            exact->setKeepsRootTransform(true);
            if (exact->openChunk() == EDC_NODE)
                exact->readSceneNode(manager->getRootSceneNode(), manager, 0);
            exact->drop();
        }
        if (bad)
            return false;
        scene.setName(attributeText(reader, NAME_ATTRIBUTE).c_str());
        return readNodeContent(reader, manager->getRootSceneNode(), manager, ROOT_ELEMENT, 0);
    }

    bool readNode(XMLReader* reader, scene::ISceneNode* parent, scene::ISceneManager* manager, u32 depth)
    {
        if (depth > Limits.MaxDepth)
            return fail("nodes nest deeper than " + std::to_string(Limits.MaxDepth));
        if (++NodeCount > Limits.MaxNodes)
            return fail("more than " + std::to_string(Limits.MaxNodes) + " nodes");
        const std::string typeName = attributeText(reader, TYPE_ATTRIBUTE);
        const SQueltNodeType* type = Work.getCreationTable().findNodeType(typeName.c_str());
        if (!type || !type->Create) {
            std::vector<std::string> known;
            for (u32 i = 0; i < Work.getCreationTable().NodeTypeCount; ++i)
                known.push_back(Work.getCreationTable().NodeTypes[i].Name);
            return fail("unknown node type \"" + typeName + "\"" + nearestNames(typeName, known));
        }
        const std::size_t childrenBefore = parent->getChildren().size();
        std::vector<u8> bytes;
        bool bad = false;
        if (CQueltDeserializer* exact = exactReader(reader, bytes, EXACT_ATTRIBUTE, bad)) {
            if (exact->openChunk() == EDC_NODE)
                exact->readSceneNode(parent, manager, 1);
            exact->drop();
        } else if (!bad) {
            CQueltDeserializer* none = new CQueltDeserializer(nullptr, Device, nullptr);
            IQueltSerializationSupport* stored = nullptr;
            if (scene::ISceneNode* made
                = type->Create(SQueltNodeCreation{*none, parent, manager, -1, core::vector3df()}, stored)) {
                parent->addChild(made);
                made->drop();
            }
            none->drop();
        }
        if (bad)
            return false;
        scene::ISceneNode* node = parent->getChildren().size() == childrenBefore + 1 ? *parent->getChildren().getLast()
                                                                                     : nullptr;
        if (!node || node->getType() != type->TypeCode)
            return fail("a node of type \"" + typeName + "\" could not be made of its \"exact\" bytes");
        if (reader->getAttributeValue(MESH_ATTRIBUTE) && !setMesh(node, attributeText(reader, MESH_ATTRIBUTE), manager))
            return false;
        if (reader->getAttributeValue(OWN_BEHAVIOURS_ATTRIBUTE) && !leaveOutOwnBehaviours(reader, node))
            return false;
        return readNodeContent(reader, node, manager, NODE_ELEMENT, depth);
    }

    // The behaviours the node made for itself are not written.
    bool leaveOutOwnBehaviours(XMLReader* reader, scene::ISceneNode* node)
    {
        if (attributeText(reader, OWN_BEHAVIOURS_ATTRIBUTE) != toUtf8(UNSTORED))
            return fail("\"" + toUtf8(OWN_BEHAVIOURS_ATTRIBUTE) + "\" is \"" + toUtf8(UNSTORED) + "\" or left out");
        for (scene::ISceneNodeAnimator* own : node->getAnimators())
            UnwrittenBehaviours.insert(own);
        return true;
    }

    // A mesh file named by a mesh node becomes its mesh unless the node holds it already.
    bool setMesh(scene::ISceneNode* node, const std::string& path, scene::ISceneManager* manager)
    {
        CQueltMeshSceneNode* meshNode = dynamic_cast<CQueltMeshSceneNode*>(node);
        if (!meshNode)
            return fail("\"mesh\" names a file on a node that is no mesh");
        if (meshNode->getGeneratedMesh() && meshNode->getMeshFileName() == path.c_str())
            return true;
        std::vector<u8> bytes;
        if (!readFile(path, bytes))
            return false;
        io::IReadFile* file = io::createMemoryReadFile(bytes.data(), static_cast<s32>(bytes.size()), path.c_str(), false);
        scene::IAnimatedMesh* loaded = manager->getMesh(file);
        file->drop();
        scene::IMesh* frame = loaded ? loaded->getMesh(0) : nullptr;
        if (!frame || frame->getMeshBufferCount() == 0) {
            if (loaded)
                manager->getMeshCache()->removeMesh(loaded);
            return fail("the mesh " + path + " cannot be loaded");
        }
        scene::SMesh* mesh = new scene::SMesh();
        for (u32 i = 0; i < frame->getMeshBufferCount(); ++i)
            mesh->addMeshBuffer(frame->getMeshBuffer(i));
        mesh->recalculateBoundingBox();
        meshNode->setGeneratedMesh(mesh);
        meshNode->setMeshFileName(path.c_str());
        mesh->drop();
        manager->getMeshCache()->removeMesh(loaded);
        return true;
    }

    bool readNodeContent(XMLReader* reader, scene::ISceneNode* node, scene::ISceneManager* manager,
                         const wchar_t* element, u32 depth)
    {
        if (reader->isEmptyElement())
            return true;
        const std::string context = Context;
        Context += nodeLabel(node);
        while (reader->read() && !isEnd(reader, element)) {
            if (reader->getNodeType() != io::XML_NODE_ELEMENT)
                continue;
            bool read = true;
            if (isElement(reader, ATTRIBUTES_ELEMENT)) {
                read = applyNodeAttributes(reader, node);
                Context = context + nodeLabel(node);
            } else if (isElement(reader, MATERIALS_ELEMENT)) {
                read = readMaterials(reader, node);
            } else if (isElement(reader, BEHAVIOUR_ELEMENT)) {
                read = readBehaviour(reader, node, manager, depth);
            } else if (isElement(reader, CHUNK_ELEMENT)) {
                read = readNodeChunk(reader, node);
            } else if (isElement(reader, PANORAMA_ELEMENT) && Panorama && node == Manager->getRootSceneNode()) {
                read = readPanorama(reader);
            } else if (isElement(reader, NODE_ELEMENT)) {
                Context = context;
                read = readNode(reader, node, manager, depth + 1);
                Context = context + nodeLabel(node);
            } else {
                read = unknownElement(reader, {"attributes", "materials", "behaviour", "chunk", "node"});
            }
            if (!read)
                return false;
        }
        Context = context;
        return true;
    }

    // How errors name the node: by its name, else by its type.
    std::string nodeLabel(scene::ISceneNode* node) const
    {
        if (*node->getName())
            return std::string(": node \"") + node->getName() + "\"";
        const char* type = nodeTypeName(Work.getCreationTable(), node->getType());
        return node->getParent() ? std::string(": a node of type ") + (type ? type : "?") : std::string();
    }

    // The block up to its end element.
    bool readBlock(XMLReader* reader, std::vector<SFolderValue>& block)
    {
        if (reader->isEmptyElement())
            return true;
        while (reader->read() && !isEnd(reader, ATTRIBUTES_ELEMENT)) {
            if (reader->getNodeType() != io::XML_NODE_ELEMENT)
                continue;
            SFolderValue value;
            value.At = where();
            value.Name = attributeText(reader, NAME_ATTRIBUTE);
            if (value.Name.empty())
                return fail("<" + toUtf8(reader->getNodeName()) + "> in <attributes> has no name");
            value.IsArray = reader->getAttributeValue(L"value0") != nullptr || core::stringw(L"array") == reader->getNodeName();
            value.Value = reader->getAttributeValueSafe(VALUE_ATTRIBUTE);
            for (s32 i = 0; value.IsArray; ++i) {
                const core::stringw name = core::stringw(VALUE_ATTRIBUTE) + core::stringw(i);
                const wchar_t* text = reader->getAttributeValue(name.c_str());
                if (!text)
                    break;
                value.Values.push_back(text);
            }
            block.push_back(value);
        }
        return true;
    }

    // A texture a value names becomes known from the folder's file of that path; one the document
    // does not hold is an empty texture of the name, as the reader keeps it.
    bool knowTexture(const core::stringw& name)
    {
        const std::string narrow = toUtf8(name.c_str());
        if (narrow.empty() || Driver->findTexture(narrow.c_str()))
            return true;
        if (NotHeld.count(narrow))
            return CQueltDeserializer::addUnloadedPicture(Driver, narrow.c_str()) != nullptr;
        return addFile(narrow, EEFF_TEXTURE, narrow);
    }

    // A picture named with capitals keeps that spelling in the document; false after fail when it
    // is spelled in another way elsewhere.
    bool keepSpelling(const core::stringw& name)
    {
        const std::string spelled = toUtf8(name.c_str());
        const std::string engine = pictureName(spelled);
        const auto kept = Spellings.emplace(engine, spelled).first;
        return kept->second == spelled
            || fail("the picture \"" + engine + "\" is spelled \"" + kept->second + "\" and \"" + spelled
                    + "\"; a document spells a picture in one way");
    }

    // The index of the attribute of that name after skip others of it (a behaviour may list
    // several of one name), or -1.
    static s32 findAttribute(io::IAttributes* attributes, const std::string& name, u32 skip)
    {
        for (s32 i = 0; i < static_cast<s32>(attributes->getAttributeCount()); ++i)
            if (name == attributes->getAttributeName(i) && skip-- == 0)
                return i;
        return -1;
    }

    // Sets each value that differs from current's text in current, the n-th value of a name in
    // the n-th attribute of it; changed tells whether any did. The values current lacks are left
    // in unknown.
    bool mergeKnown(io::IAttributes* current, const std::vector<const SFolderValue*>& values, bool& changed,
                    std::vector<const SFolderValue*>& unknown)
    {
        std::map<std::string, u32> seen;
        for (const SFolderValue* value : values) {
            const s32 index = findAttribute(current, value->Name, seen[value->Name]++);
            if (index < 0 || current->getAttributeType(index) == io::EAT_USER_POINTER_REFCOUNTED) {
                unknown.push_back(value);
                continue;
            }
            if (current->getAttributeType(index) == io::EAT_STRINGWARRAY) {
                if (!sameStrings(current->getAttributeAsArray(index), value->Values)) {
                    current->setAttribute(index, value->Values);
                    changed = true;
                }
                continue;
            }
            const bool isTexture = current->getAttributeType(index) == io::EAT_TEXTURE;
            if (isTexture && !keepSpelling(value->Value))
                return false;
            if (current->getAttributeAsStringW(index)
                == (isTexture ? fromUtf8(pictureName(toUtf8(value->Value.c_str()))) : value->Value))
                continue;
            if (isTexture && !knowTexture(value->Value))
                return false;
            current->setAttribute(index, value->Value.c_str());
            changed = true;
        }
        return true;
    }

    // Applies the values over the object's attributes in rounds: an attribute the object shows
    // only once others are set (an overlay's text once it draws text) is set in a later round.
    // The first round also hands the attributes to extra, which sets changed when it changes
    // them. Nothing is given back to the object while its attributes stay as they were.
    bool applyValues(const std::vector<SFolderValue>& values, const std::function<io::IAttributes*()>& attributesOf,
                     const AttributeExchange& deserialize,
                     const std::function<bool(io::IAttributes*, bool&)>& extra = nullptr)
    {
        std::vector<const SFolderValue*> pending;
        for (const SFolderValue& value : values)
            pending.push_back(&value);
        for (bool first = true;; first = false) {
            io::IAttributes* current = attributesOf();
            bool changed = false;
            std::vector<const SFolderValue*> unknown;
            bool applied = mergeKnown(current, pending, changed, unknown) && (!first || !extra || extra(current, changed));
            if (applied && changed)
                deserialize(current);
            if (applied && !unknown.empty() && (!changed || unknown.size() == pending.size())) {
                std::vector<std::string> known;
                for (u32 i = 0; i < current->getAttributeCount(); ++i)
                    if (current->getAttributeType(static_cast<s32>(i)) != io::EAT_USER_POINTER_REFCOUNTED)
                        known.push_back(current->getAttributeName(static_cast<s32>(i)));
                At = unknown.front()->At;
                applied = fail("unknown attribute \"" + unknown.front()->Name + "\""
                               + nearestNames(unknown.front()->Name, known));
            }
            current->drop();
            if (!applied || unknown.empty())
                return applied;
            pending = unknown;
        }
    }

    io::IAttributes* createAttributes() const
    {
        return Device->getFileSystem()->createEmptyAttributes(Driver);
    }

    bool applyNodeAttributes(XMLReader* reader, scene::ISceneNode* node)
    {
        std::vector<SFolderValue> block;
        if (!readBlock(reader, block))
            return false;
        io::IAttributes* own = createAttributes();
        node->serializeAttributes(own);
        const bool ownId = own->existsAttribute(ID_ATTRIBUTE);
        const bool ownCulling = own->existsAttribute(CULLING_ATTRIBUTE);
        own->drop();
        return applyValues(
            block,
            [&]() {
                io::IAttributes* out = createAttributes();
                serializeNodeAttributes(node, out);
                return out;
            },
            [=](io::IAttributes* in) {
                node->deserializeAttributes(in);
                if (!ownId)
                    node->setID(in->getAttributeAsInt(ID_ATTRIBUTE));
                if (!ownCulling)
                    node->setAutomaticCulling(static_cast<u32>(in->getAttributeAsInt(CULLING_ATTRIBUTE)));
            });
    }

    // The panorama scene's own values.
    bool readPanorama(XMLReader* reader)
    {
        const bool empty = reader->isEmptyElement();
        while (!empty && reader->read() && !isEnd(reader, PANORAMA_ELEMENT)) {
            if (reader->getNodeType() != io::XML_NODE_ELEMENT)
                continue;
            if (!isElement(reader, ATTRIBUTES_ELEMENT))
                return unknownElement(reader, {"attributes"});
            std::vector<SFolderValue> block;
            CQueltPanoramaScene* panorama = Panorama;
            if (!readBlock(reader, block)
                || !applyValues(
                    block,
                    [&]() {
                        io::IAttributes* out = createAttributes();
                        panorama->serializeAttributes(out);
                        return out;
                    },
                    [&](io::IAttributes* in) { panorama->deserializeAttributes(in); }))
                return false;
        }
        return true;
    }

    bool readMaterials(XMLReader* reader, scene::ISceneNode* node)
    {
        if (reader->isEmptyElement())
            return true;
        u32 index = 0;
        while (reader->read() && !isEnd(reader, MATERIALS_ELEMENT)) {
            if (reader->getNodeType() != io::XML_NODE_ELEMENT)
                continue;
            if (!isElement(reader, ATTRIBUTES_ELEMENT))
                return unknownElement(reader, {"attributes"});
            if (index >= node->getMaterialCount())
                return fail("the node has " + std::to_string(node->getMaterialCount()) + " materials, the folder more");
            std::vector<SFolderValue> block;
            if (!readBlock(reader, block))
                return false;
            video::SMaterial& material = node->getMaterial(index);
            if (!applyValues(block, [&]() { return Driver->createAttributesFromMaterial(material); },
                             [&](io::IAttributes* in) { Driver->fillMaterialStructureFromAttribute(material, in); }))
                return false;
            ++index;
        }
        return true;
    }

    // The object's attributes and lists as the element gives them. What differs from the
    // object's own is applied once the scene's nodes are all made, so that the names of nodes
    // that come later in the file are found.
    bool readObjectContent(XMLReader* reader, const wchar_t* element, u32 depth, const std::string& at,
                           const AttributeExchange& serialize,
                           const AttributeExchange& deserialize)
    {
        std::vector<SFolderValue> values;
        std::vector<std::pair<std::string, std::shared_ptr<CVQActionHandler>>> lists;
        bool read = true;
        const bool empty = reader->isEmptyElement();
        while (read && !empty && reader->read() && !isEnd(reader, element)) {
            if (reader->getNodeType() != io::XML_NODE_ELEMENT)
                continue;
            if (isElement(reader, ATTRIBUTES_ELEMENT)) {
                read = readBlock(reader, values);
            } else if (isElement(reader, ACTIONS_ELEMENT)) {
                lists.emplace_back(attributeText(reader, NAME_ATTRIBUTE), nullptr);
                read = readList(reader, lists.back().second, depth);
            } else {
                read = unknownElement(reader, {"attributes", "actions"});
            }
        }
        if (read)
            Deferred.push_back({at, [this, values, lists, serialize, deserialize]() {
                                    return applyObjectContent(values, lists, serialize, deserialize);
                                }});
        return read;
    }

    bool applyObjectContent(const std::vector<SFolderValue>& values,
                            const std::vector<std::pair<std::string, std::shared_ptr<CVQActionHandler>>>& lists,
                            const AttributeExchange& serialize,
                            const AttributeExchange& deserialize)
    {
        const auto setLists = [&](io::IAttributes* current, bool& changed) {
            std::set<std::string> given;
            for (const auto& list : lists) {
                given.insert(list.first);
                if (!setList(current, list.first, list.second.get(), changed))
                    return false;
            }
            for (s32 i = 0; i < static_cast<s32>(current->getAttributeCount()); ++i) {
                if (current->getAttributeType(i) == io::EAT_USER_POINTER_REFCOUNTED
                    && current->getAttributeAsRefCountedUserPointer(i) && !given.count(current->getAttributeName(i))) {
                    current->setRefCountedUserPointer(i, nullptr);
                    changed = true;
                }
            }
            return true;
        };
        const auto attributesOf = [&]() {
            io::IAttributes* out = createAttributes();
            serialize(out);
            return out;
        };
        return applyValues(values, attributesOf, deserialize, setLists);
    }

    bool setList(io::IAttributes* current, const std::string& name, CVQActionHandler* list, bool& changed)
    {
        const s32 index = current->findAttribute(name.c_str());
        if (index < 0 || current->getAttributeType(index) != io::EAT_USER_POINTER_REFCOUNTED)
            return fail("no action list is called \"" + name + "\"");
        IVQActionHandler* held = dynamic_cast<IVQActionHandler*>(current->getAttributeAsRefCountedUserPointer(index));
        const auto bytesOf = [&](IVQActionHandler* of) {
            return storedBytes(Device, [&](CQueltSerializer& writer) { of->serialize(&writer); });
        };
        if (!held || bytesOf(held) != bytesOf(list)) {
            current->setRefCountedUserPointer(index, list);
            changed = true;
        }
        return true;
    }

    bool readList(XMLReader* reader, std::shared_ptr<CVQActionHandler>& list, u32 depth)
    {
        if (depth > Limits.MaxDepth)
            return fail("action lists nest deeper than " + std::to_string(Limits.MaxDepth));
        list.reset(new CVQActionHandler(nullptr, nullptr), [](CVQActionHandler* held) { held->drop(); });
        if (reader->getAttributeValue(TAG_ATTRIBUTE))
            return readListInPlace(reader, *list);
        bool read = true;
        const bool empty = reader->isEmptyElement();
        while (read && !empty && reader->read() && !isEnd(reader, ACTIONS_ELEMENT)) {
            if (reader->getNodeType() != io::XML_NODE_ELEMENT)
                continue;
            if (isElement(reader, ACTION_ELEMENT))
                read = readAction(reader, list.get(), Manager, depth + 1);
            else if (isElement(reader, CHUNK_ELEMENT))
                read = readListChunk(reader, *list);
            else
                read = unknownElement(reader, {"action", "chunk"});
        }
        return read;
    }

    // A chunk the player passes over among a list's actions.
    bool readListChunk(XMLReader* reader, CVQActionHandler& list)
    {
        SQueltPassedOverChunk chunk;
        if (!readSceneChunk(reader, chunk, {}, EDC_ACTION, isVQActionType))
            return false;
        list.addPassedOverChunk(chunk);
        return true;
    }

    // A list stored as a chunk of another tag, which the player passes over: it holds no action.
    bool readListInPlace(XMLReader* reader, CVQActionHandler& list)
    {
        SQueltPassedOverChunk chunk;
        if (!readSceneChunk(reader, chunk, {EDC_ACTION_HANDLER}, 0, nullptr))
            return false;
        list.setStoredInPlace(chunk);
        const bool empty = reader->isEmptyElement();
        while (!empty && reader->read() && !isEnd(reader, ACTIONS_ELEMENT))
            if (reader->getNodeType() == io::XML_NODE_ELEMENT)
                return fail("<actions> stored as a chunk of tag " + std::to_string(chunk.Tag) + " holds no <"
                            + toUtf8(reader->getNodeName()) + ">");
        return true;
    }

    // Fails for the type name of the kind, with the nearest of the names getName gives from
    // first on.
    bool unknownType(const char* kind, const std::string& typeName, s32 first, const char* (*getName)(s32))
    {
        std::vector<std::string> known;
        for (s32 i = first; getName(i); ++i)
            known.push_back(getName(i));
        return fail(std::string("unknown ") + kind + " \"" + typeName + "\"" + nearestNames(typeName, known));
    }

    // The object reads the element's exact bytes, when it has them; false after fail.
    bool readExact(XMLReader* reader, IQueltSerializationSupport* object)
    {
        std::vector<u8> bytes;
        bool bad = false;
        if (CQueltDeserializer* exact = exactReader(reader, bytes, EXACT_ATTRIBUTE, bad)) {
            object->deserialize(exact);
            exact->drop();
        }
        return !bad;
    }

    bool readBehaviour(XMLReader* reader, scene::ISceneNode* node, scene::ISceneManager* manager, u32 depth)
    {
        const std::string at = where();
        const std::string typeName = attributeText(reader, TYPE_ATTRIBUTE);
        const s32 type = findBehaviourType(typeName.c_str());
        IQueltSerializationSupport* stored = nullptr;
        scene::ISceneNodeAnimator* behaviour = type < 0 ? nullptr : createBehaviorAnimator(type, manager, nullptr, &stored);
        if (!behaviour)
            return unknownType("behaviour", typeName, 100, getBehaviourTypeName);
        node->addAnimator(behaviour);
        behaviour->drop();
        return readExact(reader, stored)
            && readObjectContent(
                   reader, BEHAVIOUR_ELEMENT, depth, at,
                   [behaviour](io::IAttributes* out) { behaviour->serializeAttributes(out); },
                   [behaviour](io::IAttributes* in) { behaviour->deserializeAttributes(in); });
    }

    bool readAction(XMLReader* reader, IVQActionHandler* list, scene::ISceneManager* manager, u32 depth)
    {
        const std::string at = where();
        const std::string typeName = attributeText(reader, TYPE_ATTRIBUTE);
        const s32 type = findVQActionType(typeName.c_str());
        IVQAction* action = type < 0 ? nullptr : createVQAction(type, nullptr, nullptr);
        if (!action)
            return unknownType("action", typeName, 0, getVQActionTypeName);
        list->addAction(action);
        action->drop();
        return readExact(reader, action)
            && readObjectContent(
                   reader, ACTION_ELEMENT, depth, at,
                   [action, manager](io::IAttributes* out) { action->serializeAttributes(out, manager); },
                   [action, manager](io::IAttributes* in) { action->deserializeAttributes(in, manager); });
    }

    // Files the scenes name that document.xml does not list are read from the folder by
    // their names. A picture listed in any spelling is listed.
    bool embedNamedFiles()
    {
        File.clear();
        Context.clear();
        std::set<std::string> pictures;
        for (const auto& listed : Files)
            pictures.insert(pictureName(listed.first));
        for (const auto& named : namedFiles(Device, Scenes)) {
            if (Files.count(named.first) || NotHeld.count(named.first)
                || ((named.second & EEFF_TEXTURE) && pictures.count(named.first)))
                continue;
            if (!isFolderPath(named.first))
                return fail("a scene names the file \"" + named.first + "\", which document.xml does not list");
            if (!addFile(named.first, named.second, named.first))
                return false;
            pictures.insert(pictureName(named.first));
        }
        return true;
    }

    CWorkDevice& Work;
    TarnwickDevice* Device;
    video::IVideoDriver* Driver;
    const FolderFileReader& Read;
    const SFolderLimits Limits;
    std::string Error;
    // Where errors are: the file, its reader, the node; At replaces them all when set.
    std::string File;
    XMLReader* Current = nullptr;
    std::string Context;
    std::string At;
    u32 FileCount = 0;
    u64 TotalBytes = 0;
    u32 NodeCount = 0;
    std::string Title;
    bool ShowFrameRate = false;
    bool HasPublish = false;
    bool NoPublish = false;
    // The chunks the player passes over, in order, and where the last is listed.
    std::vector<SChunkBytes> PassedOver;
    std::string PassedOverAt;
    // The chunk order document.xml gives, and where; none gives the writer's.
    SChunkOrder ChunkOrder;
    std::string ChunkOrderAt;
    s32 PublishFormat = 1;
    std::vector<u8> PublishChunks;
    std::vector<std::string> PublishTextures;
    // The files document.xml lists without path: the scenes name them, the document holds none.
    std::set<std::string> NotHeld;
    // The files of document.xml's list, with their kinds, in order.
    std::vector<std::pair<std::string, s32>> Listed;
    s32 StartScene = 0;
    std::string ScriptPath;
    std::string Script;
    std::vector<std::string> ScenePaths;
    EmbeddedFileBytes Files;
    std::vector<CQueltScene*> Scenes;
    // The spellings of the pictures the folder names, by the engine's names.
    std::map<std::string, std::string> Spellings;
    // The chunks of the scenes whose files give them, by the scenes' indices.
    std::map<std::size_t, std::vector<u16>> SceneChunks;
    // The scene being read when it is a panorama.
    CQueltPanoramaScene* Panorama = nullptr;
    // The scene being read, and what is applied once its nodes are made.
    scene::ISceneManager* Manager = nullptr;
    struct SDeferred
    {
        std::string Where;
        std::function<bool()> Apply;
    };
    std::vector<SDeferred> Deferred;
    // The behaviours nodes made for themselves that their stored chunks lacked.
    std::set<scene::ISceneNodeAnimator*> UnwrittenBehaviours;
};

} // namespace

bool packFolder(const FolderFileReader& read, std::vector<u8>& document, std::string& error,
                const SFolderLimits& limits)
{
    CWorkDevice work;
    if (!work.get()) {
        error = "no device of the null driver";
        return false;
    }
    CPacker packer(work, read, limits);
    if (packer.pack(document))
        return true;
    error = packer.getError();
    return false;
}
