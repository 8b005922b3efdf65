// The demo document published into a copy of runvale and played: in this process on
// headless OpenGL, reading its pixels back, and as a process of its own that a SIGTERM
// ends. Also: the document reads and writes back byte for byte.
#include "tests/player/tools/publishedPlay.h"
#include "tests/player/tools/publishedProcess.h"

#include "engine/io/IReadFile.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/scene/ISceneManager.h"
#include "player/tools/demoDocument.h"

#include "engine/io/IWriteFile.h"
#include "engine/scene/CMeshBuffer.h"
#include "engine/scene/SMesh.h"
#include "engine/scene/COctTreeTriangleSelector.h"
#include "engine/scene/IMetaTriangleSelector.h"
#include "player/document/CQuelt3DScene.h"
#include "player/document/CQueltDocument.h"
#include "player/nodes/CQueltCameraSceneNode.h"
#include "player/nodes/CQueltMeshSceneNode.h"
#include "player/shell/playerCreationTable.h"
#include "tests/player/document/documentDevice.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarn;
using namespace tarn::playertest;

namespace {

u32 brightness(video::SColor colour)
{
    return colour.getRed() + colour.getGreen() + colour.getBlue();
}

// What a published demo shows after a few frames.
struct SPlayedDemo
{
    video::SColor Left, Right, Top, Bottom, Centre, Billboard;
};

class DemoDocument : public PublishedPlayTest
{
protected:
    std::string publishDemo(const SDemoDocumentOptions& options)
    {
        std::string error;
        const std::string document = Folder.file("demo.qelt");
        EXPECT_TRUE(writeDemoDocument(document, options, error)) << error;
        return publishDocument(document);
    }

    SPlayedDemo play(const SDemoDocumentOptions& options)
    {
        SPlayedDemo shown = {};
        PublishedPlayTest::play(publishDemo(options), [&shown](CPlayer& player, video::IImage& shot) {
            scene::ISceneManager* manager = player.getCurrentSceneManager();
            const core::position2d<s32> billboard
                = manager->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(
                    DEMO_BILLBOARD_POSITION, manager->getActiveCamera());
            shown.Left = shot.getPixel(1, PLAYED_SCREEN_HEIGHT / 2);
            shown.Right = shot.getPixel(PLAYED_SCREEN_WIDTH - 2, PLAYED_SCREEN_HEIGHT / 2);
            shown.Top = shot.getPixel(PLAYED_SCREEN_WIDTH / 2, 1);
            shown.Bottom = shot.getPixel(PLAYED_SCREEN_WIDTH / 2, PLAYED_SCREEN_HEIGHT - 2);
            shown.Centre = shot.getPixel(PLAYED_SCREEN_WIDTH / 2, PLAYED_SCREEN_HEIGHT / 2);
            shown.Billboard = shot.getPixel(static_cast<u32>(billboard.X), static_cast<u32>(billboard.Y));
        });
        return shown;
    }
};

TEST_F(DemoDocument, PlaysSkyFacesLitSphereAndBillboardOnHeadlessOpenGL)
{
    const SPlayedDemo lit = play(SDemoDocumentOptions());
    EXPECT_EQ(lit.Left, DEMO_SKY_COLOURS[2]);
    EXPECT_EQ(lit.Right, DEMO_SKY_COLOURS[1]);
    EXPECT_EQ(lit.Top, DEMO_SKY_COLOURS[4]);
    EXPECT_EQ(lit.Bottom, DEMO_SKY_COLOURS[5]);
    EXPECT_EQ(lit.Billboard, DEMO_BILLBOARD_COLOUR);

    SDemoDocumentOptions dark;
    dark.WithLight = false;
    const SPlayedDemo unlit = play(dark);
    EXPECT_EQ(unlit.Left, DEMO_SKY_COLOURS[2]);
    EXPECT_GT(brightness(lit.Centre), 2 * brightness(unlit.Centre) + 60)
        << "lit " << std::hex << lit.Centre.color << ", unlit " << unlit.Centre.color;
    EXPECT_GT(brightness(unlit.Centre), 0u) << "the ambient light still shows the sphere";
}

// Runs the published copy with its output on a pipe; once it reports its sound engine, which
// it starts after its window, SIGTERM ends it.
TEST_F(DemoDocument, PublishedCopyRunsAsAProcessAndEndsWithZeroOnSigterm)
{
    const std::string program = publishDemo(SDemoDocumentOptions());
    std::vector<std::string> settings = headlessEnvironment();
    std::vector<char*> environment = pointersTo(settings);

    int output[2];
    ASSERT_EQ(0, pipe(output));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    char windowed[] = "-windowed";
    std::string programName = program;
    char* arguments[] = {&programName[0], windowed, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    ASSERT_EQ(0, spawned);

    FILE* lines = fdopen(output[0], "r");
    char line[512];
    bool started = false;
    while (!started && std::fgets(line, sizeof(line), lines))
        started = std::strstr(line, "Using ") != nullptr;
    kill(child, SIGTERM);
    while (std::fgets(line, sizeof(line), lines)) {
    }
    std::fclose(lines);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(started);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(0, WEXITSTATUS(status));
}

class DemoDocumentFile : public doctest::NullDeviceTest
{
protected:
    // One reference for the caller, or null when the file does not load.
    CQueltDocument* load(const std::string& path)
    {
        CQueltDocument* document = new CQueltDocument(Device, nullptr);
        document->setCreationTable(&getPlayerCreationTable());
        io::IReadFile* file = io::createReadFile(path.c_str());
        const s32 result = file ? document->load(file) : -1;
        if (file)
            file->drop();
        EXPECT_EQ(ELR_OK, result) << path;
        return document;
    }

    void write(const std::string& path, CQueltDocument* document, const EmbeddedFileBytes& files)
    {
        SDocumentContent content{document->getPublishSettings().Title.c_str(), {}, 0, &files};
        for (s32 i = 0; i < document->getSceneCount(); ++i)
            content.Scenes.push_back(document->getScene(i));
        io::IWriteFile* file = io::createWriteFile(path.c_str(), false);
        ASSERT_NE(nullptr, file);
        writeDocumentFile(file, content);
        file->drop();
    }

    // One line per node: type code, id, name, position and material count, indented by depth.
    static void describe(scene::ISceneNode* node, std::ostream& out, int depth = 0)
    {
        const u32 type = node->getType();
        out << std::string(depth, ' ') << std::string(reinterpret_cast<const char*>(&type), 4) << " " << node->getID()
            << " " << node->getName() << " " << node->getPosition().X << "," << node->getPosition().Y << ","
            << node->getPosition().Z << " " << node->getMaterialCount() << "\n";
        for (scene::ISceneNode* child : node->getChildren())
            describe(child, out, depth + 1);
    }

    static std::string treeOf(CQueltDocument* document)
    {
        std::ostringstream out;
        describe(document->getScene(0)->getSceneManager()->getRootSceneNode(), out);
        return out.str();
    }

    static std::string bytesOf(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TempFolder Folder;
};

TEST_F(DemoDocumentFile, ReadWrittenAndReadAgainGivesEqualBytesAndNodeTrees)
{
    const std::string original = Folder.file("demo.qelt");
    std::string error;
    ASSERT_TRUE(writeDemoDocument(original, SDemoDocumentOptions(), error)) << error;

    CQueltDocument* first = load(original);
    ASSERT_EQ(1, first->getSceneCount());
    const std::string again = Folder.file("again.qelt");
    write(again, first, makeDemoTextureFiles());
    EXPECT_EQ(bytesOf(original), bytesOf(again));

    CQueltDocument* second = load(again);
    const std::string tree = treeOf(second);
    EXPECT_EQ(treeOf(first), tree);
    for (const char* code : {"qsky", "qmsh", "qlgh", "qbll", "qcam"})
        EXPECT_NE(std::string::npos, tree.find(code)) << code;
    ASSERT_NE(nullptr, second->getScene(0)->findActiveCamera());
    EXPECT_STREQ("view", second->getScene(0)->findActiveCamera()->getName());
    first->drop();
    second->drop();
}

// A generated mesh of one buffer with the given number of triangles.
scene::SMesh* meshOfTriangles(u32 triangles)
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
    for (u32 i = 0; i < 3; ++i)
        buffer->Vertices.push_back(video::S3DVertex(static_cast<f32>(i), static_cast<f32>(i % 2), 0, 0, 0, -1,
                                                    video::SColor(0xFFFFFFFF), 0, 0));
    for (u32 i = 0; i < triangles * 3; ++i)
        buffer->Indices.push_back(static_cast<u16>(i % 3));
    buffer->recalculateBoundingBox();
    scene::SMesh* mesh = new scene::SMesh();
    mesh->addMeshBuffer(buffer);
    buffer->drop();
    mesh->recalculateBoundingBox();
    return mesh;
}

TEST_F(DemoDocumentFile, StoredMeshesGetPlainOrOctreeSelectorsAndTheFirstActiveCameraStarts)
{
    scene::ISceneManager* manager = Device->getSceneManager()->createNewSceneManager(false);
    CQuelt3DScene* scene = new CQuelt3DScene(manager);
    // Node ids: 1 and 2 with 64 triangles, 3 with 65.
    const u32 triangleCounts[] = {64, 64, 65};
    for (s32 id = 1; id <= 3; ++id) {
        CQueltMeshSceneNode* node
            = new CQueltMeshSceneNode(nullptr, nullptr, manager->getRootSceneNode(), manager, id);
        scene::SMesh* mesh = meshOfTriangles(triangleCounts[id - 1]);
        node->setGeneratedMesh(mesh);
        mesh->drop();
        node->drop();
    }
    for (const char* name : {"idle", "first", "second"}) {
        CQueltCameraSceneNode* camera
            = new CQueltCameraSceneNode(nullptr, manager->getRootSceneNode(), manager, 9);
        camera->setName(name);
        camera->setActive(std::strcmp(name, "idle") != 0);
        camera->drop();
    }
    const std::string path = Folder.file("selectors.qelt");
    {
        const EmbeddedFileBytes none;
        SDocumentContent content{"", {scene}, 0, &none};
        io::IWriteFile* file = io::createWriteFile(path.c_str(), false);
        writeDocumentFile(file, content);
        file->drop();
    }
    scene->drop();
    manager->drop();

    CQueltDocument* document = load(path);
    CQueltScene* loaded = document->getScene(0);
    ASSERT_NE(nullptr, loaded);
    scene::ISceneManager* read = loaded->getSceneManager();
    scene::ISceneNode* owner = read->getSceneNodeFromId(1);
    scene::ISceneNode* small = read->getSceneNodeFromId(2);
    scene::ISceneNode* large = read->getSceneNodeFromId(3);
    ASSERT_TRUE(owner && small && large);
    scene::ITriangleSelector* own = read->createTriangleSelectorFromBoundingBox(owner);
    owner->setTriangleSelector(own);

    scene::IMetaTriangleSelector* world = loaded->createWorldSelector(true);
    ASSERT_NE(nullptr, world);
    EXPECT_EQ(64 + 64 + 65, world->getTriangleCount()) << "the world still gets a selector of the owner";
    EXPECT_EQ(own, owner->getTriangleSelector()) << "a node keeps its own selector";
    ASSERT_NE(nullptr, small->getTriangleSelector());
    EXPECT_EQ(nullptr, dynamic_cast<scene::COctTreeTriangleSelector*>(small->getTriangleSelector()));
    EXPECT_NE(nullptr, dynamic_cast<scene::COctTreeTriangleSelector*>(large->getTriangleSelector()));
    ASSERT_NE(nullptr, loaded->findActiveCamera());
    EXPECT_STREQ("first", loaded->findActiveCamera()->getName());
    world->drop();
    own->drop();
    document->drop();
}

} // namespace
