// Shader materials on the Direct3D 9 driver: assembly and HLSL programs assembled and
// compiled by the extension library, drawn under wine and read back through GDI.
#include "d3d9ShaderScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace tarn {
namespace {

using test::CColourCallBack;
using test::CD3D9Script;
using test::CD3D9ShaderScene;
using test::unlitMaterial;

const video::SColor ShaderBackground(255, 0, 64, 128);
const video::SColor ShaderVertexColour(255, 200, 100, 60);
// ShaderVertexColour times CColourCallBack's colour.
const video::SColor Modulated(255, 100, 100, 15);

const char* const PassThroughVertexProgram = "vs.1.1\n"
                                             "dcl_position v0\n"
                                             "dcl_color0 v1\n"
                                             "mov oPos, v0\n"
                                             "mov oD0, v1\n";
const char* const ModulatingPixelProgram = "ps.1.1\n"
                                           "mul r0, v0, c0\n";
const char* const ConstantPixelProgram = "ps.1.1\n"
                                         "mov r0, c0\n";

size_t indexOf(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

TEST(D3D9ShaderMaterial, AssemblyProgramsDrawTheirComputedColour)
{
    CD3D9ShaderScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    CColourCallBack callback;
    const u32 renderers = scene.Driver->getMaterialRendererCount();
    const s32 type = scene.Driver->getGPUProgrammingServices()->addShaderMaterial(
        PassThroughVertexProgram, ModulatingPixelProgram, &callback, video::EMT_SOLID, 7);
    ASSERT_EQ(type, static_cast<s32>(renderers));
    EXPECT_EQ(scene.Driver->getMaterialRendererCount(), renderers + 1);

    ASSERT_TRUE(scene.Driver->beginScene(true, true, ShaderBackground));
    scene.drawQuad(unlitMaterial(type), ShaderVertexColour);
    const video::SColor pixel = scene.pixel();
    EXPECT_TRUE(test::closeTo(pixel, Modulated, 3)) << test::describe(pixel);
    EXPECT_EQ(callback.ConstantCalls, 1);
    EXPECT_EQ(callback.UserData, 7);
}

TEST(D3D9ShaderMaterial, ANullVertexProgramCreatesOnlyAPixelShader)
{
    CD3D9Script script;
    CD3D9ShaderScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    CColourCallBack callback;
    script.Recording = true;
    const s32 type = scene.Driver->getGPUProgrammingServices()->addShaderMaterial(nullptr, ConstantPixelProgram,
                                                                                  &callback);
    ASSERT_GE(type, 0);
    EXPECT_EQ(script.count("CreateVertexShader"), 0u);
    EXPECT_EQ(script.count("CreatePixelShader"), 1u);

    // The fixed-function vertex pipeline places the quad; the pixel program colours it.
    ASSERT_TRUE(scene.Driver->beginScene(true, true, ShaderBackground));
    scene.drawQuad(unlitMaterial(type), ShaderVertexColour);
    EXPECT_EQ(script.count("SetVertexShader"), 0u);
    const video::SColor pixel = scene.pixel();
    EXPECT_TRUE(test::closeTo(pixel, video::SColor(255, 128, 255, 64), 3)) << test::describe(pixel);
}

TEST(D3D9ShaderMaterial, ConsecutiveMaterialsOfOneTypeSetNoShaderButCallTheCallBack)
{
    CD3D9Script script;
    CD3D9ShaderScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    CColourCallBack callback;
    const s32 type = scene.Driver->getGPUProgrammingServices()->addShaderMaterial(
        PassThroughVertexProgram, ModulatingPixelProgram, &callback);
    ASSERT_GE(type, 0);
    ASSERT_TRUE(scene.Driver->beginScene(true, true, ShaderBackground));
    video::SMaterial material = unlitMaterial(type);
    scene.drawQuad(material, ShaderVertexColour);
    EXPECT_EQ(callback.MaterialCalls, 1);

    script.Recording = true;
    material.DiffuseColor = video::SColor(255, 1, 2, 3);
    scene.drawQuad(material, ShaderVertexColour);
    EXPECT_EQ(script.count("SetVertexShader"), 0u);
    EXPECT_EQ(script.count("SetPixelShader"), 0u);
    EXPECT_EQ(script.count("SetMaterial"), 1u); // the basic states of the changed material
    EXPECT_EQ(callback.MaterialCalls, 2);
    EXPECT_EQ(callback.ConstantCalls, 2);

    // Another type restores the vertex shader that was set before and clears the pixel shader.
    script.clear();
    scene.drawQuad(unlitMaterial(video::EMT_SOLID), ShaderVertexColour);
    EXPECT_EQ(script.count("SetVertexShader"), 1u);
    EXPECT_EQ(script.count("SetPixelShader"), 1u);
    EXPECT_TRUE(test::closeTo(scene.pixel(), ShaderVertexColour, 3));
}

TEST(D3D9ShaderMaterial, WithoutProgramsTheCallBackSetsNoConstants)
{
    CD3D9ShaderScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    CColourCallBack callback;
    const s32 type = scene.Driver->getGPUProgrammingServices()->addShaderMaterial(nullptr, nullptr, &callback);
    ASSERT_GE(type, 0);
    ASSERT_TRUE(scene.Driver->beginScene(true, true, ShaderBackground));
    scene.drawQuad(unlitMaterial(type), ShaderVertexColour);
    EXPECT_EQ(callback.MaterialCalls, 1);
    EXPECT_EQ(callback.ConstantCalls, 0);
    // The base material draws.
    EXPECT_TRUE(test::closeTo(scene.pixel(), ShaderVertexColour, 3));
}

TEST(D3D9ShaderMaterial, BadAssemblyProgramsAddNothing)
{
    struct SCase
    {
        const char* name;
        const char* vertexProgram;
        const char* pixelProgram;
        std::vector<std::string> lines;
    };
    const SCase cases[] = {
        {"vertex syntax error", "vs.1.1\nmov oPos, nonsense\n", ConstantPixelProgram,
         {"Vertex shader compilation failed:"}},
        {"empty vertex program", "", ConstantPixelProgram, {"Vertex shader compilation failed:"}},
        {"pixel syntax error", PassThroughVertexProgram, "ps.1.1\nfoo r0\n", {"Pixel shader compilation failed:"}},
        {"pixel version unknown", nullptr, "ps.9.9\nmov r0, c0\n", {"Pixel shader compilation failed:"}},
    };
    for (const SCase& c : cases) {
        CD3D9Script script;
        CD3D9ShaderScene scene;
        ASSERT_NE(scene.Driver, nullptr);
        const u32 renderers = scene.Driver->getMaterialRendererCount();
        scene.Log.Lines.clear();
        script.Recording = true;
        EXPECT_EQ(scene.Driver->getGPUProgrammingServices()->addShaderMaterial(c.vertexProgram, c.pixelProgram), -1)
            << c.name;
        EXPECT_EQ(scene.Driver->getMaterialRendererCount(), renderers) << c.name;
        const size_t heading = indexOf(scene.Log.Lines, c.lines[0]);
        ASSERT_LT(heading + 1, scene.Log.Lines.size()) << c.name << ": heading and compiler text";
        EXPECT_FALSE(scene.Log.Lines[heading + 1].empty()) << c.name;
        // A failed vertex program leaves the pixel program untried.
        EXPECT_EQ(script.count("CreatePixelShader"), 0u) << c.name;
    }
}

TEST(D3D9ShaderMaterial, AssemblyMaterialsHaveNoNamedVariables)
{
    CD3D9ShaderScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    CColourCallBack callback;
    callback.Name = "colour";
    const s32 type = scene.Driver->getGPUProgrammingServices()->addShaderMaterial(
        PassThroughVertexProgram, ModulatingPixelProgram, &callback);
    ASSERT_GE(type, 0);
    ASSERT_TRUE(scene.Driver->beginScene(true, true, ShaderBackground));
    scene.drawQuad(unlitMaterial(type), ShaderVertexColour);
    EXPECT_FALSE(callback.NameFound);
    EXPECT_TRUE(scene.Log.has("Invalid material to set variable in."));
    EXPECT_TRUE(scene.Driver->endScene());
}

// ---- HLSL ---------------------------------------------------------------------------------

const char* const ColourVertexProgram = "float4 colour;\n"
                                        "struct VOut { float4 pos : POSITION; float4 col : COLOR0; };\n"
                                        "VOut main(float4 pos : POSITION) {\n"
                                        "  VOut o; o.pos = pos; o.col = colour; return o; }\n";
const char* const PlainVertexProgram = "struct VOut { float4 pos : POSITION; float4 col : COLOR0; };\n"
                                       "VOut main(float4 pos : POSITION, float4 col : COLOR0) {\n"
                                       "  VOut o; o.pos = pos; o.col = col; return o; }\n";
const char* const ColourPixelProgram = "float4 colour;\n"
                                       "float4 main(float4 col : COLOR0) : COLOR { return colour; }\n";
const char* const PlainPixelProgram = "float4 main(float4 col : COLOR0) : COLOR { return col; }\n";

struct SProfileCase
{
    const char* profile;
    bool vertex;
    u32 target;
    // The other program's target: a profile of the same model.
    u32 otherTarget;
};

const SProfileCase ProfileCases[] = {
    {"vs_1_1", true, 0, 4},  {"vs_2_0", true, 1, 4},  {"vs_2_a", true, 2, 5},  {"vs_3_0", true, 3, 7},
    {"ps_1_1", false, 0, 0}, {"ps_1_2", false, 1, 0}, {"ps_1_3", false, 2, 0}, {"ps_1_4", false, 3, 0},
    {"ps_2_0", false, 4, 1}, {"ps_2_a", false, 5, 2}, {"ps_2_b", false, 6, 1}, {"ps_3_0", false, 7, 3},
};

TEST(D3D9HLSLMaterial, EveryProfileCompilesSetsAColourByNameAndDrawsIt)
{
    for (const SProfileCase& c : ProfileCases) {
        CD3D9ShaderScene scene;
        ASSERT_NE(scene.Driver, nullptr);
        CColourCallBack callback;
        callback.Name = "colour";
        callback.VertexVariable = c.vertex;
        const s32 type = scene.Driver->getGPUProgrammingServices()->addHighLevelShaderMaterial(
            c.vertex ? ColourVertexProgram : PlainVertexProgram, "main", c.vertex ? c.target : c.otherTarget,
            c.vertex ? PlainPixelProgram : ColourPixelProgram, "main", c.vertex ? c.otherTarget : c.target,
            &callback);
        ASSERT_GE(type, 0) << c.profile;
        ASSERT_TRUE(scene.Driver->beginScene(true, true, ShaderBackground));
        scene.drawQuad(unlitMaterial(type), ShaderVertexColour);
        EXPECT_TRUE(callback.NameFound) << c.profile;
        const video::SColor pixel = scene.pixel();
        EXPECT_TRUE(test::closeTo(pixel, video::SColor(255, 128, 255, 64), 3))
            << c.profile << ": " << test::describe(pixel);
    }
}

TEST(D3D9HLSLMaterial, TargetsWithoutAProfileAreRefusedBeforeCompiling)
{
    struct SCase
    {
        u32 vertexTarget;
        u32 pixelTarget;
        const char* line;
    };
    const SCase cases[] = {
        {4, 4, "Invalid HLSL vertex shader compilation target"},
        {5, 4, "Invalid HLSL vertex shader compilation target"},
        {1, 8, "Invalid HLSL pixel shader compilation target"},
        {1, 9, "Invalid HLSL pixel shader compilation target"},
    };
    for (const SCase& c : cases) {
        CD3D9ShaderScene scene;
        ASSERT_NE(scene.Driver, nullptr);
        const u32 renderers = scene.Driver->getMaterialRendererCount();
        scene.Log.Lines.clear();
        // A program the compiler would refuse: only the target line shows.
        EXPECT_EQ(scene.Driver->getGPUProgrammingServices()->addHighLevelShaderMaterial(
                      "nonsense", "main", c.vertexTarget, "nonsense", "main", c.pixelTarget),
                  -1);
        EXPECT_EQ(scene.Log.Lines, std::vector<std::string>{c.line}) << c.vertexTarget << " " << c.pixelTarget;
        EXPECT_EQ(scene.Driver->getMaterialRendererCount(), renderers);
    }
}

TEST(D3D9HLSLMaterial, BadProgramsAddNothing)
{
    struct SCase
    {
        const char* name;
        const char* vertexProgram;
        const char* vertexEntry;
        const char* pixelProgram;
        const char* line;
    };
    const SCase cases[] = {
        {"vertex syntax error", "float4 main( : POSITION {", "main", PlainPixelProgram,
         "HLSL vertex shader compilation failed:"},
        {"empty vertex program", "", "main", PlainPixelProgram, "HLSL vertex shader compilation failed:"},
        {"missing entry point", PlainVertexProgram, "start", PlainPixelProgram,
         "HLSL vertex shader compilation failed:"},
        {"pixel syntax error", PlainVertexProgram, "main", "float4 main() : COLOR { return x; }",
         "HLSL pixel shader compilation failed:"},
    };
    for (const SCase& c : cases) {
        CD3D9ShaderScene scene;
        ASSERT_NE(scene.Driver, nullptr);
        const u32 renderers = scene.Driver->getMaterialRendererCount();
        EXPECT_EQ(scene.Driver->getGPUProgrammingServices()->addHighLevelShaderMaterial(
                      c.vertexProgram, c.vertexEntry, 1, c.pixelProgram, "main", 4),
                  -1)
            << c.name;
        EXPECT_TRUE(scene.Log.has(c.line)) << c.name;
        EXPECT_EQ(scene.Driver->getMaterialRendererCount(), renderers) << c.name;
    }
}

TEST(D3D9HLSLMaterial, AnUnknownVariableListsTheTable)
{
    CD3D9ShaderScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    CColourCallBack callback;
    callback.Name = "tint";
    const char* const twoConstants = "float4 colour; float4x4 shift;\n"
                                     "float4 main(float4 col : COLOR0) : COLOR { return mul(colour, shift); }\n";
    const s32 type = scene.Driver->getGPUProgrammingServices()->addHighLevelShaderMaterial(
        PlainVertexProgram, "main", 1, twoConstants, "main", 4, &callback);
    ASSERT_GE(type, 0);
    ASSERT_TRUE(scene.Driver->beginScene(true, true, ShaderBackground));
    scene.drawQuad(unlitMaterial(type), ShaderVertexColour);
    EXPECT_FALSE(callback.NameFound);
    const size_t heading = indexOf(scene.Log.Lines, "HLSL Variable to set not found: 'tint'. Available variables are:");
    ASSERT_LT(heading + 2, scene.Log.Lines.size());
    // The compiler places the constants; the listing names each with its register count.
    std::vector<std::string> listed(scene.Log.Lines.begin() + heading + 1, scene.Log.Lines.begin() + heading + 3);
    std::sort(listed.begin(), listed.end());
    EXPECT_TRUE(std::regex_match(listed[0], std::regex("  'colour' Registers:\\[begin:[0-9]+, count:1\\]")))
        << listed[0];
    EXPECT_TRUE(std::regex_match(listed[1], std::regex("  'shift' Registers:\\[begin:[0-9]+, count:4\\]")))
        << listed[1];
    EXPECT_TRUE(scene.Driver->endScene());
}

} // namespace
} // namespace tarn
