// Writes the Quake 3 level fuzzer's seeds into the folder named by the first argument
// (tests/data/fuzz/quake3-levels): small levels built by the tests' level writer.
#include <fstream>
#include <string>

#include "tests/engine/scene/effects/bspFileBuilder.h"

using namespace scenetest;

namespace {

void write(const std::string& folder, const char* name, const BSPFile& level)
{
    const Bytes bytes = level.bytes();
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    const std::string folder = argv[1];

    BSPFile faces;
    faces.Textures = {"textures/base/floor", "textures/fx/glow"};
    faces.addQuad(1, 0, -1);
    faces.addQuad(3, 1, 0);
    faces.addPatch(3, 3, 0);
    faces.addQuad(4, 1, -1);
    faces.Effects = {"scripts/fx.shader"};
    faces.Entities = "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"light\"\n{\n}\n}\n";
    write(folder, "faces.bsp", faces);

    BSPFile patches;
    patches.Textures = {"textures/base/floor"};
    patches.addPatch(5, 3, 0);
    patches.addPatch(4, 5, 0);
    patches.addPatch(2, 2, -1);
    write(folder, "patches.bsp", patches);

    BSPFile lit;
    lit.Textures = {"textures/base/floor"};
    lit.Lightmaps = {{32, 16, 8}};
    lit.addQuad(1, 0, 0);
    lit.addQuad(1, 0, 5);
    write(folder, "lightmap.bsp", lit);
    return 0;
}
