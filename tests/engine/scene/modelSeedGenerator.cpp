// Writes the mesh loader fuzzer's seeds into the folder named by the first argument
// (tests/data/fuzz/models): small MD2 and MD3 models, and meshes written by the mesh
// writers. Each seed begins with the byte that picks its loader.
#include <fstream>
#include <string>

#include "tests/engine/scene/loaders/meshFileTestSupport.h"
#include "tests/engine/scene/modelFileBuilders.h"

using namespace scenetest;

namespace {

// Positions in the fuzz target's file name table.
enum ESeedLoader : u8
{
    ESL_MD2 = 0,
    ESL_MD3 = 1,
    ESL_STL = 2
};

void write(const std::string& folder, const char* name, ESeedLoader loader, const Bytes& bytes)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.put(static_cast<char>(loader));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeMeshFileSeeds(const std::string& folder)
{
    meshfiletest::SSceneFixture scene;
    scene::SMesh* quad = meshfiletest::sampleQuadMesh();
    write(folder, "quad-text.stl", ESL_STL, scene.write(scene::EMWT_STL, quad));
    write(folder, "quad-binary.stl", ESL_STL, scene.write(scene::EMWT_STL, quad, scene::EMWF_WRITE_BINARY));
    quad->drop();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    const std::string folder = argv[1];
    write(folder, "two-frames.md2", ESL_MD2, buildMD2(triangleMD2({"stand01", "stand02"}, {0, 4})));
    write(folder, "named-ranges.md2", ESL_MD2, buildMD2(triangleMD2({"run1", "run2", "7", "", "jump"}, {0, 1, 2, 3, 4})));
    write(folder, "tagged.md3", ESL_MD3, buildMD3(twoFrameMD3()));
    MD3Model still = twoFrameMD3();
    still.frameCount = 0;
    still.tags.clear();
    still.surfaces[0].vertices.clear();
    write(folder, "no-frames.md3", ESL_MD3, buildMD3(still));
    writeMeshFileSeeds(folder);
    return 0;
}
