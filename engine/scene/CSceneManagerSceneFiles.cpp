// Scene XML files: the node tree with each node's attributes, materials, animators and user
// data, written and read through the attribute sets' XML blocks.
#include "engine/core/tarnLog.h"
#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"
#include "engine/io/IXMLWriter.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "engine/scene/ISceneNodeAnimatorFactory.h"
#include "engine/scene/ISceneUserDataHandler.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

const wchar_t ROOT_ELEMENT[] = L"tarn_scene";
const wchar_t NODE_ELEMENT[] = L"node";
const wchar_t ATTRIBUTES_ELEMENT[] = L"attributes";
const wchar_t MATERIALS_ELEMENT[] = L"materials";
const wchar_t ANIMATORS_ELEMENT[] = L"animators";
const wchar_t USER_DATA_ELEMENT[] = L"userData";
const c8 SCENE_INSTANCES_PARAMETER[] = "COLLADA_CreateSceneInstances";
// Elements nested deeper than this are skipped, so hostile files cannot exhaust the stack.
const u32 MAX_NODE_DEPTH = 256;

bool isNamed(io::IXMLReader* reader, const wchar_t* name)
{
    return core::stringw(name) == reader->getNodeName();
}

bool isElement(io::IXMLReader* reader, const wchar_t* name)
{
    return reader->getNodeType() == io::XML_NODE_ELEMENT && isNamed(reader, name);
}

bool isElementEnd(io::IXMLReader* reader, const wchar_t* name)
{
    return reader->getNodeType() == io::XML_NODE_ELEMENT_END && isNamed(reader, name);
}

void writeLineBreaks(io::IXMLWriter* writer, u32 count)
{
    for (u32 i = 0; i < count; ++i)
        writer->writeLineBreak();
}

// Reads past the current element and everything inside it.
void skipElement(io::IXMLReader* reader)
{
    if (reader->isEmptyElement())
        return;
    u32 open = 1;
    while (open > 0 && reader->read()) {
        if (reader->getNodeType() == io::XML_NODE_ELEMENT && !reader->isEmptyElement())
            ++open;
        else if (reader->getNodeType() == io::XML_NODE_ELEMENT_END)
            --open;
    }
}

class CSceneFileWriter
{
public:
    CSceneFileWriter(CSceneManager& manager, io::IFileSystem* fileSystem, io::IXMLWriter* writer,
                     ISceneUserDataHandler* handler)
        : Manager(manager), FileSystem(fileSystem), Driver(manager.getVideoDriver()), Writer(writer),
          Handler(handler)
    {
    }

    void writeNode(ISceneNode* node)
    {
        if (!node || node->isDebugObject())
            return;
        const bool isRoot = node == Manager.getRootSceneNode();
        const wchar_t* element = isRoot ? ROOT_ELEMENT : NODE_ELEMENT;
        if (isRoot) {
            Writer->writeElement(element);
        } else {
            const c8* typeName = Manager.getSceneNodeTypeName(node->getType());
            Writer->writeElement(element, false, L"type", core::stringw(typeName ? typeName : "").c_str());
        }
        writeLineBreaks(Writer, 2);

        io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
        node->serializeAttributes(attributes);
        if (attributes->getAttributeCount() > 0) {
            attributes->write(Writer);
            Writer->writeLineBreak();
        }
        writeMaterials(node);
        writeAnimators(node, attributes);
        writeUserData(node);
        for (ISceneNode* child : node->getChildren())
            writeNode(child);
        attributes->drop();

        Writer->writeClosingTag(element);
        writeLineBreaks(Writer, 2);
    }

private:
    void writeMaterials(ISceneNode* node)
    {
        if (!Driver || node->getMaterialCount() == 0)
            return;
        Writer->writeElement(MATERIALS_ELEMENT);
        Writer->writeLineBreak();
        for (u32 i = 0; i < node->getMaterialCount(); ++i) {
            io::IAttributes* material = Driver->createAttributesFromMaterial(node->getMaterial(i));
            material->write(Writer);
            material->drop();
        }
        Writer->writeClosingTag(MATERIALS_ELEMENT);
        Writer->writeLineBreak();
    }

    // Each block starts with the animator's type name; scratch is reused for every block.
    void writeAnimators(ISceneNode* node, io::IAttributes* scratch)
    {
        if (node->getAnimators().empty())
            return;
        Writer->writeElement(ANIMATORS_ELEMENT);
        Writer->writeLineBreak();
        for (ISceneNodeAnimator* animator : node->getAnimators()) {
            scratch->clear();
            const c8* typeName = Manager.getAnimatorTypeName(static_cast<E_ANIMATOR_TYPE>(animator->getType()));
            scratch->addString("Type", typeName ? typeName : "");
            animator->serializeAttributes(scratch);
            scratch->write(Writer);
        }
        Writer->writeClosingTag(ANIMATORS_ELEMENT);
        Writer->writeLineBreak();
    }

    void writeUserData(ISceneNode* node)
    {
        io::IAttributes* userData = Handler ? Handler->writeUserData(node) : nullptr;
        if (!userData)
            return;
        Writer->writeLineBreak();
        Writer->writeElement(USER_DATA_ELEMENT);
        Writer->writeLineBreak();
        userData->write(Writer);
        Writer->writeClosingTag(USER_DATA_ELEMENT);
        writeLineBreaks(Writer, 2);
        userData->drop();
    }

    CSceneManager& Manager;
    io::IFileSystem* FileSystem;
    video::IVideoDriver* Driver;
    io::IXMLWriter* Writer;
    ISceneUserDataHandler* Handler;
};

class CSceneFileReader
{
public:
    CSceneFileReader(CSceneManager& manager, io::IFileSystem* fileSystem, io::IXMLReader* reader,
                     ISceneUserDataHandler* handler)
        : Manager(manager), FileSystem(fileSystem), Driver(manager.getVideoDriver()), Reader(reader),
          Handler(handler)
    {
    }

    // Reads the element the reader stands on, and what follows it up to the end of a node,
    // into a node made under parent; without parent only "tarn_scene" names a node: the root.
    void readNode(ISceneNode* parent, u32 depth)
    {
        if (depth > MAX_NODE_DEPTH) {
            skipElement(Reader);
            return;
        }
        ISceneNode* node = parent ? createNode(parent)
                                  : (isElement(Reader, ROOT_ELEMENT) ? Manager.getRootSceneNode() : nullptr);
        if (!(Reader->getNodeType() == io::XML_NODE_ELEMENT && Reader->isEmptyElement()))
            readContent(node, depth);
        if (node && Handler)
            Handler->nodeCreated(node);
    }

private:
    ISceneNode* createNode(ISceneNode* parent)
    {
        if (!isElement(Reader, NODE_ELEMENT))
            return nullptr;
        const core::stringc typeName(Reader->getAttributeValueSafe(L"type"));
        ISceneNode* node = Manager.addSceneNode(typeName.c_str(), parent);
        if (!node)
            logTextWithHint("Could not create scene node of unknown type", typeName.c_str());
        return node;
    }

    void readContent(ISceneNode* node, u32 depth)
    {
        while (Reader->read()) {
            if (isElementEnd(Reader, NODE_ELEMENT) || isElementEnd(Reader, ROOT_ELEMENT))
                return;
            if (Reader->getNodeType() != io::XML_NODE_ELEMENT)
                continue;
            if (isNamed(Reader, ATTRIBUTES_ELEMENT))
                readNodeAttributes(node);
            else if (isNamed(Reader, MATERIALS_ELEMENT))
                readBlocks(MATERIALS_ELEMENT, [&](io::IAttributes* block, u32 index) { readMaterial(node, block, index); });
            else if (isNamed(Reader, ANIMATORS_ELEMENT))
                readBlocks(ANIMATORS_ELEMENT, [&](io::IAttributes* block, u32) { readAnimator(node, block); });
            else if (isNamed(Reader, USER_DATA_ELEMENT))
                readBlocks(USER_DATA_ELEMENT, [&](io::IAttributes* block, u32) { readUserData(node, block); });
            else if (isNamed(Reader, NODE_ELEMENT) || isNamed(Reader, ROOT_ELEMENT))
                readNode(node, depth + 1);
            else
                logTextWithHint("Found unknown element in tarnwick scene file",
                                core::stringc(Reader->getNodeName()).c_str());
        }
    }

    // The attribute block the reader stands on; an empty element is an empty block.
    io::IAttributes* readBlock()
    {
        io::IAttributes* block = FileSystem->createEmptyAttributes(Driver);
        if (!Reader->isEmptyElement())
            block->read(Reader, true);
        return block;
    }

    void readNodeAttributes(ISceneNode* node)
    {
        io::IAttributes* block = readBlock();
        if (node)
            node->deserializeAttributes(block);
        block->drop();
    }

    // Hands every attribute block up to the end of the element to use, with its index.
    template <class TUse>
    void readBlocks(const wchar_t* element, const TUse& use)
    {
        if (Reader->isEmptyElement())
            return;
        u32 index = 0;
        while (Reader->read() && !isElementEnd(Reader, element)) {
            if (!isElement(Reader, ATTRIBUTES_ELEMENT))
                continue;
            io::IAttributes* block = readBlock();
            use(block, index++);
            block->drop();
        }
    }

    void readMaterial(ISceneNode* node, io::IAttributes* block, u32 index)
    {
        if (node && Driver && index < node->getMaterialCount())
            Driver->fillMaterialStructureFromAttribute(node->getMaterial(index), block);
    }

    // The first animator factory that knows the type makes the animator and attaches it.
    void readAnimator(ISceneNode* node, io::IAttributes* block)
    {
        if (!node)
            return;
        const core::stringc typeName = block->getAttributeAsString("Type");
        for (u32 i = 0; i < Manager.getRegisteredSceneNodeAnimatorFactoryCount(); ++i) {
            ISceneNodeAnimator* animator =
                Manager.getSceneNodeAnimatorFactory(i)->createSceneNodeAnimator(typeName.c_str(), node);
            if (animator) {
                animator->deserializeAttributes(block);
                animator->drop();
                return;
            }
        }
    }

    void readUserData(ISceneNode* node, io::IAttributes* block)
    {
        if (node && Handler)
            Handler->readUserData(node, block);
    }

    CSceneManager& Manager;
    io::IFileSystem* FileSystem;
    video::IVideoDriver* Driver;
    io::IXMLReader* Reader;
    ISceneUserDataHandler* Handler;
};

} // namespace

bool CSceneManager::saveScene(io::IWriteFile* file, ISceneUserDataHandler* userDataHandler)
{
    io::IXMLWriter* writer = file && FileSystem ? FileSystem->createXMLWriter(file) : nullptr;
    if (!writer)
        return false;
    writer->writeXMLHeader();
    CSceneFileWriter(*this, FileSystem, writer, userDataHandler).writeNode(this);
    writer->drop();
    return true;
}

bool CSceneManager::saveScene(const c8* filename, ISceneUserDataHandler* userDataHandler)
{
    io::IWriteFile* file = FileSystem ? FileSystem->createAndWriteFile(filename, false) : nullptr;
    if (!file)
        return false;
    const bool saved = saveScene(file, userDataHandler);
    file->drop();
    return saved;
}

bool CSceneManager::loadScene(io::IReadFile* file, ISceneUserDataHandler* userDataHandler)
{
    if (!file || !FileSystem) {
        logText("Unable to open scene file", LOG_ERROR);
        return false;
    }
    io::IXMLReader* reader = FileSystem->createXMLReader(file);
    if (!reader) {
        logTextWithHint("Scene is not a valid XML file", file->getFileName(), LOG_ERROR);
        return false;
    }
    const bool sceneInstances = Parameters.getAttributeAsBool(SCENE_INSTANCES_PARAMETER);
    Parameters.setAttribute(SCENE_INSTANCES_PARAMETER, false);
    CSceneFileReader sceneReader(*this, FileSystem, reader, userDataHandler);
    while (reader->read())
        sceneReader.readNode(nullptr, 0);
    Parameters.setAttribute(SCENE_INSTANCES_PARAMETER, sceneInstances);
    reader->drop();
    return true;
}

bool CSceneManager::loadScene(const c8* filename, ISceneUserDataHandler* userDataHandler)
{
    io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(filename) : nullptr;
    if (!file) {
        logTextWithHint("Unable to open scene file", filename, LOG_ERROR);
        return false;
    }
    const bool loaded = loadScene(file, userDataHandler);
    file->drop();
    return loaded;
}

} // namespace scene
} // namespace tarn
