// The Direct3D 8 driver (Windows, run under wine): textured triangles and 2D images drawn
// per ms through the driver, each beside the same draws made straight on its Direct3D
// device with the states the driver set. Prints the two ratios.
#include <d3d8.h>

#include "bench/d3dDriverBench.h"

using namespace tarn;
using namespace tarn::bench;

int main(int argc, char** argv)
{
    SD3DBenchScene<IDirect3DDevice8> scene(video::DRIVER_DIRECT3D8,
                                           [](const video::SExposedVideoData& data) { return data.D3D8.D3DDev8; });
    return scene.runWithDriverRatios(argc, argv, "D3D8", {});
}
