#include "player/tools/demoDocument.h"

#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"
#include "engine/scene/CGeometryCreator.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/CNullDriver.h"
#include "player/document/CQuelt3DScene.h"
#include "player/nodes/CQueltBillboardSceneNode.h"
#include "player/nodes/CQueltCameraSceneNode.h"
#include "player/nodes/CQueltLightSceneNode.h"
#include "player/nodes/CQueltMeshSceneNode.h"
#include "player/nodes/CQueltSkyBoxSceneNode.h"

#include <cstring>

using namespace tarn;

const core::vector3df DEMO_CAMERA_POSITION(0, 5, 0);
const core::vector3df DEMO_SPHERE_POSITION(30, 5, 30);
const core::vector3df DEMO_BILLBOARD_POSITION(10, 17, 40);
const video::SColor DEMO_SKY_COLOURS[6] = {0xFF3A5A8C, 0xFF5078B4, 0xFF6494D2,
                                           0xFF2E4A78, 0xFF8CBEF0, 0xFF3C4A2C};
const video::SColor DEMO_BILLBOARD_COLOUR(0xFFF0A028);

namespace {

const core::vector3df LIGHT_POSITION(14, 14, 20);
const video::SColor STONE_LIGHT(0xFFE0C8A0);
const video::SColor STONE_DARK(0xFFB09070);
const c8* const STONE_TEXTURE = "#demo_stone.ppm";
const c8* const FLAG_TEXTURE = "#demo_flag.ppm";
const s32 TEXTURE_SIDE = 16;
const s32 CHECKER_SIDE = 4;
const f32 QUARTER_TURN = 1.5707964f;

// A binary PPM of a checker of two colours (one colour for a plain texture).
std::vector<u8> makeCheckerImage(video::SColor light, video::SColor dark)
{
    const std::string header = "P6\n" + std::to_string(TEXTURE_SIDE) + " " + std::to_string(TEXTURE_SIDE) + "\n255\n";
    std::vector<u8> bytes(header.begin(), header.end());
    for (s32 y = 0; y < TEXTURE_SIDE; ++y) {
        for (s32 x = 0; x < TEXTURE_SIDE; ++x) {
            const video::SColor colour = (x / CHECKER_SIDE + y / CHECKER_SIDE) % 2 ? dark : light;
            bytes.push_back(static_cast<u8>(colour.getRed()));
            bytes.push_back(static_cast<u8>(colour.getGreen()));
            bytes.push_back(static_cast<u8>(colour.getBlue()));
        }
    }
    return bytes;
}

std::string skyTextureName(u32 face)
{
    return "#demo_sky_" + std::to_string(face) + ".ppm";
}

} // namespace

EmbeddedFileBytes makeDemoTextureFiles()
{
    EmbeddedFileBytes files;
    for (u32 face = 0; face < 6; ++face)
        files[skyTextureName(face)] = makeCheckerImage(DEMO_SKY_COLOURS[face], DEMO_SKY_COLOURS[face]);
    files[STONE_TEXTURE] = makeCheckerImage(STONE_LIGHT, STONE_DARK);
    files[FLAG_TEXTURE] = makeCheckerImage(DEMO_BILLBOARD_COLOUR, DEMO_BILLBOARD_COLOUR);
    return files;
}

namespace {

// The scene being built, on a null driver that holds its textures.
class CDemoScene
{
public:
    CDemoScene()
        : FileSystem(io::createFileSystem()), Driver(video::createNullDriver(FileSystem, {640, 480})),
          Manager(scene::createSceneManager(Driver, FileSystem, nullptr, nullptr)), Scene(new CQuelt3DScene(Manager)),
          Files(makeDemoTextureFiles())
    {
        Scene->setName("Demo");
        Manager->setAmbientLight(video::SColorf(0.15f, 0.15f, 0.15f));
    }

    ~CDemoScene()
    {
        Scene->drop();
        Manager->drop();
        Driver->drop();
        FileSystem->drop();
    }

    void build(const SDemoDocumentOptions& options)
    {
        addSkyBox();
        addSphere();
        if (options.WithLight)
            (new CQueltLightSceneNode(root(), Manager, 2, LIGHT_POSITION, video::SColorf(1, 1, 1), 100.f))->drop();
        addBillboard();
        addCamera();
    }

    void write(io::IWriteFile* file) const
    {
        SDocumentContent content{"Runvale demo", {Scene}, 0, &Files};
        writeDocumentFile(file, content);
    }

private:
    scene::ISceneNode* root() { return Manager->getRootSceneNode(); }

    // The texture as the player will load it: from the bytes the document embeds.
    video::ITexture* loadTexture(const std::string& name)
    {
        const std::vector<u8>& bytes = Files.at(name);
        u8* copy = new u8[bytes.size()];
        std::memcpy(copy, bytes.data(), bytes.size());
        io::IReadFile* file = io::createMemoryReadFile(copy, static_cast<s32>(bytes.size()), name.c_str(), true);
        video::ITexture* texture = Driver->getTexture(file);
        file->drop();
        return texture;
    }

    void addSkyBox()
    {
        CQueltSkyBoxSceneNode* sky = new CQueltSkyBoxSceneNode(nullptr, root(), Manager, 3);
        for (u32 face = 0; face < 6; ++face)
            sky->getMaterial(face).setTexture(0, loadTexture(skyTextureName(face)));
        sky->drop();
    }

    void addSphere()
    {
        scene::SMesh* sphere = scene::createSphereMesh(8.f, 24, 24);
        video::ITexture* stone = loadTexture(STONE_TEXTURE);
        for (u32 i = 0; i < sphere->getMeshBufferCount(); ++i)
            sphere->getMeshBuffer(i)->getMaterial().setTexture(0, stone);
        CQueltMeshSceneNode* node = new CQueltMeshSceneNode(nullptr, nullptr, root(), Manager, 1, DEMO_SPHERE_POSITION);
        node->setName("sphere");
        node->setGeneratedMesh(sphere);
        sphere->drop();
        node->drop();
    }

    void addBillboard()
    {
        CQueltBillboardSceneNode* billboard = new CQueltBillboardSceneNode(
            nullptr, root(), Manager, 5, DEMO_BILLBOARD_POSITION, core::dimension2d<f32>(6, 6));
        billboard->setName("flag");
        billboard->getMaterial(0).Lighting = false;
        billboard->getMaterial(0).setTexture(0, loadTexture(FLAG_TEXTURE));
        billboard->drop();
    }

    void addCamera()
    {
        const core::vector3df target = DEMO_CAMERA_POSITION + core::vector3df(30, 0, 30);
        CQueltCameraSceneNode* camera
            = new CQueltCameraSceneNode(nullptr, root(), Manager, 4, DEMO_CAMERA_POSITION, target);
        camera->setName("view");
        camera->setFOV(QUARTER_TURN);
        camera->setActive(true);
        camera->drop();
    }

    io::IFileSystem* FileSystem;
    video::IVideoDriver* Driver;
    scene::ISceneManager* Manager;
    CQuelt3DScene* Scene;
    EmbeddedFileBytes Files;
};

} // namespace

bool writeDemoDocument(const std::string& path, const SDemoDocumentOptions& options, std::string& error)
{
    io::IWriteFile* file = io::createWriteFile(path.c_str(), false);
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    CDemoScene demo;
    demo.build(options);
    demo.write(file);
    file->drop();
    return true;
}
