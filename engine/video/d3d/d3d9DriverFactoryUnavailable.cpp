// The Direct3D 9 factory where Direct3D does not exist (every build on Linux): no driver,
// ever. The device logs its failure message and the application falls back to another
// driver type.
#include "engine/video/d3d/d3dDriverFactories.h"

namespace tarn {
namespace video {

IVideoDriver* createDirect3D9Driver(const core::dimension2d<s32>&, void*, u32, bool, bool, io::IFileSystem*, bool,
                                    bool, bool, bool)
{
    return nullptr;
}

} // namespace video
} // namespace tarn
