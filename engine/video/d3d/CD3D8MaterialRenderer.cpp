#include "engine/video/d3d/CD3D8MaterialRenderer.h"

#include "engine/video/d3d/CD3D8Driver.h"
#include "engine/video/d3d/CD3D8ShaderMaterialRenderer.h"
#include "engine/video/d3d/CD3DBuiltInShaderRenderer.h"
#include "engine/video/d3d/d3dMaterialRenderers.h"

namespace tarn {
namespace video {

void addD3D8MaterialRenderers(IDirect3DDevice8* device, CD3D8Driver* driver)
{
    d3d::addMaterialRenderers<CD3D8MaterialRenderer, CD3DNormalMapRenderer<SD3D8BuiltInShaders>,
                              CD3DParallaxMapRenderer<SD3D8BuiltInShaders>>(device, driver);
}

} // namespace video
} // namespace tarn
