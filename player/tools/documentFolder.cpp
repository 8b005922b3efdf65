// Unpacking a document into a folder, and what check lists of a document.
#include "player/tools/documentFolder.h"

#include "engine/device/TarnwickDevice.h"
#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IXMLWriter.h"
#include "engine/io/utfConversion.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "engine/video/IVideoDriver.h"
#include "player/actions/CVQActionHandler.h"
#include "player/actions/IVQAction.h"
#include "player/actions/IVQActionHandler.h"
#include "player/actions/actionFactory.h"
#include "player/behaviours/behaviourFactory.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltDocument.h"
#include "player/document/CQueltPanoramaScene.h"
#include "player/document/CQueltPassedOverChunkHolder.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/document/SQueltCreationTable.h"
#include "player/nodes/CQueltMeshSceneNode.h"
#include "player/tools/CByteWriteFile.h"
#include "player/tools/documentFile.h"
#include "player/tools/documentFolderWork.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <set>
#include <string>

using namespace tarn;
using namespace folder;

const char* const FOLDER_DOCUMENT_FILE = "document.xml";

namespace {

const char* const SCRIPT_FILE = "script.js";
const std::size_t MAX_SAFE_NAME = 96;

// XML text in memory, written with the engine's writer.
class CXmlText
{
public:
    explicit CXmlText(io::IFileSystem* fileSystem) : File(new CByteWriteFile()), Writer(fileSystem->createXMLWriter(File))
    {
        Writer->writeXMLHeader();
    }
    ~CXmlText()
    {
        Writer->drop();
        File->drop();
    }
    CXmlText(const CXmlText&) = delete;
    CXmlText& operator=(const CXmlText&) = delete;

    io::IXMLWriter* get() const { return Writer; }

    // The text in UTF-8, from the writer's UTF-16 after its byte-order signature.
    std::vector<u8> getBytes() const
    {
        const std::vector<u8>& written = File->getBytes();
        std::wstring units;
        for (std::size_t i = 2; i + 1 < written.size(); i += 2)
            units += static_cast<wchar_t>(written[i] | written[i + 1] << 8);
        const core::stringc text = core::toUTF8(core::stringw(units.c_str()));
        return std::vector<u8>(text.c_str(), text.c_str() + text.size());
    }

private:
    CByteWriteFile* File;
    io::IXMLWriter* Writer;
};

core::stringw wide(const std::string& text)
{
    return fromUtf8(text);
}

bool isListAttribute(io::IAttributes* attributes, s32 index)
{
    return attributes->getAttributeType(index) == io::EAT_USER_POINTER_REFCOUNTED
        || attributes->getAttributeType(index) == io::EAT_USER_POINTER;
}

// Picture names as the document spells them, by the engine's lower-cased names.
typedef std::map<std::string, std::string> PictureSpellings;

// The block in the engine's form, without the entries that hold objects; a picture by its
// spelling when it has one.
void writeAttributeBlock(io::IXMLWriter* writer, io::IAttributes* attributes, const PictureSpellings& spellings)
{
    writer->writeElement(ATTRIBUTES_ELEMENT);
    writer->writeLineBreak();
    for (s32 i = 0; i < static_cast<s32>(attributes->getAttributeCount()); ++i) {
        if (isListAttribute(attributes, i))
            continue;
        const core::stringw name = wide(attributes->getAttributeName(i));
        if (attributes->getAttributeType(i) == io::EAT_STRINGWARRAY) {
            const core::array<core::stringw> strings = attributes->getAttributeAsArray(i);
            core::array<core::stringw> names;
            core::array<core::stringw> values;
            names.push_back(NAME_ATTRIBUTE);
            values.push_back(name);
            for (u32 j = 0; j < strings.size(); ++j) {
                names.push_back(core::stringw(VALUE_ATTRIBUTE) + core::stringw(static_cast<s32>(j)));
                values.push_back(strings[j]);
            }
            writer->writeElement(attributes->getAttributeTypeString(i), true, names, values);
        } else {
            core::stringw value = attributes->getAttributeAsStringW(i);
            const auto spelled = attributes->getAttributeType(i) == io::EAT_TEXTURE
                ? spellings.find(toUtf8(value.c_str()))
                : spellings.end();
            if (spelled != spellings.end())
                value = wide(spelled->second);
            writer->writeElement(attributes->getAttributeTypeString(i), true, NAME_ATTRIBUTE, name.c_str(),
                                 VALUE_ATTRIBUTE, value.c_str());
        }
        writer->writeLineBreak();
    }
    writer->writeClosingTag(ATTRIBUTES_ELEMENT);
    writer->writeLineBreak();
}

// The attributes of an element, in order.
struct SElementAttributes
{
    void add(const wchar_t* name, const core::stringw& value)
    {
        Names.push_back(name);
        Values.push_back(value);
    }

    core::array<core::stringw> Names;
    core::array<core::stringw> Values;
};

// A file name a file system takes: letters, digits, '.', '-' and '_', not starting with '.'.
std::string safeName(const std::string& name)
{
    std::string safe;
    for (char c : name) {
        const bool kept = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
        safe += kept && !(safe.empty() && c == '.') ? c : '_';
        if (safe.size() == MAX_SAFE_NAME)
            break;
    }
    return safe.empty() ? "file" : safe;
}

class CUnpacker
{
public:
    CUnpacker(CWorkDevice& work, FolderFiles& folder) : Work(work), Device(work.get()), Folder(folder) {}

    bool unpack(const std::vector<u8>& document, std::string& error)
    {
        CQueltDocument* loaded = new CQueltDocument(Device, nullptr);
        loaded->setCreationTable(&Work.getCreationTable());
        loaded->setKeepsUnloadedPictures(true);
        core::array<SPictureName> pictureNames;
        loaded->setPictureNames(&pictureNames);
        loaded->setKeepsRootTransform(true);
        loaded->setKeepsPassedOverChunks(true);
        loaded->setNodesWithoutOwnBehaviourChunks(&UnstoredOwnBehaviours);
        io::IReadFile* file = createBytesFile(document);
        const s32 result = loaded->load(file);
        file->drop();
        keepSpellings(pictureNames);
        const bool unpacked = result == ELR_OK && describeDamage(*loaded, error) && writeDocument(*loaded, document, error);
        if (result != ELR_OK)
            error = result == ELR_TOO_NEW ? "it is a document of a newer player" : "it is not a document";
        loaded->drop();
        return unpacked;
    }

private:
    // The spelling of each picture that the document names in one way only, other than the
    // engine's lower-cased name.
    void keepSpellings(const core::array<SPictureName>& names)
    {
        std::set<std::string> several;
        for (u32 i = 0; i < names.size(); ++i) {
            const std::string engine = names[i].Texture->getName().c_str();
            const auto kept = Spellings.emplace(engine, names[i].Name.c_str()).first;
            if (kept->second != names[i].Name.c_str())
                several.insert(engine);
        }
        for (auto spelled = Spellings.begin(); spelled != Spellings.end();)
            spelled = spelled->first == spelled->second || several.count(spelled->first) ? Spellings.erase(spelled)
                                                                                          : std::next(spelled);
    }

    static bool describeDamage(CQueltDocument& loaded, std::string& error)
    {
        if (loaded.getDamage().size() == 0)
            return true;
        error = std::string("it is damaged: ") + loaded.getDamage().c_str();
        return false;
    }

    // A path in the folder for name, unique whatever the case of its letters.
    std::string claimPath(const std::string& directory, const std::string& name, const std::string& extension)
    {
        const std::string base = safeName(name);
        for (u32 number = 1;; ++number) {
            const std::string path
                = directory + base + (number > 1 ? "-" + std::to_string(number) : std::string()) + extension;
            std::string folded = path;
            for (char& c : folded)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (Claimed.insert(folded).second)
                return path;
        }
    }

    bool writeDocument(CQueltDocument& loaded, const std::vector<u8>& document, std::string& error)
    {
        CXmlText text(Device->getFileSystem());
        io::IXMLWriter* writer = text.get();
        SPublishSettings& settings = loaded.getPublishSettings();
        const bool frameRate = (settings.Flags & SPublishSettings::EF_SHOW_FRAME_RATE) != 0;
        Claimed.insert("document.xml");
        const bool hasScript = loaded.getScript().size() > 0;
        if (hasScript)
            Claimed.insert(SCRIPT_FILE);
        s32 format = 1;
        std::vector<u8> chunks;
        const bool hasPublish = readPublishSettings(document, format, chunks);
        SElementAttributes attributes;
        if (hasPublish) {
            attributes.add(TITLE_ATTRIBUTE, fromUtf8(settings.Title.c_str()));
            attributes.add(FRAME_RATE_ATTRIBUTE, frameRate ? L"true" : L"false");
        } else {
            attributes.add(PUBLISH_ATTRIBUTE, NO_PUBLISH_SETTINGS);
        }
        attributes.add(START_SCENE_ATTRIBUTE, core::stringw(loaded.getStartSceneIndex()));
        if (hasScript)
            attributes.add(SCRIPT_ATTRIBUTE, wide(SCRIPT_FILE));
        const std::string order = storedOrderUnlikeTheWriters(document, loaded, hasPublish);
        if (!order.empty())
            attributes.add(CHUNKS_ATTRIBUTE, wide(order));
        writer->writeElement(DOCUMENT_ELEMENT, false, attributes.Names, attributes.Values);
        writer->writeLineBreak();
        if (hasPublish && !writePublishSettings(writer, format, chunks, frameRate, error))
            return false;
        const std::vector<std::vector<u8>> storedScenes = storedSceneContents(document);
        for (s32 i = 0; i < loaded.getSceneCount(); ++i) {
            CQueltScene* scene = loaded.getScene(i);
            const std::string path = claimPath("scenes/", scene->getName().c_str(), ".xml");
            writer->writeElement(SCENE_ELEMENT, true, PATH_ATTRIBUTE, wide(path).c_str());
            writer->writeLineBreak();
            std::string chunks;
            const bool shortForm = static_cast<std::size_t>(i) < storedScenes.size()
                && storedSceneTags(*scene, storedScenes[static_cast<std::size_t>(i)], chunks);
            Folder[path] = sceneText(*scene, shortForm ? &chunks : nullptr);
        }
        std::set<std::string> held;
        for (const SEmbeddedFile& embedded : readEmbeddedFiles(document)) {
            const std::string path = claimPath("files/", embedded.Name, "");
            writeFileElement(writer, embedded.Name, embedded.Flags, &path);
            Folder[path] = embedded.Bytes;
            held.insert(embedded.Name);
        }
        std::vector<CQueltScene*> scenes;
        for (s32 i = 0; i < loaded.getSceneCount(); ++i)
            scenes.push_back(loaded.getScene(i));
        std::set<std::string> heldPictures;
        for (const std::string& name : held)
            heldPictures.insert(pictureName(name));
        for (const auto& named : namedFiles(Device, scenes))
            if (!((named.second & EEFF_TEXTURE) && heldPictures.count(named.first)) && held.insert(named.first).second)
                writeFileElement(writer, named.first, named.second, nullptr);
        for (const SChunkBytes& chunk : passedOverChunks(document)) {
            const std::string path = claimPath("chunks/", std::to_string(chunk.Tag), ".bin");
            writer->writeElement(CHUNK_ELEMENT, true, TAG_ATTRIBUTE, core::stringw(chunk.Tag).c_str(), PATH_ATTRIBUTE,
                                 wide(path).c_str());
            writer->writeLineBreak();
            Folder[path].assign(chunk.Bytes.begin() + DOCUMENT_CHUNK_HEADER_SIZE, chunk.Bytes.end());
        }
        writer->writeClosingTag(DOCUMENT_ELEMENT);
        writer->writeLineBreak();
        Folder[FOLDER_DOCUMENT_FILE] = text.getBytes();
        if (hasScript)
            Folder[SCRIPT_FILE].assign(loaded.getScript().c_str(), loaded.getScript().c_str() + loaded.getScript().size());
        return true;
    }

    // The document's stored chunk order when pack writes it and the writer would write another;
    // else empty.
    static std::string storedOrderUnlikeTheWriters(const std::vector<u8>& document, CQueltDocument& loaded,
                                                   bool hasPublish)
    {
        SChunkOrder stored;
        if (!storedChunkOrder(document, stored)
            || std::count(stored.InDocument.begin(), stored.InDocument.end(), EDC_SCENE) != loaded.getSceneCount())
            return std::string();
        const SChunkOrder writers{writersTopChunks(), writersDocumentChunks(hasPublish, loaded.getSceneCount(),
                                                                            loaded.getScript().size() > 0)};
        const std::string text = chunkOrderText(stored);
        return text == chunkOrderText(writers) ? std::string() : text;
    }

    // A file of the list: embedded from path, or without it one that the scenes name and the
    // document does not hold.
    static void writeFileElement(io::IXMLWriter* writer, const std::string& name, s32 flags, const std::string* path)
    {
        const char* kind = embeddedKindName(flags);
        writer->writeElement(FILE_ELEMENT, true, NAME_ATTRIBUTE, wide(name).c_str(), KIND_ATTRIBUTE,
                             kind ? wide(kind).c_str() : core::stringw(flags).c_str(), path ? PATH_ATTRIBUTE : nullptr,
                             path ? wide(*path).c_str() : nullptr);
        writer->writeLineBreak();
    }

    // The publish settings beyond the title and the frame rate flag as <publish>, unless they are
    // what the writer writes of those two alone.
    static bool writePublishSettings(io::IXMLWriter* writer, s32 format, const std::vector<u8>& chunks,
                                     bool frameRate, std::string& error)
    {
        std::vector<u8> written;
        std::vector<SPublishElement> elements;
        setFrameRateFlag(elements, frameRate);
        if (format == 1 && publishChunksOf(elements, written, error) && chunks == written)
            return true;
        elements.clear();
        if (!publishElementsOf(chunks, elements, error))
            return false;
        setFrameRateFlag(elements, false);
        writer->writeElement(PUBLISH_ELEMENT, elements.empty(), FORMAT_ATTRIBUTE, core::stringw(format).c_str());
        writer->writeLineBreak();
        for (const SPublishElement& element : elements) {
            core::array<core::stringw> names;
            core::array<core::stringw> values;
            for (const auto& attribute : element.Attributes) {
                names.push_back(wide(attribute.first));
                values.push_back(wide(attribute.second));
            }
            writer->writeElement(wide(element.Name).c_str(), true, names, values);
            writer->writeLineBreak();
        }
        if (!elements.empty()) {
            writer->writeClosingTag(PUBLISH_ELEMENT);
            writer->writeLineBreak();
        }
        return true;
    }

    // Whether pack writes the tags of the scene's stored chunks and the writer would write others;
    // then text gives them.
    bool storedSceneTags(CQueltScene& scene, const std::vector<u8>& stored, std::string& text) const
    {
        std::vector<SChunkBytes> chunks;
        if (!splitChunks(stored, chunks))
            return false;
        std::vector<u16> tags;
        for (const SChunkBytes& chunk : chunks)
            tags.push_back(chunk.Tag);
        const std::vector<u16> writers = writtenSceneTags(Device, scene);
        std::vector<u16> parsed;
        std::string error;
        text = tagsText(tags);
        return tags != writers && parseSceneTags(text, writers, parsed, error);
    }

    // The scene file; chunks, when given, the tags of the scene's stored chunks.
    std::vector<u8> sceneText(CQueltScene& scene, const std::string* chunks)
    {
        scene::ISceneManager* manager = scene.getSceneManager();
        scene::ISceneNode* root = manager->getRootSceneNode();
        std::vector<u8> sceneBytes;
        whileBare(root, [&]() {
            sceneBytes = storedBytes(Device, [&](CQueltSerializer& writer) {
                writer.openChunk(EDC_SCENE);
                writer.writeS32(scene.getSceneKind());
                scene.serialize(writer);
                writer.closeChunk(EDC_SCENE);
            });
        });
        CQueltPanoramaScene* panorama = dynamic_cast<CQueltPanoramaScene*>(&scene);
        CXmlText text(Device->getFileSystem());
        io::IXMLWriter* writer = text.get();
        SElementAttributes attributes;
        attributes.add(NAME_ATTRIBUTE, fromUtf8(scene.getName().c_str()));
        if (panorama)
            attributes.add(KIND_ATTRIBUTE, PANORAMA_KIND);
        if (chunks)
            attributes.add(CHUNKS_ATTRIBUTE, wide(*chunks));
        attributes.add(SCENE_EXACT_ATTRIBUTE, wide(toHex(sceneBytes)));
        attributes.add(EXACT_ATTRIBUTE, wide(toHex(storedNodeBytes(Device, root, manager))));
        writer->writeElement(ROOT_ELEMENT, false, attributes.Names, attributes.Values);
        writer->writeLineBreak();
        if (panorama) {
            writer->writeElement(PANORAMA_ELEMENT);
            writer->writeLineBreak();
            io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes(Device->getVideoDriver());
            panorama->serializeAttributes(attributes);
            writeAttributeBlock(writer, attributes, Spellings);
            attributes->drop();
            writer->writeClosingTag(PANORAMA_ELEMENT);
            writer->writeLineBreak();
        }
        writeNodeContent(writer, root, manager);
        writer->writeClosingTag(ROOT_ELEMENT);
        writer->writeLineBreak();
        return text.getBytes();
    }

    void writeNode(io::IXMLWriter* writer, scene::ISceneNode* node, scene::ISceneManager* manager)
    {
        const char* type = nodeTypeName(Work.getCreationTable(), node->getType());
        if (node->isDebugObject() || !type)
            return;
        const CQueltMeshSceneNode* mesh
            = static_cast<u32>(node->getType()) == ESNT_AUTHORED_MESH ? dynamic_cast<CQueltMeshSceneNode*>(node) : nullptr;
        SElementAttributes attributes;
        attributes.add(TYPE_ATTRIBUTE, wide(type));
        attributes.add(EXACT_ATTRIBUTE, wide(toHex(storedNodeBytes(Device, node, manager))));
        if (mesh && mesh->getMeshFileName().size() > 0)
            attributes.add(MESH_ATTRIBUTE, fromUtf8(mesh->getMeshFileName().c_str()));
        if (UnstoredOwnBehaviours.count(node))
            attributes.add(OWN_BEHAVIOURS_ATTRIBUTE, UNSTORED);
        writer->writeElement(NODE_ELEMENT, false, attributes.Names, attributes.Values);
        writer->writeLineBreak();
        writeNodeContent(writer, node, manager);
        writer->writeClosingTag(NODE_ELEMENT);
        writer->writeLineBreak();
    }

    void writeNodeContent(io::IXMLWriter* writer, scene::ISceneNode* node, scene::ISceneManager* manager)
    {
        io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes(Device->getVideoDriver());
        serializeNodeAttributes(node, attributes);
        writeAttributeBlock(writer, attributes, Spellings);
        attributes->drop();
        if (node->getMaterialCount() > 0) {
            writer->writeElement(MATERIALS_ELEMENT);
            writer->writeLineBreak();
            for (u32 i = 0; i < node->getMaterialCount(); ++i) {
                io::IAttributes* material = Device->getVideoDriver()->createAttributesFromMaterial(node->getMaterial(i));
                writeAttributeBlock(writer, material, Spellings);
                material->drop();
            }
            writer->writeClosingTag(MATERIALS_ELEMENT);
            writer->writeLineBreak();
        }
        for (scene::ISceneNodeAnimator* behaviour : node->getAnimators()) {
            if (const auto* passedOver = dynamic_cast<CQueltPassedOverChunkHolder*>(behaviour))
                writePassedOverChunk(writer, passedOver->getChunk());
            else
                writeBehaviour(writer, behaviour, manager);
        }
        for (scene::ISceneNode* child : node->getChildren())
            writeNode(writer, child, manager);
    }

    void writeBehaviour(io::IXMLWriter* writer, scene::ISceneNodeAnimator* behaviour, scene::ISceneManager* manager)
    {
        const char* type = getBehaviourTypeName(behaviour->getType());
        IQueltSerializationSupport* stored = dynamic_cast<IQueltSerializationSupport*>(behaviour);
        if (!type || !stored)
            return;
        writer->writeElement(BEHAVIOUR_ELEMENT, false, TYPE_ATTRIBUTE, wide(type).c_str(), EXACT_ATTRIBUTE,
                             wide(toHex(storedBytes(Device, [&](CQueltSerializer& w) { stored->serialize(&w); }))).c_str());
        writer->writeLineBreak();
        io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes(Device->getVideoDriver());
        behaviour->serializeAttributes(attributes);
        writeAttributeBlock(writer, attributes, Spellings);
        writeActionLists(writer, attributes, manager);
        attributes->drop();
        writer->writeClosingTag(BEHAVIOUR_ELEMENT);
        writer->writeLineBreak();
    }

    void writeActionLists(io::IXMLWriter* writer, io::IAttributes* attributes, scene::ISceneManager* manager)
    {
        for (s32 i = 0; i < static_cast<s32>(attributes->getAttributeCount()); ++i) {
            const CVQActionHandler* list = attributes->getAttributeType(i) == io::EAT_USER_POINTER_REFCOUNTED
                ? dynamic_cast<CVQActionHandler*>(attributes->getAttributeAsRefCountedUserPointer(i))
                : nullptr;
            if (!list)
                continue;
            const SQueltPassedOverChunk* inPlace = list->getStoredInPlace();
            SElementAttributes listAttributes;
            listAttributes.add(NAME_ATTRIBUTE, wide(attributes->getAttributeName(i)));
            if (inPlace) {
                listAttributes.add(TAG_ATTRIBUTE, core::stringw(inPlace->Tag));
                listAttributes.add(EXACT_ATTRIBUTE, wide(toHex(inPlace->Payload)));
            }
            writer->writeElement(ACTIONS_ELEMENT, inPlace != nullptr, listAttributes.Names, listAttributes.Values);
            writer->writeLineBreak();
            if (inPlace)
                continue;
            // Each passed-over chunk stands before the action that followed it.
            list->visitInStoredOrder([&](IVQAction* action) { writeAction(writer, action, manager); },
                                     [&](const SQueltPassedOverChunk& chunk) { writePassedOverChunk(writer, chunk); });
            writer->writeClosingTag(ACTIONS_ELEMENT);
            writer->writeLineBreak();
        }
    }

    // A chunk the player passes over, whole.
    static void writePassedOverChunk(io::IXMLWriter* writer, const SQueltPassedOverChunk& chunk)
    {
        writer->writeElement(CHUNK_ELEMENT, true, TAG_ATTRIBUTE, core::stringw(chunk.Tag).c_str(), EXACT_ATTRIBUTE,
                             wide(toHex(chunk.Payload)).c_str());
        writer->writeLineBreak();
    }

    void writeAction(io::IXMLWriter* writer, IVQAction* action, scene::ISceneManager* manager)
    {
        const char* type = getVQActionTypeName(action->getType());
        if (!type)
            return;
        writer->writeElement(ACTION_ELEMENT, false, TYPE_ATTRIBUTE, wide(type).c_str(), EXACT_ATTRIBUTE,
                             wide(toHex(storedBytes(Device, [&](CQueltSerializer& w) { action->serialize(&w); }))).c_str());
        writer->writeLineBreak();
        io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes(Device->getVideoDriver());
        action->serializeAttributes(attributes, manager);
        writeAttributeBlock(writer, attributes, Spellings);
        writeActionLists(writer, attributes, manager);
        attributes->drop();
        writer->writeClosingTag(ACTION_ELEMENT);
        writer->writeLineBreak();
    }

    CWorkDevice& Work;
    TarnwickDevice* Device;
    FolderFiles& Folder;
    std::set<std::string> Claimed;
    PictureSpellings Spellings;
    std::set<scene::ISceneNode*> UnstoredOwnBehaviours;
};

// Counts of names, listed as "name 2, other 1".
class CCounts
{
public:
    void add(const std::string& name) { ++Counts[name]; }
    std::string text() const
    {
        std::string listed;
        for (const auto& count : Counts)
            listed += (listed.empty() ? "" : ", ") + count.first + " " + std::to_string(count.second);
        return listed.empty() ? "none" : listed;
    }

private:
    std::map<std::string, u32> Counts;
};

void countActions(io::IAttributes* attributes, CCounts& actions, TarnwickDevice* device)
{
    for (s32 i = 0; i < static_cast<s32>(attributes->getAttributeCount()); ++i) {
        IVQActionHandler* list = attributes->getAttributeType(i) == io::EAT_USER_POINTER_REFCOUNTED
            ? dynamic_cast<IVQActionHandler*>(attributes->getAttributeAsRefCountedUserPointer(i))
            : nullptr;
        for (s32 j = 0; list && j < list->getActionCount(); ++j) {
            IVQAction* action = list->getAction(j);
            const char* name = getVQActionTypeName(action->getType());
            actions.add(name ? name : "?");
            io::IAttributes* inner = device->getFileSystem()->createEmptyAttributes(device->getVideoDriver());
            action->serializeAttributes(inner, nullptr);
            countActions(inner, actions, device);
            inner->drop();
        }
    }
}

void countNode(scene::ISceneNode* node, const SQueltCreationTable& table, CCounts& nodes, CCounts& behaviours,
               CCounts& actions, TarnwickDevice* device)
{
    if (node->getParent()) {
        const char* type = nodeTypeName(table, node->getType());
        nodes.add(type ? type : "?");
    }
    for (scene::ISceneNodeAnimator* behaviour : node->getAnimators()) {
        const char* type = getBehaviourTypeName(behaviour->getType());
        behaviours.add(type ? type : "?");
        io::IAttributes* attributes = device->getFileSystem()->createEmptyAttributes(device->getVideoDriver());
        behaviour->serializeAttributes(attributes);
        countActions(attributes, actions, device);
        attributes->drop();
    }
    for (scene::ISceneNode* child : node->getChildren())
        countNode(child, table, nodes, behaviours, actions, device);
}

// The first byte at which the two differ, or the shorter size.
std::size_t firstDifference(const std::vector<u8>& a, const std::vector<u8>& b)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

} // namespace

bool isFolderPath(const std::string& path)
{
    if (path.empty() || path.size() > 4096)
        return false;
    std::size_t partStart = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            const std::string part = path.substr(partStart, i - partStart);
            if (part.empty() || part == "." || part == "..")
                return false;
            partStart = i + 1;
            continue;
        }
        const char c = path[i];
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
            return false;
    }
    return true;
}

FolderFileReader memoryFolderReader(const FolderFiles& folder)
{
    return [&folder](const std::string& path, std::vector<u8>& bytes, std::string& reason) {
        const auto found = folder.find(path);
        if (found == folder.end()) {
            reason = "it is not in the folder";
            return false;
        }
        bytes = found->second;
        return true;
    };
}

bool unpackDocument(const std::vector<u8>& document, FolderFiles& folder, std::string& error)
{
    FolderFiles written;
    {
        CWorkDevice work;
        if (!work.get()) {
            error = "no device of the null driver";
            return false;
        }
        CUnpacker unpacker(work, written);
        if (!unpacker.unpack(document, error))
            return false;
    }
    std::vector<u8> packed;
    if (!packFolder(memoryFolderReader(written), packed, error)) {
        error = "its folder does not pack: " + error;
        return false;
    }
    const std::string storedOrder = chunkOrder(document);
    const std::string writtenOrder = chunkOrder(packed);
    if (storedOrder != writtenOrder) {
        error = "its chunks come in another order than the writer's: " + storedOrder + ", where the writer writes "
            + writtenOrder;
        return false;
    }
    if (packed != document) {
        error = "its folder packs into other bytes from byte " + std::to_string(firstDifference(packed, document))
            + " on: a part of it has no place in a folder";
        return false;
    }
    folder = written;
    return true;
}

bool describeDocument(const std::vector<u8>& document, std::string& description, std::string& error)
{
    std::string problem;
    CWorkDevice work;
    CQueltDocument* loaded = new CQueltDocument(work.get(), nullptr);
    loaded->setCreationTable(&work.getCreationTable());
    io::IReadFile* file = createBytesFile(document);
    const s32 result = loaded->load(file);
    file->drop();
    if (result != ELR_OK)
        problem = result == ELR_TOO_NEW ? "it is a document of a newer player" : "it is not a document";
    else if (loaded->getDamage().size() > 0)
        problem = std::string("it is damaged: ") + loaded->getDamage().c_str();
    std::string text = std::string("title: ") + loaded->getPublishSettings().Title.c_str() + "\n";
    s32 format = 1;
    std::vector<u8> chunks;
    std::vector<SPublishElement> publish;
    std::string publishError;
    if (readPublishSettings(document, format, chunks) && !chunks.empty()) {
        text += "publish settings: format " + std::to_string(format);
        if (publishElementsOf(chunks, publish, publishError))
            for (const SPublishElement& element : publish)
                text += ", " + element.Name;
        text += publishError.empty() ? "\n" : "; " + publishError + "\n";
    }
    for (s32 i = 0; problem.empty() && i < loaded->getSceneCount(); ++i) {
        CQueltScene* scene = loaded->getScene(i);
        CCounts nodes;
        CCounts behaviours;
        CCounts actions;
        if (scene->getSceneManager())
            countNode(scene->getSceneManager()->getRootSceneNode(), work.getCreationTable(), nodes, behaviours,
                      actions, work.get());
        text += std::string("scene ") + std::to_string(i + 1) + (i == loaded->getStartSceneIndex() ? " (start)" : "")
            + (scene->getSceneKind() == ESK_PANORAMA ? " (panorama)" : "") + ": " + scene->getName().c_str()
            + "\n  nodes: " + nodes.text() + "\n  behaviours: " + behaviours.text()
            + "\n  actions: " + actions.text() + "\n";
    }
    for (const SEmbeddedFile& embedded : readEmbeddedFiles(document)) {
        const char* kind = embeddedKindName(embedded.Flags);
        text += "file: " + embedded.Name + " (" + (kind ? kind : std::to_string(embedded.Flags)) + ", "
            + std::to_string(embedded.Bytes.size()) + " bytes)\n";
    }
    text += "script: " + std::to_string(loaded->getScript().size()) + " bytes\n";
    loaded->drop();
    if (!problem.empty()) {
        error = problem;
        return false;
    }
    description = text;
    return true;
}
