// The mesh cache and the scene manager's mesh loading through the cache and the loaders.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "engine/io/CFileWait.h"
#include "engine/scene/meshes/CMeshCache.h"
#include "engine/scene/loaders/IMeshLoader.h"
#include "engine/scene/meshes/SAnimatedMesh.h"
#include "tests/engine/scene/sceneGraphTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

scene::SAnimatedMesh* newAnimatedMesh()
{
    scene::SMesh* frame = new scene::SMesh;
    scene::SAnimatedMesh* mesh = new scene::SAnimatedMesh(frame);
    frame->drop();
    return mesh;
}

// Accepts names with its extension; succeeds or fails as told and counts its calls.
class CFakeLoader : public scene::IMeshLoader
{
public:
    CFakeLoader(const char* extension, bool succeeds) : Extension(extension), Succeeds(succeeds) {}

    bool acceptsFileName(const c8* fileName) const override
    {
        return std::string(fileName).size() >= Extension.size()
            && std::string(fileName).compare(std::string(fileName).size() - Extension.size(), Extension.size(),
                                             Extension) == 0;
    }

    scene::IAnimatedMesh* createMesh(io::IReadFile* file) override
    {
        ++Calls;
        StartPosition = file->getPos();
        return Succeeds ? newAnimatedMesh() : nullptr;
    }

    std::string Extension;
    bool Succeeds;
    int Calls = 0;
    s32 StartPosition = -1;
};

TEST(MeshCacheTest, NamesAreFoundInAnyCaseButRenamedNamesAreStoredAsGiven)
{
    scene::CMeshCache cache;
    scene::SAnimatedMesh* mesh = newAnimatedMesh();
    cache.addMesh("Models/Ship.OBJ", mesh);
    EXPECT_EQ(mesh->getReferenceCount(), 2);

    EXPECT_EQ(cache.findMeshByName("models/ship.obj"), mesh);
    EXPECT_EQ(cache.findMeshByName("MODELS/SHIP.obj"), mesh);
    EXPECT_TRUE(cache.hasMesh("Models/Ship.OBJ"));
    EXPECT_STREQ(cache.getMeshName(mesh->getMesh(0)), "models/ship.obj");

    EXPECT_TRUE(cache.renameMesh(mesh, "Boat"));
    EXPECT_STREQ(cache.getMeshName(0u), "Boat");
    EXPECT_EQ(cache.findMeshByName("Boat"), nullptr);
    EXPECT_FALSE(cache.renameMesh(5u, "x"));
    mesh->drop();
}

TEST(MeshCacheTest, LookupsByMeshAndRemoval)
{
    scene::CMeshCache cache;
    scene::SAnimatedMesh* first = newAnimatedMesh();
    scene::SAnimatedMesh* second = newAnimatedMesh();
    cache.addMesh("first", first);
    cache.addMesh("second", second);
    cache.addMesh("second", second);

    EXPECT_EQ(cache.getMeshCount(), 3);
    EXPECT_EQ(cache.indexOfMesh(static_cast<const scene::IAnimatedMesh*>(second)), 1);
    EXPECT_EQ(cache.indexOfMesh(second->getMesh(0)), 1);
    EXPECT_EQ(cache.findMeshByName("second"), second);
    EXPECT_EQ(cache.getMeshName(static_cast<const scene::IMesh*>(nullptr)), nullptr);
    EXPECT_EQ(cache.getMeshAt(3), nullptr);

    cache.removeMesh(first->getMesh(0));
    EXPECT_EQ(cache.getMeshCount(), 2);
    EXPECT_EQ(first->getReferenceCount(), 1);

    // Only the mesh nobody else holds goes.
    scene::SAnimatedMesh* unused = newAnimatedMesh();
    cache.addMesh("unused", unused);
    unused->drop();
    cache.dropUnusedMeshes();
    EXPECT_EQ(cache.getMeshCount(), 2);
    EXPECT_EQ(cache.findMeshByName("unused"), nullptr);
    first->drop();
    second->drop();
}

class MeshLoadingTest : public SceneFixture
{
protected:
    MeshLoadingTest()
    {
        static int counter = 0;
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        Path = std::filesystem::temp_directory_path()
            / ("tarn-scene-mesh-" + std::to_string(stamp) + "-" + std::to_string(++counter) + ".fake");
        std::ofstream(Path) << "mesh";
    }

    ~MeshLoadingTest() override { std::filesystem::remove(Path); }

    CFakeLoader* addLoader(const char* extension, bool succeeds)
    {
        CFakeLoader* loader = new CFakeLoader(extension, succeeds);
        Manager->addExternalMeshLoader(loader);
        loader->drop();
        return loader;
    }

    std::filesystem::path Path;
};

#ifndef _WIN32
// Where no file may wait, a mesh named by a FIFO is not loaded: a writer that never writes
// would otherwise hold the load.
TEST_F(MeshLoadingTest, AFifoIsNoMeshWhereNoFileMayWait)
{
    CFakeLoader* loader = addLoader(".fake", true);
    const std::filesystem::path fifo = Path.string() + ".fifo.fake";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    const int writer = open(fifo.c_str(), O_RDWR);
    io::setFileWaitAllowance([] { return false; });
    EXPECT_EQ(Manager->getMesh(fifo.c_str()), nullptr);
    io::setFileWaitAllowance(nullptr);
    EXPECT_EQ(loader->Calls, 0);
    close(writer);
    std::filesystem::remove(fifo);
}
#endif

TEST_F(MeshLoadingTest, SecondRequestComesFromTheCache)
{
    CFakeLoader* loader = addLoader(".fake", true);
    scene::IAnimatedMesh* mesh = Manager->getMesh(Path.string().c_str());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(Manager->getMesh(Path.string().c_str()), mesh);
    EXPECT_EQ(loader->Calls, 1);
    EXPECT_EQ(loader->StartPosition, 0);
    EXPECT_EQ(Manager->getMeshCache()->getMeshCount(), 1);
}

TEST_F(MeshLoadingTest, LaterLoadersAreAskedFirstAndAFailureFallsBack)
{
    CFakeLoader* earlier = addLoader(".fake", true);
    CFakeLoader* otherFormat = addLoader(".other", true);
    CFakeLoader* failing = addLoader(".FAKE", false);
    CFakeLoader* lowerFailing = addLoader(".fake", false);

    EXPECT_NE(Manager->getMesh(Path.string().c_str()), nullptr);
    EXPECT_EQ(lowerFailing->Calls, 1);
    EXPECT_EQ(failing->Calls, 0);
    EXPECT_EQ(otherFormat->Calls, 0);
    EXPECT_EQ(earlier->Calls, 1);
}

TEST_F(MeshLoadingTest, MissingFilesAndUnknownFormatsGiveNull)
{
    EXPECT_EQ(Manager->getMesh("/nonexistent/ship.fake"), nullptr);
    EXPECT_EQ(Manager->getMesh(Path.string().c_str()), nullptr);
    EXPECT_EQ(Manager->getMesh(static_cast<io::IReadFile*>(nullptr)), nullptr);
}

TEST_F(MeshLoadingTest, NamedGeneratedMeshesAreMadeOnce)
{
    scene::IAnimatedMesh* ball = Manager->addSphereMesh("ball", 2.0f, 8, 8);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->getFrameCount(), 1u);
    EXPECT_EQ(Manager->addSphereMesh("ball", 9.0f), ball);
    EXPECT_EQ(Manager->getMesh("ball"), ball);
    EXPECT_EQ(Manager->addArrowMesh(nullptr), nullptr);
    EXPECT_FLOAT_EQ(ball->getBoundingBox().MaxEdge.Y, 2.0f);
}

} // namespace
