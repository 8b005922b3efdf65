#include "engine/video/d3d/CD3D8MaterialRenderer.h"

#include "engine/video/d3d/CD3D8Driver.h"
#include "engine/video/d3d/CD3D8NormalMapRenderer.h"
#include "engine/video/d3d/CD3D8ParallaxMapRenderer.h"
#include "engine/video/d3d/d3dMaterialRenderers.h"

namespace tarn {
namespace video {

void addD3D8MaterialRenderers(IDirect3DDevice8* device, CD3D8Driver* driver)
{
    d3d::addMaterialRenderers<CD3D8MaterialRenderer, CD3D8NormalMapRenderer, CD3D8ParallaxMapRenderer>(device,
                                                                                                      driver);
}

} // namespace video
} // namespace tarn
