// The Direct3D 9 driver without the shader extension library (wine's copy switched off for
// this program): each entry point fails once, shader materials are refused and the built-in
// normal-map and parallax types draw as their base types.
#include "d3d9ShaderScene.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarn {
namespace {

using test::CD3D9ShaderScene;
using test::unlitMaterial;

const char* const AssemblyFailure =
    "Could not load shader function D3DXAssembleShader from dll, shaders disabled: d3dx9_30.dll";
const char* const CompileFailure =
    "Could not load shader function D3DXCompileShader from dll, shaders disabled: d3dx9_30.dll";

size_t countOf(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

video::SColor drawn(CD3D9ShaderScene& scene, u32 type)
{
    video::SMaterial material = unlitMaterial(type);
    material.setTexture(0, scene.texture("colour map", video::SColor(255, 200, 100, 60)));
    material.setTexture(1, scene.texture("normal map", video::SColor(128, 128, 128, 255)));
    EXPECT_TRUE(scene.Driver->beginScene(true, true, video::SColor(255, 0, 64, 128)));
    scene.drawQuad(material, video::SColor(128, 255, 255, 255), video::EVT_TANGENTS);
    return scene.pixel();
}

TEST(D3D9MissingShaderLibrary, ShaderMaterialsFailAndBuiltInTypesDrawAsTheirBases)
{
    ASSERT_EQ(LoadLibraryA("d3dx9_30.dll"), nullptr) << "run with TARN_WINE_DISABLED_DLLS=d3dx9_30";
    CD3D9ShaderScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    video::IGPUProgrammingServices* services = scene.Driver->getGPUProgrammingServices();

    // The built-in types tried to assemble while the driver started.
    EXPECT_EQ(countOf(scene.Log.Lines, AssemblyFailure), 1u);
    EXPECT_EQ(scene.Driver->getMaterialRendererCount(), 25u);

    scene.Log.Lines.clear();
    EXPECT_EQ(services->addShaderMaterial("vs.1.1\nmov oPos, v0\n", "ps.1.1\nmov r0, c0\n"), -1);
    EXPECT_EQ(scene.Log.Lines, std::vector<std::string>{"Could not create vertex shader."});

    scene.Log.Lines.clear();
    const char* const pixelProgram = "float4 main() : COLOR { return 1; }";
    EXPECT_EQ(services->addHighLevelShaderMaterial(nullptr, "main", 0, pixelProgram, "main", 4), -1);
    EXPECT_EQ(scene.Log.Lines, std::vector<std::string>{CompileFailure});
    scene.Log.Lines.clear();
    EXPECT_EQ(services->addHighLevelShaderMaterial(nullptr, "main", 0, pixelProgram, "main", 4), -1);
    EXPECT_EQ(scene.Log.Lines, std::vector<std::string>());
    EXPECT_EQ(scene.Driver->getMaterialRendererCount(), 25u);

    const u32 bases[] = {video::EMT_SOLID, video::EMT_TRANSPARENT_ADD_COLOR, video::EMT_TRANSPARENT_VERTEX_ALPHA};
    for (u32 type = video::EMT_NORMALMAP_SOLID; type <= video::EMT_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA; ++type) {
        const u32 base = bases[(type - video::EMT_NORMALMAP_SOLID) % 3];
        EXPECT_EQ(drawn(scene, type).color, drawn(scene, base).color) << type;
    }
}

} // namespace
} // namespace tarn
