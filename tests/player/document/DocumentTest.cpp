// The document and scene model: load results, the start scene, publish settings, embedded
// files, reloading a scene, the world selector and the active camera.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/collision/IMetaTriangleSelector.h"
#include "engine/video/ITexture.h"
#include "player/document/CQuelt3DScene.h"
#include "player/document/CQueltDocument.h"
#include "player/document/CQueltPanoramaScene.h"
#include "sound/wavrel.h"
#include "tests/game/TempFolder.h"
#include "tests/player/document/documentDevice.h"
#include "tests/player/document/sceneDocumentBytes.h"
#include "tests/player/document/sceneTestNodes.h"

namespace doctest {
namespace {

class Document : public NullDeviceTest
{
protected:
    Document() : Loaded(new CQueltDocument(Device, nullptr)) { Loaded->setCreationTable(&TEST_CREATION_TABLE); }
    ~Document() override { Loaded->drop(); }

    io::IReadFile* fileOver(const Bytes& bytes, const c8* name = "archive")
    {
        u8* copy = new u8[bytes.size() + 1];
        std::copy(bytes.begin(), bytes.end(), copy);
        return io::createMemoryReadFile(copy, static_cast<s32>(bytes.size()), name, true);
    }

    s32 load(const Bytes& bytes)
    {
        io::IReadFile* file = fileOver(bytes);
        const s32 result = Loaded->load(file);
        file->drop();
        return result;
    }

    s32 reload(const Bytes& bytes, CQueltScene* scene)
    {
        io::IReadFile* file = fileOver(bytes);
        const s32 result = Loaded->reloadScene(file, scene);
        file->drop();
        return result;
    }

    CQueltDocument* Loaded;
};

ByteBuilder threeScenes(const ByteBuilder& extra = ByteBuilder())
{
    ByteBuilder content;
    content.bytes(scene3D("a", 0xFF000011, rootNode(ByteBuilder())).Data);
    content.bytes(scene3D("b", 0xFF000022, rootNode(ByteBuilder())).Data);
    content.bytes(scene3D("c", 0xFF000033, rootNode(ByteBuilder())).Data);
    return content.bytes(extra.Data);
}

TEST_F(Document, LoadResults)
{
    const struct
    {
        Bytes bytes;
        s32 result;
    } cases[] = {
        {documentBytes(threeScenes()), ELR_OK},
        {documentBytes(threeScenes(), ByteBuilder(), "0403"), ELR_TOO_NEW},
        {documentBytes(threeScenes(), ByteBuilder(), "0399"), ELR_OK},
        {ByteBuilder().header("qelx").chunk(EDC_DOCUMENT, ByteBuilder()).Data, ELR_BAD_HEADER},
        {ByteBuilder().header().chunk(EDC_SCENE, ByteBuilder()).Data, ELR_BAD_HEADER},
    };
    for (const auto& c : cases) {
        CQueltDocument* document = new CQueltDocument(Device, nullptr);
        io::IReadFile* file = fileOver(c.bytes);
        EXPECT_EQ(c.result, document->load(file));
        file->drop();
        document->drop();
    }
    EXPECT_EQ(ELR_NO_FILE, Loaded->load(nullptr));
}

TEST_F(Document, ScenesScriptAndStartScene)
{
    const struct
    {
        s32 stored;
        bool present;
        const char* startName;
    } cases[] = {{1, true, "b"}, {3, true, "a"}, {7, true, "a"}, {-1, true, nullptr}, {0, false, nullptr}};
    for (const auto& c : cases) {
        ByteBuilder extra;
        extra.chunk(EDC_DOCUMENT_SCRIPT, ByteBuilder().s32le(0).str("print(1)"));
        if (c.present)
            extra.chunk(EDC_START_SCENE, ByteBuilder().s32le(c.stored));
        CQueltDocument* document = new CQueltDocument(Device, nullptr);
        io::IReadFile* file = fileOver(documentBytes(threeScenes(extra)));
        ASSERT_EQ(ELR_OK, document->load(file));
        file->drop();
        EXPECT_EQ(3, document->getSceneCount());
        EXPECT_STREQ("print(1)", document->getScript().c_str());
        EXPECT_STREQ("archive", document->getFileName().c_str());
        EXPECT_EQ(c.present, document->namesStartScene()) << c.stored;
        EXPECT_EQ(c.present ? std::min(c.stored, 0) : -1, std::min(document->getStartSceneIndex(), 0)) << c.stored;
        CQueltScene* start = document->getStartScene();
        if (c.startName) {
            ASSERT_NE(nullptr, start) << c.stored;
            EXPECT_STREQ(c.startName, start->getName().c_str());
        } else {
            EXPECT_EQ(nullptr, start) << c.stored;
        }
        document->drop();
    }
}

TEST_F(Document, ScenesOfUnknownKindAreLeftOutAndEachSceneHasItsOwnManager)
{
    ByteBuilder content;
    content.chunk(EDC_SCENE, ByteBuilder().s32le(5).s32le(0));
    content.bytes(panoramaScene("pano", rootNode(ByteBuilder())).Data);
    content.bytes(scene3D("room", 0xFF102030, rootNode(ByteBuilder()), 4.f).Data);
    ASSERT_EQ(ELR_OK, load(documentBytes(content)));
    ASSERT_EQ(2, Loaded->getSceneCount());
    EXPECT_EQ(ESK_PANORAMA, Loaded->getScene(0)->getSceneKind());
    CQuelt3DScene* room = dynamic_cast<CQuelt3DScene*>(Loaded->getScene(1));
    ASSERT_NE(nullptr, room);
    EXPECT_EQ(0xFF102030u, room->getBackgroundColor().color);
    EXPECT_FLOAT_EQ(4.f, room->getDefaultCameraPosition().X);
    EXPECT_FLOAT_EQ(50.f, room->getDefaultCameraTarget().Z);
    EXPECT_NE(Loaded->getScene(0)->getSceneManager(), room->getSceneManager());
    EXPECT_NE(Device->getSceneManager(), room->getSceneManager());
    EXPECT_EQ(nullptr, Loaded->getScene(2));
    EXPECT_EQ(nullptr, Loaded->getScene(-1));
}

TEST_F(Document, PublishSettingsReadTheirSubChunks)
{
    ByteBuilder settings;
    settings.s32le(3).str("Title");
    settings.chunk(EDC_PUBLISH_WINDOW_D3D, ByteBuilder().s32le(1).s32le(2).s32le(3).s32le(4).s32le(5).s32le(6).s32le(7).u8s({1, 0, 0, 0}));
    settings.chunk(EDC_PUBLISH_LOADING, ByteBuilder().s32le(3).s32le(0).s32le(static_cast<s32>(0xFF112233)).str("Wait"));
    settings.chunk(EDC_PUBLISH_APP_PACKAGE,
                   ByteBuilder().s32le(10).s32le(11).s32le(12).s32le(13).s32le(14).str("id").str("text").str("2.0"));
    settings.chunk(999, ByteBuilder().s32le(1));
    settings.chunk(EDC_PUBLISH_VIEW_TEXT, ByteBuilder().s32le(1).s32le(2).s32le(3).s32le(4).s32le(5).str("v").s32le(6));
    ASSERT_EQ(ELR_OK, load(documentBytes(ByteBuilder().chunk(EDC_PUBLISH_SETTINGS, settings))));

    const SPublishSettings& read = Loaded->getPublishSettings();
    EXPECT_EQ(3, read.FormatValue);
    EXPECT_STREQ("Title", read.Title.c_str());
    EXPECT_EQ(7, read.WindowD3DValues[6]);
    EXPECT_TRUE(read.WindowD3DFlags[3]) << "flags are stored last to first";
    EXPECT_FALSE(read.WindowD3DFlags[0]);
    EXPECT_EQ(3, read.Flags);
    EXPECT_EQ(0xFF112233u, read.LoadingColor);
    EXPECT_STREQ("Wait", read.LoadingText.c_str());
    EXPECT_EQ(13, read.AppPackageValues[4]);
    EXPECT_EQ(14, read.AppPackageValues[3]);
    EXPECT_STREQ("2.0", read.AppPackageVersion.c_str());
    EXPECT_STREQ("v", read.ViewTextString.c_str());
    EXPECT_EQ(6, read.ViewTextNumber);
    EXPECT_EQ(640, read.WindowGLValues[0]);
    EXPECT_EQ(5, read.WindowGLValues[2]);

    const SPublishSettings defaults;
    EXPECT_STREQ("Loading $PROGRESS$...", defaults.LoadingText.c_str());
    EXPECT_EQ(0, defaults.AppPackageId.find("com."));
}

TEST_F(Document, ScenesWriteWhatTheyRead)
{
    const ByteBuilder nodes = rootNode(ByteBuilder().chunk(EDC_NODE, nodeHeader("qmsh", 5, "box").bytes(meshNodeData(42).Data)));
    ByteBuilder content;
    content.bytes(scene3D("room", 0xFF405060, nodes, 6.f).Data);
    content.bytes(panoramaScene("pano", nodes).Data);
    ASSERT_EQ(ELR_OK, load(documentBytes(content)));

    const Bytes written = writtenBytes([&](CQueltSerializer& writer) {
        for (s32 i = 0; i < 2; ++i) {
            writer.openChunk(EDC_SCENE);
            writer.writeS32(Loaded->getScene(i)->getSceneKind());
            Loaded->getScene(i)->serialize(writer);
            writer.closeChunk(EDC_SCENE);
        }
    });
    CQueltDocument* again = new CQueltDocument(Device, nullptr);
    again->setCreationTable(&TEST_CREATION_TABLE);
    io::IReadFile* file = fileOver(documentBytes(ByteBuilder().bytes(written)));
    ASSERT_EQ(ELR_OK, again->load(file));
    file->drop();
    ASSERT_EQ(2, again->getSceneCount());
    CQuelt3DScene* room = dynamic_cast<CQuelt3DScene*>(again->getScene(0));
    ASSERT_NE(nullptr, room);
    EXPECT_STREQ("room", room->getName().c_str());
    EXPECT_EQ(0xFF405060u, room->getBackgroundColor().color);
    EXPECT_FLOAT_EQ(6.f, room->getDefaultCameraPosition().X);
    for (s32 i = 0; i < 2; ++i) {
        CTestMeshNode* box = dynamic_cast<CTestMeshNode*>(again->getScene(i)->getSceneManager()->getSceneNodeFromName("box"));
        ASSERT_NE(nullptr, box) << i;
        EXPECT_EQ(42, box->Marker);
    }
    EXPECT_EQ(ESK_PANORAMA, again->getScene(1)->getSceneKind());
    again->drop();
}

// A 2 x 1 or 1 x 1 image in plain-text PPM.
Bytes ppm(int width)
{
    const std::string text = width == 2 ? "P3\n2 1\n255\n255 0 0 0 255 0\n" : "P3\n1 1\n255\n0 0 255\n";
    return Bytes(text.begin(), text.end());
}

// An 8-bit mono PCM wave of four samples.
Bytes wave()
{
    ByteBuilder fmt = ByteBuilder().u16le(1).u16le(1).s32le(8000).s32le(8000).u16le(1).u16le(8);
    ByteBuilder riff;
    riff.text("WAVE").text("fmt ").s32le(16).bytes(fmt.Data).text("data").s32le(4).u8s({128, 140, 128, 116});
    return ByteBuilder().text("RIFF").s32le(static_cast<s32>(riff.Data.size())).bytes(riff.Data).Data;
}

TEST_F(Document, EmbeddedTexturesComeFromDiskOnlyWithoutHash)
{
    const TempFolder folder;
    const std::string plain = folder.file("plain.ppm");
    const std::string hashed = folder.file("#hashed.ppm");
    for (const std::string& path : {plain, hashed}) {
        const Bytes disk = ppm(1);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(disk.data()), disk.size());
    }
    ByteBuilder files;
    files.bytes(embeddedFile(EEFF_TEXTURE, plain, ppm(2)).Data);
    files.bytes(embeddedFile(EEFF_TEXTURE, hashed, ppm(2)).Data);
    files.bytes(embeddedFile(EEFF_TEXTURE, "#inner.ppm", ppm(2)).Data);
    ASSERT_EQ(ELR_OK, load(documentBytes(threeScenes(), files)));

    video::ITexture* fromDisk = Driver->findTexture(plain.c_str());
    video::ITexture* fromDocument = Driver->findTexture(hashed.c_str());
    ASSERT_TRUE(fromDisk && fromDocument);
    EXPECT_EQ(1, fromDisk->getOriginalSize().Width);
    EXPECT_EQ(2, fromDocument->getOriginalSize().Width);
    EXPECT_NE(nullptr, Driver->findTexture("#inner.ppm"));
}

TEST_F(Document, EmbeddedSoundsAreAddedOncePerName)
{
    wavrel::ISoundEngine* sound = wavrel::createSoundEngine(wavrel::EOD_NULL, 0, nullptr, wavrel::WAVREL_SDK_VERSION);
    ASSERT_NE(nullptr, sound);
    CQueltDocument* document = new CQueltDocument(Device, sound);
    ByteBuilder files;
    files.bytes(embeddedFile(EEFF_SOUND, "bang.wav", wave()).Data);
    files.bytes(embeddedFile(EEFF_SOUND, "bang.wav", wave()).Data);
    files.bytes(embeddedFile(EEFF_SOUND, "empty.wav", Bytes()).Data);
    io::IReadFile* file = fileOver(documentBytes(threeScenes(), files));
    EXPECT_EQ(ELR_OK, document->load(file));
    file->drop();
    EXPECT_EQ(1, sound->getSourceCount());
    EXPECT_NE(nullptr, sound->findSource("bang.wav", false));
    document->drop();
    sound->drop();
}

TEST_F(Document, EmbeddedSizesPastTheEntryAndTruncatedDocumentsReadCleanly)
{
    ByteBuilder oversized = ByteBuilder().s32le(EEFF_TEXTURE | EEFF_SOUND | EEFF_SKINNED_MESH).str("big.ppm").s32le(0x7FFFFFF0);
    oversized.bytes(ppm(2));
    ByteBuilder files = ByteBuilder().chunk(EDC_EMBEDDED_FILE, oversized);
    wavrel::ISoundEngine* sound = wavrel::createSoundEngine(wavrel::EOD_NULL, 0, nullptr, wavrel::WAVREL_SDK_VERSION);
    CQueltDocument* document = new CQueltDocument(Device, sound);
    document->setCreationTable(&TEST_CREATION_TABLE);
    io::IReadFile* file = fileOver(documentBytes(threeScenes(), files));
    EXPECT_EQ(ELR_OK, document->load(file));
    file->drop();
    EXPECT_EQ(2, Driver->findTexture("big.ppm")->getOriginalSize().Width);
    document->drop();

    ByteBuilder mesh = nodeHeader("qmsh", 1, "mesh").bytes(meshNodeData(1).Data).bytes(behaviourChunk(100, 1).Data);
    const Bytes whole = documentBytes(threeScenes(scene3D("d", 0, rootNode(ByteBuilder().chunk(EDC_NODE, mesh)))),
                                      ByteBuilder().bytes(embeddedFile(EEFF_SOUND, "s.wav", wave()).Data));
    for (size_t length = 0; length < whole.size(); ++length) {
        CQueltDocument* cut = new CQueltDocument(Device, sound);
        cut->setCreationTable(&TEST_CREATION_TABLE);
        io::IReadFile* cutFile = fileOver(Bytes(whole.begin(), whole.begin() + static_cast<long>(length)));
        cut->load(cutFile);
        cut->reloadScene(cutFile, cut->getScene(0));
        cutFile->drop();
        cut->drop();
    }
    sound->drop();
}

// Cut anywhere but between two top-level chunks, a document names the outermost chunk that
// runs past its end; what lies before the cut is read all the same.
TEST_F(Document, ACutDocumentNamesTheChunkThatRunsPastItsEnd)
{
    const ByteBuilder start = ByteBuilder().chunk(EDC_START_SCENE, ByteBuilder().s32le(0));
    const Bytes whole
        = documentBytes(threeScenes(start), ByteBuilder().bytes(embeddedFile(EEFF_SOUND, "s.wav", wave()).Data));
    const size_t documentEnd = 12 + 6 + threeScenes(start).Data.size();
    const auto damageAt = [&](size_t length) -> std::string {
        if (length == documentEnd || length == whole.size())
            return "";
        const bool inDocument = length < documentEnd;
        return "chunk " + std::string(inDocument ? "1 from byte 12" : "12 from byte " + std::to_string(documentEnd))
            + " runs to byte " + std::to_string(inDocument ? documentEnd : whole.size())
            + ", past the end of the document at byte " + std::to_string(length);
    };
    // Within a chunk's header its size is cut too, and so is the end it names: that is not compared.
    const auto withoutEnd = [](std::string text) {
        const size_t from = text.find(" runs to byte ");
        return from == std::string::npos ? text : text.erase(from, text.find(',') - from);
    };
    for (size_t length = 13; length <= whole.size(); ++length) {
        CQueltDocument* cut = new CQueltDocument(Device, nullptr);
        io::IReadFile* file = fileOver(Bytes(whole.begin(), whole.begin() + static_cast<long>(length)));
        EXPECT_EQ(ELR_OK, cut->load(file)) << length;
        file->drop();
        const std::string damage = cut->getDamage().c_str();
        const bool inAHeader = (length > 12 && length < 18) || (length > documentEnd && length < documentEnd + 6);
        const std::string expected = damageAt(length);
        EXPECT_EQ(inAHeader ? withoutEnd(expected) : expected, inAHeader ? withoutEnd(damage) : damage) << length;
        if (length >= documentEnd) {
            EXPECT_EQ(3, cut->getSceneCount()) << length;
        }
        cut->drop();
    }
}

TEST_F(Document, ReloadingRebuildsOnlyThatSceneAndKeepsNameAndPlacement)
{
    const ByteBuilder first = rootNode(ByteBuilder().chunk(EDC_NODE, nodeHeader("qmsh", 1, "box").bytes(meshNodeData(1).Data)));
    ByteBuilder content;
    content.chunk(EDC_SCENE, ByteBuilder().s32le(9)); // of unknown kind: not counted
    content.bytes(scene3D("one", 0xFF0000AA, first, 3.f).Data);
    content.bytes(scene3D("two", 0xFF0000BB, rootNode(ByteBuilder())).Data);
    ASSERT_EQ(ELR_OK, load(documentBytes(content)));
    CQuelt3DScene* one = dynamic_cast<CQuelt3DScene*>(Loaded->getScene(0));
    ASSERT_NE(nullptr, one);
    scene::ISceneManager* otherManager = Loaded->getScene(1)->getSceneManager();

    // The stored document now holds a changed first scene.
    ByteBuilder changed;
    changed.chunk(EDC_SCENE, ByteBuilder().s32le(9));
    const ByteBuilder second = rootNode(ByteBuilder().chunk(EDC_NODE, nodeHeader("qmsh", 2, "ball").bytes(meshNodeData(2).Data)));
    changed.bytes(scene3D("renamed", 0xFF0000CC, second, 9.f).Data);
    changed.bytes(scene3D("two", 0xFF0000BB, rootNode(ByteBuilder())).Data);
    scene::ISceneManager* before = one->getSceneManager();
    ASSERT_EQ(ELR_OK, reload(documentBytes(changed), one));

    EXPECT_NE(before, one->getSceneManager());
    EXPECT_EQ(nullptr, one->getSceneManager()->getSceneNodeFromName("box"));
    EXPECT_NE(nullptr, one->getSceneManager()->getSceneNodeFromName("ball"));
    EXPECT_STREQ("one", one->getName().c_str());
    EXPECT_FLOAT_EQ(3.f, one->getDefaultCameraPosition().X);
    EXPECT_EQ(0xFF0000CCu, one->getBackgroundColor().color) << "the stored colour applies";
    EXPECT_EQ(otherManager, Loaded->getScene(1)->getSceneManager());
}

TEST_F(Document, FailedReloadsChangeNothing)
{
    ByteBuilder content;
    content.bytes(scene3D("one", 0xFF0000AA, rootNode(ByteBuilder())).Data);
    content.bytes(panoramaScene("pano", rootNode(ByteBuilder())).Data);
    ASSERT_EQ(ELR_OK, load(documentBytes(content)));
    CQueltScene* one = Loaded->getScene(0);
    CQueltScene* pano = Loaded->getScene(1);
    scene::ISceneManager* oneManager = one->getSceneManager();
    scene::ISceneManager* panoManager = pano->getSceneManager();

    const Bytes onlyPanorama = documentBytes(ByteBuilder().bytes(panoramaScene("pano", rootNode(ByteBuilder())).Data));
    EXPECT_EQ(ELR_NO_SCENE, reload(documentBytes(content), pano));
    EXPECT_EQ(ELR_NO_SCENE, reload(onlyPanorama, one)) << "no 3D scene at that index";
    EXPECT_EQ(ELR_BAD_HEADER, reload(ByteBuilder().header("nope").Data, one));
    EXPECT_EQ(ELR_TOO_NEW, reload(documentBytes(content, ByteBuilder(), "0500"), one));
    EXPECT_EQ(ELR_NO_FILE, Loaded->reloadScene(nullptr, one));
    EXPECT_EQ(ELR_NO_SCENE, reload(documentBytes(content), nullptr));
    CQuelt3DScene* stranger = new CQuelt3DScene(nullptr);
    EXPECT_EQ(ELR_NO_SCENE, reload(documentBytes(content), stranger));
    stranger->drop();
    EXPECT_EQ(oneManager, one->getSceneManager());
    EXPECT_EQ(panoManager, pano->getSceneManager());
}

// A mesh of the given number of triangles.
scene::SMesh* meshOfTriangles(u32 triangles)
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
    buffer->Vertices.set_used(3);
    for (u32 i = 0; i < triangles * 3; ++i)
        buffer->Indices.push_back(static_cast<u16>(i % 3));
    scene::SMesh* mesh = new scene::SMesh();
    mesh->addMeshBuffer(buffer);
    buffer->drop();
    return mesh;
}

TEST_F(Document, TheWorldSelectorHoldsCollidableMeshNodes)
{
    scene::ISceneManager* manager = Device->getSceneManager()->createNewSceneManager(false);
    CQuelt3DScene* scene = new CQuelt3DScene(manager);
    scene::ISceneNode* root = manager->getRootSceneNode();
    CTestMeshNode* small = new CTestMeshNode(root, manager, 1, core::vector3df());
    CTestMeshNode* large = new CTestMeshNode(root, manager, 2, core::vector3df());
    CTestMeshNode* ghost = new CTestMeshNode(root, manager, 3, core::vector3df());
    CTestMeshNode* empty = new CTestMeshNode(large, manager, 4, core::vector3df());
    scene::SMesh* mesh64 = meshOfTriangles(64);
    scene::SMesh* mesh65 = meshOfTriangles(65);
    small->setMesh(mesh64);
    large->setMesh(mesh65);
    ghost->setMesh(mesh64);
    ghost->Collision = false;
    scene::ITriangleSelector* own = manager->createTriangleSelector(mesh64, small);
    small->setTriangleSelector(own);

    scene::IMetaTriangleSelector* world = scene->createWorldSelector(true);
    ASSERT_NE(nullptr, world);
    EXPECT_EQ(64 + 65, world->getTriangleCount());
    EXPECT_EQ(own, small->getTriangleSelector()) << "a node keeps its own selector";
    EXPECT_NE(nullptr, large->getTriangleSelector());
    EXPECT_EQ(nullptr, ghost->getTriangleSelector());
    EXPECT_EQ(nullptr, empty->getTriangleSelector());
    world->drop();

    CQuelt3DScene* without = new CQuelt3DScene(nullptr);
    EXPECT_EQ(nullptr, without->createWorldSelector(true));
    EXPECT_EQ(nullptr, without->findActiveCamera());
    EXPECT_EQ(0u, without->getBackgroundColor().color);
    without->drop();

    own->drop();
    for (scene::ISceneNode* node : {static_cast<scene::ISceneNode*>(small), static_cast<scene::ISceneNode*>(large),
                                    static_cast<scene::ISceneNode*>(ghost), static_cast<scene::ISceneNode*>(empty)})
        node->drop();
    mesh64->drop();
    mesh65->drop();
    scene->drop();
    manager->drop();
}

TEST_F(Document, TheActiveCameraIsTheFirstMarkedAuthoredCamera)
{
    ByteBuilder nodes;
    nodes.chunk(EDC_NODE, nodeHeader("qcam", 1, "idle").chunk(EDC_NODE_DATA, ByteBuilder().u8s({0})));
    nodes.chunk(EDC_NODE, nodeHeader("qcam", 2, "first").chunk(EDC_NODE_DATA, ByteBuilder().u8s({1})));
    nodes.chunk(EDC_NODE, nodeHeader("qcam", 3, "second").chunk(EDC_NODE_DATA, ByteBuilder().u8s({1})));
    ByteBuilder content;
    content.bytes(scene3D("s", 0, rootNode(nodes)).Data);
    content.bytes(scene3D("none", 0, rootNode(ByteBuilder())).Data);
    ASSERT_EQ(ELR_OK, load(documentBytes(content)));
    scene::ICameraSceneNode* camera = Loaded->getScene(0)->findActiveCamera();
    ASSERT_NE(nullptr, camera);
    EXPECT_STREQ("first", camera->getName());
    EXPECT_EQ(nullptr, Loaded->getScene(1)->findActiveCamera());
}

TEST_F(Document, APanoramaSceneKeepsItsFirstMeshNode)
{
    ByteBuilder nodes;
    nodes.chunk(EDC_NODE, nodeHeader("qmsh", 1, "cube").bytes(meshNodeData(1).Data));
    nodes.chunk(EDC_NODE, nodeHeader("qmsh", 2, "other").bytes(meshNodeData(2).Data));
    ASSERT_EQ(ELR_OK, load(documentBytes(ByteBuilder().bytes(panoramaScene("p", rootNode(nodes)).Data))));
    CQueltPanoramaScene* pano = dynamic_cast<CQueltPanoramaScene*>(Loaded->getScene(0));
    ASSERT_NE(nullptr, pano);
    ASSERT_NE(nullptr, pano->getMeshNode());
    EXPECT_STREQ("cube", pano->getMeshNode()->getName());
    EXPECT_EQ(2, pano->getMeshNode()->getReferenceCount());
    EXPECT_STREQ("p", pano->getName().c_str());
    pano->resetContent();
    EXPECT_EQ(nullptr, pano->getMeshNode());
}

} // namespace
} // namespace doctest
