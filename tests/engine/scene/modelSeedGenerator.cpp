// Writes the mesh loader fuzzer's seeds, small MD2 and MD3 models, into the folder named
// by the first argument (tests/data/fuzz/models).
#include <fstream>
#include <string>

#include "tests/engine/scene/modelFileBuilders.h"

using namespace scenetest;

namespace {

void write(const std::string& folder, const char* name, const Bytes& bytes)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    const std::string folder = argv[1];
    write(folder, "two-frames.md2", buildMD2(triangleMD2({"stand01", "stand02"}, {0, 4})));
    write(folder, "named-ranges.md2", buildMD2(triangleMD2({"run1", "run2", "7", "", "jump"}, {0, 1, 2, 3, 4})));
    write(folder, "tagged.md3", buildMD3(twoFrameMD3()));
    MD3Model still = twoFrameMD3();
    still.frameCount = 0;
    still.tags.clear();
    still.surfaces[0].vertices.clear();
    write(folder, "no-frames.md3", buildMD3(still));
    return 0;
}
