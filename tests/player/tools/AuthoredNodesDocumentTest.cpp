// A published document with an animated mesh, a particle system, a path and a 3D sound,
// played headless in a copy of runvale: the embedded skinned mesh shows the stored
// animation range, and the particles show their colour.
#include "tests/player/tools/folderRoundTrip.h"
#include "tests/player/tools/publishedPlay.h"

#include <cstring>

#include "engine/io/IWriteFile.h"
#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/video/CNullDriver.h"
#include "player/document/CQuelt3DScene.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/CQuelt3DSoundSceneNode.h"
#include "player/nodes/CQueltAnimatedMeshSceneNode.h"
#include "player/nodes/CQueltCameraSceneNode.h"
#include "player/nodes/CQueltParticleSystemSceneNode.h"
#include "player/nodes/CQueltPathSceneNode.h"
#include "player/tools/documentFile.h"
#include "tests/player/document/documentTestSupport.h"

using namespace tarn;
using namespace tarn::playertest;

namespace {

const video::SColor WALKER_COLOUR(0xFF00FF00);
const video::SColor SPARK_COLOUR(0xFFFF0000);
const f32 QUARTER_TURN = 1.5707964f;
// Where the walker's quad stands in the range "right", and its mirror image.
const core::vector3df RIGHT_SPOT(36, 0, 0);
const core::vector3df LEFT_SPOT(-36, 0, 0);
const core::vector3df SPARKS_POSITION(0, -50, 0);

doctest::ByteBuilder identityMatrix()
{
    doctest::ByteBuilder bytes;
    for (u32 i = 0; i < 16; ++i)
        bytes.f32le(i % 5 == 0 ? 1.f : 0.f);
    return bytes;
}

// The embedded skinned mesh "walker": a green 40 x 40 quad facing -Z around the joint
// "hip", which stands at x -60 at frame 0 and at x 60 at frame 10. The range "left" plays
// frames 0 to 2, "right" frames 8 to 10.
doctest::Bytes walkerBytes()
{
    doctest::ByteBuilder vertices;
    const f32 corners[4][2] = {{-20, -20}, {-20, 20}, {20, 20}, {20, -20}};
    for (const auto& corner : corners) {
        video::S3DVertex vertex(corner[0], corner[1], 0, 0, 0, -1, WALKER_COLOUR, 0, 0);
        doctest::Bytes raw(sizeof(vertex));
        std::memcpy(raw.data(), &vertex, sizeof(vertex));
        vertices.bytes(raw);
    }
    doctest::ByteBuilder buffer;
    buffer.f32le(-20).f32le(-20).f32le(0).f32le(20).f32le(20).f32le(0);
    buffer.chunk(EDC_INDICES, doctest::ByteBuilder().u16le(0).u16le(1).u16le(2).u16le(0).u16le(2).u16le(3));
    buffer.chunk(EDC_VERTICES_STANDARD, vertices);

    doctest::ByteBuilder hip;
    hip.str("hip").bytes(identityMatrix().Data).bytes(identityMatrix().Data).s32le(-1);
    hip.s32le(0);
    hip.s32le(2).f32le(0).f32le(-60).f32le(0).f32le(0).f32le(10).f32le(60).f32le(0).f32le(0);
    hip.s32le(0).s32le(0);
    hip.s32le(4);
    for (u32 vertex = 0; vertex < 4; ++vertex)
        hip.u16le(0).s32le(static_cast<s32>(vertex)).f32le(1.f);

    doctest::ByteBuilder mesh;
    mesh.s32le(0).f32le(0.25f);
    mesh.chunk(EDC_MESH_BUFFER, buffer);
    mesh.chunk(EDC_SKIN_JOINT, hip);
    mesh.chunk(EDC_SKIN_ANIMATION, doctest::ByteBuilder().str("left").f32le(0).f32le(2).f32le(0));
    mesh.chunk(EDC_SKIN_ANIMATION, doctest::ByteBuilder().str("right").f32le(8).f32le(10).f32le(0));
    mesh.chunk(EDC_CLOSING_VALUE, doctest::ByteBuilder().s32le(0));
    return mesh.Data;
}

class AuthoredNodesDocument : public PublishedPlayTest
{
protected:
    // The document of one scene: the camera at (0, 0, -100) looking along +Z with a
    // vertical field of view of 90 degrees, the walker in its range "right", held still,
    // red sparks below the middle, a path and a sound without sound engine.
    std::string writeDocument()
    {
        io::IFileSystem* fileSystem = io::createFileSystem();
        video::IVideoDriver* driver = video::createNullDriver(fileSystem, {640, 480});
        scene::ISceneManager* manager = scene::createSceneManager(driver, fileSystem, nullptr, nullptr);
        manager->setBackgroundColor(PLAYED_BACKGROUND);
        const doctest::Bytes walker = walkerBytes();
        CQueltDeserializer* reader = doctest::readerOver(walker);
        scene::CSkinnedMesh* mesh = reader->readSkinnedMesh(static_cast<s32>(walker.size()));
        reader->drop();
        manager->getMeshCache()->addMesh("walker", mesh);
        mesh->drop();
        scene::ISceneNode* root = manager->getRootSceneNode();

        CQueltCameraSceneNode* camera
            = new CQueltCameraSceneNode(nullptr, root, manager, 1, core::vector3df(0, 0, -100), core::vector3df(0, 0, 0));
        camera->setFOV(QUARTER_TURN);
        camera->setActive(true);
        camera->drop();

        scene::CQueltAnimatedMeshSceneNode* animated
            = new scene::CQueltAnimatedMeshSceneNode(nullptr, mesh, root, manager, 2);
        animated->setFrameLoop(8, 10);
        animated->setAnimationSpeed(0);
        animated->getMaterial(0).Lighting = false;
        animated->getMaterial(0).BackfaceCulling = false;
        animated->drop();

        CQueltParticleSystemSceneNode* sparks
            = new CQueltParticleSystemSceneNode(nullptr, root, manager, 3, SPARKS_POSITION);
        SQueltParticleSettings settings;
        settings.MinParticlesPerSecond = settings.MaxParticlesPerSecond = 1000;
        settings.MinStartColor = settings.MaxStartColor = SPARK_COLOUR;
        settings.MinStartSize = settings.MaxStartSize = core::dimension2df(30, 30);
        sparks->setSettings(settings);
        sparks->getMaterial(0).MaterialType = video::EMT_SOLID;
        sparks->getMaterial(0).BackfaceCulling = false;
        sparks->drop();

        (new CQueltPathSceneNode(root, manager, 4, core::vector3df(0, 0, 0)))->drop();
        CQuelt3DSoundSceneNode* sound = new CQuelt3DSoundSceneNode(nullptr, root, manager, 5);
        sound->setSoundFileName("#sounds/none.wav");
        sound->drop();

        CQuelt3DScene* scene = new CQuelt3DScene(manager);
        EmbeddedFileBytes files;
        files["walker"] = walker;
        SDocumentContent content{"Authored nodes", {scene}, 0, &files};
        content.MeshCache = manager->getMeshCache();
        const std::string path = Folder.file("authored.qelt");
        io::IWriteFile* file = io::createWriteFile(path.c_str(), false);
        writeDocumentFile(file, content);
        file->drop();
        scene->drop();
        manager->drop();
        driver->drop();
        fileSystem->drop();
        EXPECT_TRUE(fileComesBackFromItsFolder(path));
        return path;
    }
};

TEST_F(AuthoredNodesDocument, TheStoredRangePlacesTheWalkerAndSparksShowTheirColour)
{
    play(publishDocument(writeDocument()), [](CPlayer& player, video::IImage& shot) {
        scene::ISceneManager* manager = player.getCurrentSceneManager();
        scene::ISceneCollisionManager* collision = manager->getSceneCollisionManager();
        const auto pixelAt = [&](const core::vector3df& spot) {
            const core::position2d<s32> p
                = collision->getScreenCoordinatesFrom3DPosition(spot, manager->getActiveCamera());
            return shot.getPixel(static_cast<u32>(p.X), static_cast<u32>(p.Y));
        };
        EXPECT_EQ(pixelAt(RIGHT_SPOT), WALKER_COLOUR);
        EXPECT_EQ(pixelAt(LEFT_SPOT), PLAYED_BACKGROUND);
        EXPECT_EQ(pixelAt(SPARKS_POSITION), SPARK_COLOUR);
        EXPECT_NE(manager->getSceneNodeFromType(static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_PATH)), nullptr);
        EXPECT_NE(manager->getSceneNodeFromType(static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_3D_SOUND)), nullptr);
    });
}

} // namespace
