// The document writer's file references, its embed tables and copy names, and the node
// trees it stores.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/IFileSystem.h"
#include "engine/scene/nodes/CEmptySceneNode.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SAnimatedMesh.h"
#include "player/document/CQueltMetaDataContainer.h"
#include "player/document/CQueltMetaDataEntryRoomMesh.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/document/IQueltMeshNodeMaterials.h"
#include "player/document/IQueltSerializationSupport.h"
#include "tests/player/document/documentDevice.h"
#include "tests/player/document/documentTestSupport.h"

using namespace tarn;
using namespace doctest;

namespace {

std::string relativeTo(const c8* document, const c8* path, bool keepIfOutside)
{
    CMemoryWriteFile* file = new CMemoryWriteFile(document);
    CQueltSerializer writer(file);
    file->drop();
    core::stringc out;
    return writer.makeRelativePath(out, path, keepIfOutside).c_str();
}

// The strings a writer wrote, one after the other.
std::vector<std::string> storedStrings(const Bytes& bytes)
{
    std::vector<std::string> strings;
    CQueltDeserializer* reader = readerOver(bytes);
    while (!reader->isEndOfFile()) {
        core::stringc text;
        strings.push_back(reader->readString(text).c_str());
    }
    reader->drop();
    return strings;
}

} // namespace

TEST(DocumentRelativePath, TargetsAreStoredRelativeToTheDocument)
{
    const std::string longFolder(300, 'd');
    struct Case
    {
        std::string document;
        std::string target;
        bool keepIfOutside;
        std::string expected;
    } cases[] = {
        {"c:\\data\\scene.dat", "c:\\data\\tex\\a.png", false, "tex/a.png"},
        {"c:\\data\\scene.dat", "C:\\DATA\\Tex\\a.png", false, "Tex/a.png"},
        {"c:\\data\\scene.dat", "c:\\data\\a.png", true, "a.png"},
        {"c:\\data\\scene.dat", "c:\\other\\a.png", false, "../other/a.png"},
        {"c:\\data\\scene.dat", "c:\\other\\a.png", true, "c:\\other\\a.png"},
        {"c:\\data\\scene.dat", "d:\\data\\a.png", false, "d:\\data\\a.png"},
        {"/home/ann/doc/scene.dat", "/home/ann/doc/sounds/b.wav", false, "sounds/b.wav"},
        {"/home/ann/doc/scene.dat", "/srv/b.wav", false, "../../../srv/b.wav"},
        {"scene.dat", "tex\\a.png", false, "tex\\a.png"},
        {"/" + longFolder + "/scene.dat", "/" + longFolder + "/tex/a.png", false, "tex/a.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(relativeTo(c.document.c_str(), c.target.c_str(), c.keepIfOutside), c.expected)
            << c.target << " from " << c.document;
}

TEST(DocumentFileReferences, ReferencesAreRelativeAndRecordedOnce)
{
    std::vector<SEmbeddedFileEntry> recorded;
    const Bytes bytes = writtenBytes([&](CQueltSerializer& w) {
        w.writeFileReference("c:\\data\\tex\\a.png", EEFF_TEXTURE);
        w.writeFileReference("c:\\data\\tex\\a.png", EEFF_SOUND);
        w.writeFileReference("c:\\data\\b.wav", EEFF_SOUND, "stored.wav");
        w.writeFileReference("", EEFF_TEXTURE);
        w.writeFileReference(nullptr, EEFF_TEXTURE, "given");
        for (u32 i = 0; i < w.getFilesToEmbed().size(); ++i)
            recorded.push_back(w.getFilesToEmbed()[i]);
    });
    EXPECT_EQ(storedStrings(bytes), (std::vector<std::string>{"tex/a.png", "tex/a.png", "stored.wav", "", "given"}));
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].SourcePath, "c:\\data\\tex\\a.png");
    EXPECT_EQ(recorded[0].StoredName, "tex/a.png");
    EXPECT_EQ(recorded[0].Kind, EEFF_TEXTURE) << "the first reference wins";
    EXPECT_EQ(recorded[1].SourcePath, "c:\\data\\b.wav");
    EXPECT_EQ(recorded[1].StoredName, "b.wav");
}

TEST(DocumentFileReferences, KeptNamesAreWrittenAsGiven)
{
    std::vector<SEmbeddedFileEntry> recorded;
    const Bytes bytes = writtenBytes([&](CQueltSerializer& w) {
        w.setKeepFileNames(true);
        w.writeFileReference("c:\\data\\tex\\a.png", EEFF_TEXTURE);
        recorded.push_back(w.getFilesToEmbed()[0]);
    });
    EXPECT_EQ(storedStrings(bytes), (std::vector<std::string>{"c:\\data\\tex\\a.png"}));
    EXPECT_EQ(recorded[0].StoredName, "c:\\data\\tex\\a.png");
}

// A sound's name is made absolute before it is stored, except by a writer that keeps names
// as given: there a relative name, or a root name such as "/#a.wav", stays as it is on every
// platform.
TEST(DocumentFileReferences, SoundNamesAreMadeAbsoluteUnlessNamesAreKept)
{
    const Bytes madeAbsolute = writtenBytes([](CQueltSerializer& w) { w.writeSoundFileReference("sounds/a.wav"); });
    const Bytes expected = writtenBytes([](CQueltSerializer& w) {
        w.writeFileReference(io::toAbsolutePath("sounds/a.wav").c_str(), EEFF_SOUND);
    });
    EXPECT_EQ(expected, madeAbsolute);

    std::vector<SEmbeddedFileEntry> recorded;
    const Bytes kept = writtenBytes([&](CQueltSerializer& w) {
        w.setKeepFileNames(true);
        w.writeSoundFileReference("sounds/a.wav");
        w.writeSoundFileReference("/#a.wav");
        for (u32 i = 0; i < w.getFilesToEmbed().size(); ++i)
            recorded.push_back(w.getFilesToEmbed()[i]);
    });
    EXPECT_EQ(storedStrings(kept), (std::vector<std::string>{"sounds/a.wav", "/#a.wav"}));
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].SourcePath, "sounds/a.wav");
    EXPECT_EQ(recorded[0].Kind, EEFF_SOUND);
    EXPECT_EQ(recorded[1].SourcePath, "/#a.wav");
}

TEST(DocumentFileReferences, CopiedSoundsGetUniqueLowerCaseNames)
{
    std::vector<SCopiedFileEntry> copies;
    std::vector<SEmbeddedFileEntry> recorded;
    const Bytes bytes = writtenBytes([&](CQueltSerializer& w) {
        w.setCopyFolder("c:\\out");
        w.addCopiedFile({nullptr, "c:\\out\\music.ogg", "music.ogg", false, ""});
        w.writeCopiedFileReference("C:\\A\\Bang#1.WAV", EEFF_SOUND);
        w.writeCopiedFileReference("D:\\B\\bang#1.wav", EEFF_SOUND);
        w.writeCopiedFileReference("C:\\A\\Bang#1.WAV", EEFF_SOUND);
        w.writeCopiedFileReference("c:\\data\\music.ogg", EEFF_SOUND);
        for (u32 i = 0; i < w.getCopiedFiles().size(); ++i)
            copies.push_back(w.getCopiedFiles()[i]);
        for (u32 i = 0; i < w.getFilesToEmbed().size(); ++i)
            recorded.push_back(w.getFilesToEmbed()[i]);
    });
    EXPECT_EQ(storedStrings(bytes),
              (std::vector<std::string>{"bang_1.wav", "bang_11.wav", "bang_1.wav", "music1.ogg"}));
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_EQ(copies[1].FullPath, "c:\\out\\bang_1.wav");
    EXPECT_EQ(copies[1].SourcePath, "C:\\A\\Bang#1.WAV");
    EXPECT_TRUE(copies[1].Assigned);
    EXPECT_EQ(copies[2].FullPath, "c:\\out\\bang_11.wav");
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[0].SourcePath, "C:\\A\\Bang#1.WAV");
    EXPECT_EQ(recorded[0].StoredName, "../A/Bang#1.WAV") << "recorded relative to the document";
    EXPECT_EQ(recorded[1].StoredName, "D:\\B\\bang#1.wav") << "another drive: recorded as it is";
    EXPECT_EQ(recorded[2].StoredName, "music.ogg");
}

TEST(DocumentFileReferences, WithoutCopyTableSoundsArePlainReferences)
{
    const Bytes bytes = writtenBytes([&](CQueltSerializer& w) {
        w.setCopyFolder("c:\\out");
        w.writeCopiedFileReference("c:\\data\\Bang#1.WAV", EEFF_SOUND);
        w.writeCopiedFileReference("D:\\B\\bang#1.wav", EEFF_SOUND);
    });
    EXPECT_EQ(storedStrings(bytes), (std::vector<std::string>{"Bang#1.WAV", "D:\\B\\bang#1.wav"}));
}

class DocumentWriterWithDevice : public NullDeviceTest
{
};

TEST_F(DocumentWriterWithDevice, LightmapsAreKnownByDriverOrTexture)
{
    video::ITexture* lightmap = addTexture("#internal_lightmap_0");
    video::ITexture* plain = addTexture("plain.png");
    CMemoryWriteFile* file = new CMemoryWriteFile;
    CQueltSerializer writer(file);
    file->drop();
    EXPECT_FALSE(writer.isInternalLightmapTexture("#internal_lightmap_0", lightmap)) << "no driver set";
    writer.setVideoDriver(Driver);
    EXPECT_TRUE(writer.isInternalLightmapTexture("#internal_lightmap_0", nullptr));
    EXPECT_TRUE(writer.isInternalLightmapTexture("#internal_lightmap_9", plain));
    EXPECT_FALSE(writer.isInternalLightmapTexture("#internal_lightmap_9", nullptr));
    EXPECT_FALSE(writer.isInternalLightmapTexture("plain.png", plain));

    writer.writeTextureReference(lightmap);
    ASSERT_EQ(writer.getFilesToEmbed().size(), 1u);
    EXPECT_EQ(writer.getFilesToEmbed()[0].StoredName, "#internal_lightmap_0");
    EXPECT_EQ(writer.getFilesToEmbed()[0].Texture, lightmap);
}

TEST_F(DocumentWriterWithDevice, TexturesOfTheCopyTableUseTheirStoredName)
{
    video::ITexture* texture = addTexture("c:/data/sky.png");
    const Bytes bytes = writtenBytes([&](CQueltSerializer& w) {
        w.addCopiedFile({texture, "c:\\out\\sky_2.png", "sky_2.png", true, "c:/data/sky.png"});
        w.writeTextureReference(texture);
        w.writeTextureReference(nullptr);
    });
    EXPECT_EQ(storedStrings(bytes), (std::vector<std::string>{"sky_2.png", ""}));
}

TEST_F(DocumentWriterWithDevice, SkinnedMeshesAreNamedByTheMeshCache)
{
    scene::IMeshCache* cache = Device->getSceneManager()->getMeshCache();
    scene::SAnimatedMesh* skinned = new scene::SAnimatedMesh;
    skinned->Type = scene::EAMT_SKINNED;
    scene::SAnimatedMesh* other = new scene::SAnimatedMesh;
    cache->addMesh("Hero.x", skinned);
    cache->addMesh("rock.obj", other);
    std::vector<std::string> embedded;
    const Bytes bytes = writtenBytes([&](CQueltSerializer& w) {
        w.writeSkinnedMeshReference(skinned);
        w.setMeshCache(cache);
        w.writeSkinnedMeshReference(skinned);
        w.writeSkinnedMeshReference(skinned);
        w.writeSkinnedMeshReference(other);
        w.writeSkinnedMeshReference(nullptr);
        for (u32 i = 0; i < w.getMeshesToEmbed().size(); ++i)
            embedded.push_back(w.getMeshesToEmbed()[i].Name.c_str());
    });
    EXPECT_EQ(storedStrings(bytes), (std::vector<std::string>{"", "hero.x", "hero.x", "", ""}));
    EXPECT_EQ(embedded, (std::vector<std::string>{"hero.x"}));
    skinned->drop();
    other->drop();
}

namespace {

// An engine animator (type 3) or a behaviour (type 100 and above) that stores one s32.
class CTypedAnimator : public scene::ISceneNodeAnimator, public IQueltSerializationSupport
{
public:
    CTypedAnimator(s32 type, s32 payload) : Type(type), Payload(payload) {}
    void animateNode(scene::ISceneNode*, u32) override {}
    scene::ISceneNodeAnimator* createClone(scene::ISceneNode*, scene::ISceneManager*) override { return nullptr; }
    s32 getType() const override { return Type; }
    void serialize(CQueltSerializer* writer) override { writer->writeS32(Payload); }
    void deserialize(CQueltDeserializer*) override {}

private:
    s32 Type;
    s32 Payload;
};

// A node of any type code with one material and an optional one-byte payload; as "qmsh"
// it also carries metadata and decides whether its materials are written.
class CFakeAuthoredNode : public scene::CEmptySceneNode,
                          public IQueltSerializationSupport,
                          public IQueltMeshNodeMaterials,
                          public CQueltMetaDataContainer
{
public:
    CFakeAuthoredNode(scene::ISceneNode* parent, u32 type) : CEmptySceneNode(parent, nullptr, 7), Type(type) {}
    scene::E_SCENE_NODE_TYPE getType() const override { return static_cast<scene::E_SCENE_NODE_TYPE>(Type); }
    u32 getMaterialCount() const override { return 1; }
    video::SMaterial& getMaterial(u32) override { return Material; }
    void serialize(CQueltSerializer* writer) override { writer->writeU8(0x5A); }
    void deserialize(CQueltDeserializer*) override {}
    bool writesOwnMaterials() const override { return OwnMaterials; }

    bool OwnMaterials = true;

private:
    u32 Type;
    video::SMaterial Material;
};

ByteBuilder nodeHeader(u32 type, s32 id, const std::string& name, bool visible, scene::E_AUTOMATIC_CULLING culling)
{
    ByteBuilder header;
    header.s32le(static_cast<s32>(type)).s32le(id).str(name);
    header.f32le(0).f32le(0).f32le(0).f32le(0).f32le(0).f32le(0).f32le(1).f32le(1).f32le(1);
    header.u8s({static_cast<u8>(visible ? 1 : 0)}).s32le(culling);
    return header;
}

// The tags of the node chunk's direct children, with the node header skipped.
std::vector<u16> nodeChildTags(const Bytes& bytes)
{
    std::vector<u16> tags;
    CQueltDeserializer* reader = readerOver(bytes);
    reader->openChunk();
    const s32 end = reader->getChunkEnd();
    reader->readS32();
    reader->readS32();
    core::stringc name;
    reader->readString(name);
    reader->getReadFile()->seek(3 * 12 + 1 + 4, true);
    while (positionOf(reader) < end) {
        tags.push_back(reader->openChunk());
        reader->skipChunk();
    }
    reader->drop();
    return tags;
}

} // namespace

TEST(DocumentSceneNodes, EngineNodesStoreHeaderMaterialsAndTypeOnlyBehaviours)
{
    scene::CEmptySceneNode* root = new scene::CEmptySceneNode(nullptr, nullptr, -1);
    root->setName("root");
    scene::CEmptySceneNode* child = new scene::CEmptySceneNode(root, nullptr, 4);
    child->setName("box");
    child->setVisible(false);
    child->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
    CTypedAnimator* engineAnimator = new CTypedAnimator(scene::ESNAT_ROTATION, 99);
    CTypedAnimator* behaviour = new CTypedAnimator(105, 42);
    child->addAnimator(engineAnimator);
    child->addAnimator(behaviour);
    engineAnimator->drop();
    behaviour->drop();
    scene::CEmptySceneNode* debugObject = new scene::CEmptySceneNode(root, nullptr, 5);
    debugObject->setIsDebugObject(true);
    (new scene::CEmptySceneNode(debugObject, nullptr, 6))->drop();
    child->drop();
    debugObject->drop();

    const Bytes bytes = writtenBytes([&](CQueltSerializer& w) { w.writeSceneNode(root, nullptr); });

    ByteBuilder childContent = nodeHeader(scene::ESNT_EMPTY, 4, "box", false, scene::EAC_FRUSTUM_BOX);
    childContent.chunk(EDC_BEHAVIOUR, ByteBuilder().s32le(scene::ESNAT_ROTATION));
    childContent.chunk(EDC_BEHAVIOUR, ByteBuilder().s32le(105).s32le(42));
    ByteBuilder rootContent = nodeHeader(scene::ESNT_EMPTY, -1, "root", true, scene::EAC_OFF);
    rootContent.chunk(EDC_NODE_DATA, ByteBuilder().f32le(0).f32le(0).f32le(0).f32le(1));
    rootContent.chunk(EDC_NODE, childContent);
    EXPECT_EQ(bytes, ByteBuilder().chunk(EDC_NODE, rootContent).Data);
    root->drop();
}

TEST(DocumentSceneNodes, AuthoredNodesStoreWhatTheirTypeAsks)
{
    struct Case
    {
        u32 type;
        bool ownMaterials;
        bool writeMetaData;
        std::vector<u16> tags;
    } cases[] = {
        {ESNT_AUTHORED_BILLBOARD, true, true, {EDC_NODE_DATA, EDC_MATERIAL}},
        {ESNT_AUTHORED_DUMMY_TRANSFORMATION, true, true, {EDC_NODE_DATA, EDC_MATERIAL}},
        {ESNT_HOTSPOT, true, true, {EDC_NODE_DATA}},
        {ESNT_AUTHORED_CAMERA, true, true, {EDC_NODE_DATA}},
        {ESNT_AUTHORED_MESH, true, true, {EDC_NODE_DATA, EDC_MATERIAL, EDC_METADATA}},
        {ESNT_AUTHORED_MESH, false, true, {EDC_NODE_DATA, EDC_METADATA}},
        {ESNT_AUTHORED_SKY_BOX, false, false, {EDC_NODE_DATA}},
        {scene::ESNT_CUBE, true, true, {EDC_MATERIAL}},
    };
    scene::CEmptySceneNode* root = new scene::CEmptySceneNode(nullptr, nullptr, -1);
    for (const Case& c : cases) {
        CFakeAuthoredNode* node = new CFakeAuthoredNode(root, c.type);
        node->OwnMaterials = c.ownMaterials;
        CQueltMetaDataEntryRoomMesh* entry = new CQueltMetaDataEntryRoomMesh;
        node->addEntry(entry);
        entry->drop();
        const Bytes bytes = writtenBytes([&](CQueltSerializer& w) {
            w.setWriteMetaData(c.writeMetaData);
            w.writeSceneNode(node, nullptr);
        });
        EXPECT_EQ(nodeChildTags(bytes), c.tags) << std::string(reinterpret_cast<const char*>(&c.type), 4);
        node->remove();
        node->drop();
    }
    root->drop();
}
