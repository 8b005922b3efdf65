#include "engine/video/d3d/CD3D9MaterialRenderer.h"

#include "engine/core/tarnLog.h"
#include "engine/video/d3d/CD3D9Driver.h"
#include "engine/video/d3d/CD3D9ShaderMaterialRenderer.h"
#include "engine/video/d3d/CD3DBuiltInShaderRenderer.h"
#include "engine/video/d3d/d3dMaterialRenderers.h"

namespace tarn {
namespace video {

bool CD3D9MaterialRenderer::setVariable(bool, const c8*, const f32*, int)
{
    logText("Invalid material to set variable in.", LOG_INFORMATION);
    return false;
}

void addD3D9MaterialRenderers(IDirect3DDevice9* device, CD3D9Driver* driver)
{
    d3d::addMaterialRenderers<CD3D9MaterialRenderer, CD3DNormalMapRenderer<SD3D9BuiltInShaders>,
                              CD3DParallaxMapRenderer<SD3D9BuiltInShaders>>(device, driver);
}

} // namespace video
} // namespace tarn
