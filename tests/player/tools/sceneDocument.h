// A scene built in the test on a null driver, written as a document of that one scene for
// the published-play tests: unlit meshes, active cameras and the embedded files.
#ifndef TARN_TESTS_PLAYER_TOOLS_SCENE_DOCUMENT_H
#define TARN_TESTS_PLAYER_TOOLS_SCENE_DOCUMENT_H

#include "tests/player/tools/folderRoundTrip.h"
#include "tests/player/tools/publishedPlay.h"

#include "engine/io/IWriteFile.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/CNullDriver.h"
#include "player/document/CQuelt3DScene.h"
#include "player/nodes/CQueltCameraSceneNode.h"
#include "player/nodes/CQueltMeshSceneNode.h"
#include "player/tools/documentFile.h"

namespace tarn {
namespace playertest {

class SceneDocumentTest : public PublishedPlayTest
{
protected:
    explicit SceneDocumentTest(video::SColor background)
        : FileSystem(io::createFileSystem()), Driver(video::createNullDriver(FileSystem, {640, 480})),
          Manager(scene::createSceneManager(Driver, FileSystem, nullptr, nullptr))
    {
        Manager->setBackgroundColor(background);
    }

    ~SceneDocumentTest() override
    {
        Manager->drop();
        Driver->drop();
        FileSystem->drop();
    }

    // A mesh node showing the mesh; the scene holds it.
    CQueltMeshSceneNode* addMesh(scene::SMesh* mesh, s32 id = -1)
    {
        CQueltMeshSceneNode* node = new CQueltMeshSceneNode(nullptr, nullptr, Manager->getRootSceneNode(), Manager, id);
        node->setGeneratedMesh(mesh);
        mesh->drop();
        node->drop();
        return node;
    }

    // An active camera with a vertical field of view of 90 degrees.
    CQueltCameraSceneNode* addCamera(s32 id, const core::vector3df& position, const core::vector3df& target)
    {
        CQueltCameraSceneNode* camera =
            new CQueltCameraSceneNode(nullptr, Manager->getRootSceneNode(), Manager, id, position, target);
        camera->setFOV(1.5707964f);
        camera->setActive(true);
        camera->drop();
        return camera;
    }

    // The scene as a document file of the test's folder, embedding Files. It comes back byte for
    // byte from its folder.
    std::string writeDocument(const char* title, const std::string& fileName)
    {
        CQuelt3DScene* scene = new CQuelt3DScene(Manager);
        SDocumentContent content{title, {scene}, 0, &Files};
        const std::string path = Folder.file(fileName);
        io::IWriteFile* file = io::createWriteFile(path.c_str(), false);
        writeDocumentFile(file, content);
        file->drop();
        scene->drop();
        EXPECT_TRUE(fileComesBackFromItsFolder(path));
        return path;
    }

    io::IFileSystem* FileSystem;
    video::IVideoDriver* Driver;
    scene::ISceneManager* Manager;
    EmbeddedFileBytes Files;
};

} // namespace playertest
} // namespace tarn

#endif // TARN_TESTS_PLAYER_TOOLS_SCENE_DOCUMENT_H
