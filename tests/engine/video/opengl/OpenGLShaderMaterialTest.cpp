// Shader materials of the OpenGL driver: GLSL programs with their uniforms and ARB assembly
// programs with their registers, their error reports, and the built-in normal-map and
// parallax materials, checked by reading the frames back.
#include "tests/engine/video/opengl/openGLTestSupport.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/IMeshManipulator.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/video/opengl/shaderMessages.h"
#include "tests/engine/video/logRecorder.h"
#include "tests/support/allocationCounting.h"

namespace tarn {
namespace video {
namespace test {
namespace {

const c8* const FixedVertexShader = "void main() { gl_Position = ftransform(); gl_TexCoord[0] = gl_MultiTexCoord0; }";

// Sets the constants with whatever function the test gives it.
class CConstantSetter : public IShaderConstantSetCallBack
{
public:
    explicit CConstantSetter(std::function<void(IMaterialRendererServices*)> set) : Set(std::move(set)) {}

    void OnSetConstants(IMaterialRendererServices* services, s32 userData) override
    {
        LastUserData = userData;
        Set(services);
    }

    std::function<void(IMaterialRendererServices*)> Set;
    s32 LastUserData = -1;
};

class ShaderMaterialTest : public OpenGLDriverTest
{
protected:
    IGPUProgrammingServices* gpu() { return Driver->getGPUProgrammingServices(); }

    s32 addGLSL(const c8* vertex, const c8* pixel, IShaderConstantSetCallBack* callback = nullptr,
                E_MATERIAL_TYPE base = EMT_SOLID, s32 userData = 0)
    {
        return gpu()->addHighLevelShaderMaterial(vertex, "main", 0, pixel, "main", 0, callback, base, userData);
    }

    // Draws a screen-filling quad with the material type and returns the centre pixel.
    SColor drawWith(s32 materialType, ITexture* layer0 = nullptr, ITexture* layer1 = nullptr)
    {
        Driver->beginScene(true, true, ClearBlue);
        set3DView();
        SMaterial material;
        material.MaterialType = (u32)materialType;
        material.Lighting = false;
        material.BackfaceCulling = false;
        material.setTexture(0, layer0);
        material.setTexture(1, layer1);
        Driver->setMaterial(material);
        drawQuad(20.0f, 10.0f);
        return finishFrameAtCentre();
    }

    // Ends the frame and returns its centre pixel.
    SColor finishFrameAtCentre()
    {
        IImage* shot = finishFrame();
        if (!shot)
            return SColor(0);
        const SColor pixel = framePixel(shot, ScreenSide / 2, ScreenSide / 2);
        shot->drop();
        return pixel;
    }
};

TEST_F(ShaderMaterialTest, GLSLMaterialTakesItsColourFromTheCallback)
{
    ASSERT_TRUE(Driver->queryFeature(EVDF_ARB_GLSL));
    f32 tint[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    bool accepted = false;
    CConstantSetter* setter = new CConstantSetter(
        [&](IMaterialRendererServices* services) { accepted = services->setPixelShaderConstant("tint", tint, 4); });
    const s32 type = addGLSL(FixedVertexShader, "uniform vec4 tint; void main() { gl_FragColor = tint; }", setter,
                             EMT_SOLID, 77);
    setter->drop();
    ASSERT_EQ((s32)Driver->getMaterialRendererCount() - 1, type);

    EXPECT_TRUE(colorNear(SColor(255, 255, 128, 0), drawWith(type)));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(77, setter->LastUserData);

    tint[0] = 0.0f;
    tint[2] = 1.0f;
    EXPECT_TRUE(colorNear(SColor(255, 0, 128, 255), drawWith(type)));
}

// Each case sets its uniforms by name; the centre pixel shows what the program received.
TEST_F(ShaderMaterialTest, UniformsAreSetByNameAndType)
{
    const struct
    {
        const c8* label;
        const c8* fragment;
        std::function<bool(IMaterialRendererServices*)> set;
        SColor expected;
    } cases[] = {
        {"vec3 array: count 7 sends two vectors",
         "uniform vec3 colors[2]; void main() { gl_FragColor = vec4(colors[0] + colors[1], 1.0); }",
         [](IMaterialRendererServices* s) {
             const f32 floats[7] = {1, 0, 0, 0, 0, 1, 1};
             return s->setPixelShaderConstant("colors[0]", floats, 7);
         },
         SColor(255, 255, 0, 255)},
        {"mat4 is not transposed",
         "uniform mat4 m; void main() { gl_FragColor = m[1]; }",
         [](IMaterialRendererServices* s) {
             f32 floats[16] = {};
             floats[4] = 0.0f;
             floats[5] = 1.0f;
             floats[6] = 1.0f;
             floats[7] = 1.0f;
             return s->setPixelShaderConstant("m", floats, 16);
         },
         SColor(255, 0, 255, 255)},
        {"sampler takes the unit as an integer",
         "uniform sampler2D map; void main() { gl_FragColor = texture2D(map, gl_TexCoord[0].xy); }",
         [](IMaterialRendererServices* s) {
             const s32 unit = 1;
             f32 memory;
             std::memcpy(&memory, &unit, sizeof(memory));
             return s->setPixelShaderConstant("map", &memory, 1);
         },
         SColor(255, 0, 255, 0)},
        {"vertex and pixel names share one set of uniforms",
         "uniform float red; uniform vec2 greenBlue; void main() { gl_FragColor = vec4(red, greenBlue, 1.0); }",
         [](IMaterialRendererServices* s) {
             const f32 red = 1.0f;
             const f32 greenBlue[2] = {1.0f, 0.0f};
             return s->setVertexShaderConstant("red", &red, 1) && s->setPixelShaderConstant("greenBlue", greenBlue, 2);
         },
         SColor(255, 255, 255, 0)},
    };
    ITexture* red = solidTexture("red", SColor(255, 255, 0, 0));
    ITexture* green = solidTexture("green", SColor(255, 0, 255, 0));
    for (const auto& c : cases) {
        bool accepted = false;
        CConstantSetter* setter =
            new CConstantSetter([&](IMaterialRendererServices* services) { accepted = c.set(services); });
        const s32 type = addGLSL(FixedVertexShader, c.fragment, setter);
        setter->drop();
        ASSERT_GE(type, 0) << c.label;
        EXPECT_TRUE(colorNear(c.expected, drawWith(type, red, green))) << c.label;
        EXPECT_TRUE(accepted) << c.label;
    }
}

TEST_F(ShaderMaterialTest, UnknownUniformsAndRegistersAreRefused)
{
    bool unusedSet = true;
    bool unknownSet = true;
    bool nullSet = true;
    CConstantSetter* setter = new CConstantSetter([&](IMaterialRendererServices* services) {
        const f32 values[4] = {1, 1, 1, 1};
        unusedSet = services->setPixelShaderConstant("unused", values, 4);
        unknownSet = services->setVertexShaderConstant("nothing", values, 4);
        nullSet = services->setPixelShaderConstant(nullptr, values, 4);
        services->setVertexShaderConstant(values, 0, 1);
        services->setPixelShaderConstant(values, 0, 1);
    });
    // GL drops the unused uniform from the program.
    const s32 type = addGLSL(FixedVertexShader,
                             "uniform vec4 unused; uniform vec4 used; void main() { gl_FragColor = used; }", setter);
    setter->drop();
    ASSERT_GE(type, 0);
    testing::CLogRecorder log;
    drawWith(type);
    EXPECT_FALSE(unusedSet);
    EXPECT_FALSE(unknownSet);
    EXPECT_FALSE(nullSet);
    EXPECT_TRUE(log.has("Cannot set constant, please use high level shader call instead."));
    EXPECT_TRUE(log.has("Cannot set constant, use high level shader call."));
}

// Switching between shader materials and setting their constants for every draw, once
// the frame is warm.
TEST_F(ShaderMaterialTest, SettingMaterialsAndTheirConstantsAllocatesNothing)
{
    const f32 tint[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const f32 matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    CConstantSetter* uniforms = new CConstantSetter([&](IMaterialRendererServices* services) {
        services->setPixelShaderConstant("tint", tint, 4);
        services->setVertexShaderConstant("transform", matrix, 16);
    });
    CConstantSetter* registers =
        new CConstantSetter([&](IMaterialRendererServices* services) { services->setPixelShaderConstant(tint, 0); });
    const s32 glsl = addGLSL("uniform mat4 transform; void main() { gl_Position = transform * ftransform(); }",
                             "uniform vec4 tint; void main() { gl_FragColor = tint; }", uniforms);
    const s32 arb = gpu()->addShaderMaterial(nullptr, "!!ARBfp1.0\nMOV result.color, program.local[0];\nEND\n",
                                             registers);
    uniforms->drop();
    registers->drop();
    ASSERT_TRUE(glsl >= 0 && arb >= 0);

    SMaterial material;
    material.Lighting = false;
    for (s32 frame = 0; frame < 2; ++frame) {
        Driver->beginScene(true, true, ClearBlue);
        set3DView();
        tarn::test::Allocations = 0;
        tarn::test::CountAllocations = frame == 1;
        for (s32 type : {glsl, arb, (s32)EMT_NORMALMAP_SOLID, (s32)EMT_PARALLAX_MAP_SOLID, glsl}) {
            material.MaterialType = (u32)type;
            Driver->setMaterial(material);
            drawQuad(5.0f, 10.0f);
            drawQuad(4.0f, 10.0f);
        }
        tarn::test::CountAllocations = false;
        Driver->endScene();
    }
    EXPECT_EQ(0, tarn::test::Allocations.load());
}

TEST_F(ShaderMaterialTest, VertexOnlyGLSLMaterialUsesTheFixedFragmentStage)
{
    const s32 type = addGLSL("void main() { gl_Position = ftransform(); gl_FrontColor = vec4(0.0, 1.0, 0.0, 1.0); }",
                             nullptr);
    ASSERT_GE(type, 0);
    EXPECT_TRUE(colorNear(SColor(255, 0, 255, 0), drawWith(type)));
}

TEST_F(ShaderMaterialTest, GLSLMaterialsTakeTransparencyFromTheirBase)
{
    const s32 solid = addGLSL(FixedVertexShader, nullptr);
    const s32 additive = addGLSL(FixedVertexShader, nullptr, nullptr, EMT_TRANSPARENT_ADD_COLOR);
    ASSERT_TRUE(solid >= 0 && additive >= 0);
    EXPECT_FALSE(Driver->getMaterialRenderer((u32)solid)->isTransparent());
    EXPECT_TRUE(Driver->getMaterialRenderer((u32)additive)->isTransparent());
}

TEST_F(ShaderMaterialTest, GLSLErrorsAreLoggedWithTheInfoLog)
{
    const u32 renderers = Driver->getMaterialRendererCount();
    {
        // The vertex error stops before the broken fragment text is compiled.
        testing::CLogRecorder log;
        EXPECT_EQ(-1, addGLSL("void main() { undeclared = 1; }", "void main() { also broken }"));
        ASSERT_EQ(2u, log.Lines.size());
        EXPECT_EQ("GLSL shader failed to compile", log.Lines[0]);
        EXPECT_FALSE(log.Lines[1].empty());
        EXPECT_EQ(LOG_INFORMATION, log.Levels[1]);
    }
    {
        testing::CLogRecorder log;
        EXPECT_EQ(-1, addGLSL(FixedVertexShader, "void helper(); void main() { helper(); }"));
        ASSERT_EQ(2u, log.Lines.size());
        EXPECT_EQ("GLSL shader program failed to link", log.Lines[0]);
        EXPECT_FALSE(log.Lines[1].empty());
    }
    EXPECT_EQ(renderers, Driver->getMaterialRendererCount());
}

TEST_F(ShaderMaterialTest, WithoutGLSLNoMaterialIsBuiltAndNothingIsLogged)
{
    Driver->disableFeature(EVDF_ARB_GLSL);
    testing::CLogRecorder log;
    EXPECT_EQ(-1, addGLSL(FixedVertexShader, "void main() { gl_FragColor = vec4(1.0); }"));
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(ShaderMaterialTest, FragmentProgramTakesItsColourFromARegister)
{
    f32 color[4] = {0.0f, 1.0f, 1.0f, 1.0f};
    CConstantSetter* setter =
        new CConstantSetter([&](IMaterialRendererServices* services) { services->setPixelShaderConstant(color, 0); });
    const s32 type =
        gpu()->addShaderMaterial(nullptr, "!!ARBfp1.0\nMOV result.color, program.local[0];\nEND\n", setter);
    setter->drop();
    ASSERT_GE(type, 0);
    EXPECT_TRUE(colorNear(SColor(255, 0, 255, 255), drawWith(type)));
    color[1] = 0.0f;
    EXPECT_TRUE(colorNear(SColor(255, 0, 0, 255), drawWith(type)));
}

TEST_F(ShaderMaterialTest, ProgramErrorsNameTheStageAndPosition)
{
    const c8* const validVertex = "!!ARBvp1.0\nMOV result.position, vertex.position;\nEND\n";
    const c8* const validFragment = "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n";
    const c8* const broken = "!!ARBvp1.0\nBOGUS result.position;\nEND\n";
    const struct
    {
        const c8* vertex;
        const c8* fragment;
        const c8* expectedStart;
    } cases[] = {
        {broken, validFragment, "Vertex shader compilation failed at position "},
        {validVertex, "!!ARBfp1.0\nBOGUS result.color;\nEND\n", "Pixel shader compilation failed at position "},
    };
    const u32 renderers = Driver->getMaterialRendererCount();
    for (const auto& c : cases) {
        testing::CLogRecorder log;
        EXPECT_EQ(-1, gpu()->addShaderMaterial(c.vertex, c.fragment));
        ASSERT_EQ(1u, log.Lines.size());
        EXPECT_EQ(0u, log.Lines[0].find(c.expectedStart)) << log.Lines[0];
        EXPECT_NE(std::string::npos, log.Lines[0].find(":\n")) << log.Lines[0];
        EXPECT_EQ(LOG_INFORMATION, log.Levels[0]);
    }
    EXPECT_EQ(renderers, Driver->getMaterialRendererCount());
}

// A camera-facing quad with tangents, textured with a colour map and a normal map made from
// a height map that rises from left to right.
class NormalMapTest : public ShaderMaterialTest
{
protected:
    void SetUp() override
    {
        ShaderMaterialTest::SetUp();
        scene::CMeshBuffer<S3DVertex>* buffer = new scene::CMeshBuffer<S3DVertex>();
        const f32 half = 20.0f;
        const f32 z = 10.0f;
        const SColor white(255, 255, 255, 255);
        buffer->Vertices.push_back(S3DVertex(-half, -half, z, 0, 0, -1, white, 0, 1));
        buffer->Vertices.push_back(S3DVertex(half, -half, z, 0, 0, -1, white, 1, 1));
        buffer->Vertices.push_back(S3DVertex(half, half, z, 0, 0, -1, white, 1, 0));
        buffer->Vertices.push_back(S3DVertex(-half, half, z, 0, 0, -1, white, 0, 0));
        for (u16 index : {0, 1, 2, 0, 2, 3})
            buffer->Indices.push_back(index);
        buffer->recalculateBoundingBox();
        scene::SMesh* plain = new scene::SMesh();
        plain->addMeshBuffer(buffer);
        buffer->drop();
        Quad = Driver->getMeshManipulator()->copyMeshWithTangents(plain, false, false, false);
        plain->drop();
        ASSERT_NE(nullptr, Quad);

        ColorMap = solidTexture("white", SColor(255, 255, 255, 255));
        NormalMap = slopedNormalMap();
    }

    void TearDown() override
    {
        if (Quad)
            Quad->drop();
        ShaderMaterialTest::TearDown();
    }

    ITexture* slopedNormalMap()
    {
        CImage* heights = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(16, 16));
        for (u32 y = 0; y < 16; ++y)
            for (u32 x = 0; x < 16; ++x)
                heights->setPixel(x, y, SColor(255, x * 16, x * 16, x * 16));
        ITexture* texture = Driver->addTexture("slope", heights);
        heights->drop();
        Driver->makeNormalMapTexture(texture, 9.0f);
        return texture;
    }

    void addLight(f32 x)
    {
        SLight light;
        light.Position = core::vector3df(x, 0.0f, 0.0f);
        light.DiffuseColor = SColorf(1.0f, 1.0f, 1.0f);
        light.Radius = 30.0f;
        Driver->addDynamicLight(light);
    }

    // Starts a frame and draws the quad with type over a blue background.
    void drawQuadFrame(u32 type, f32 typeParam = 0.0f)
    {
        Driver->beginScene(true, true, ClearBlue);
        set3DView();
        SMaterial material;
        material.MaterialType = type;
        material.MaterialTypeParam = typeParam;
        material.BackfaceCulling = false;
        material.setTexture(0, ColorMap);
        material.setTexture(1, NormalMap);
        Driver->setMaterial(material);
        Driver->drawMeshBuffer(Quad->getMeshBuffer(0));
    }

    // The centre pixel of the quad drawn with type.
    SColor drawQuadWith(u32 type)
    {
        drawQuadFrame(type);
        return finishFrameAtCentre();
    }

    // The pixels of the frame's middle row with the quad drawn as a parallax map.
    std::vector<u32> parallaxRow(f32 heightScale)
    {
        drawQuadFrame(EMT_PARALLAX_MAP_SOLID, heightScale);
        std::vector<u32> row;
        IImage* shot = finishFrame();
        if (!shot)
            return row;
        for (s32 x = 0; x < ScreenSide; ++x)
            row.push_back(framePixel(shot, x, ScreenSide / 2).color);
        shot->drop();
        return row;
    }

    static s32 brightness(SColor color) { return (s32)color.getRed() + (s32)color.getGreen() + (s32)color.getBlue(); }

    scene::SMesh* Quad = nullptr;
    ITexture* ColorMap = nullptr;
    ITexture* NormalMap = nullptr;
};

TEST_F(NormalMapTest, LightFromEitherSideShadesTheSlopeDifferently)
{
    for (u32 type : {(u32)EMT_NORMALMAP_SOLID, (u32)EMT_PARALLAX_MAP_SOLID}) {
        Driver->deleteAllDynamicLights();
        addLight(-15.0f);
        const SColor fromLeft = drawQuadWith(type);
        Driver->deleteAllDynamicLights();
        addLight(15.0f);
        const SColor fromRight = drawQuadWith(type);
        EXPECT_GT(brightness(fromLeft), 60) << "type " << type;
        EXPECT_GT(brightness(fromRight), 60) << "type " << type;
        EXPECT_GT(std::abs(brightness(fromLeft) - brightness(fromRight)), 60) << "type " << type;
    }
}

// Two black lights stand in for missing ones; the vertex alpha still blends type 19.
TEST_F(NormalMapTest, WithoutLightsTheSurfaceIsBlackAndKeepsTheVertexAlpha)
{
    EXPECT_TRUE(colorNear(SColor(255, 0, 0, 0), drawQuadWith(EMT_NORMALMAP_SOLID)));
    EXPECT_TRUE(colorNear(SColor(255, 0, 0, 0), drawQuadWith(EMT_NORMALMAP_TRANSPARENT_VERTEX_ALPHA)));
    Driver->getMeshManipulator()->setVertexColors(Quad, SColor(0, 255, 255, 255));
    EXPECT_TRUE(colorNear(ClearBlue, drawQuadWith(EMT_NORMALMAP_TRANSPARENT_VERTEX_ALPHA)));
}

// The height moves the colour map's coordinates along the eye vector: a material without a
// scale takes 0.02, and a large scale shifts the stripes.
TEST_F(NormalMapTest, ParallaxWithoutAScaleTakesTheDefault)
{
    CImage* stripes = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(16, 16));
    for (u32 y = 0; y < 16; ++y)
        for (u32 x = 0; x < 16; ++x)
            stripes->setPixel(x, y, x % 2 ? SColor(255, 255, 255, 255) : SColor(255, 255, 0, 0));
    ColorMap = Driver->addTexture("stripes", stripes);
    stripes->drop();
    addLight(0.0f);

    const std::vector<u32> unscaled = parallaxRow(0.0f);
    ASSERT_EQ((size_t)ScreenSide, unscaled.size());
    EXPECT_EQ(unscaled, parallaxRow(0.02f));
    EXPECT_NE(unscaled, parallaxRow(0.5f));
}

TEST_F(NormalMapTest, BuiltInTypesAnswerWhetherTheyCanRunTheirPrograms)
{
    for (u32 type = EMT_NORMALMAP_SOLID; type <= EMT_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA; ++type)
        EXPECT_EQ(0, Driver->getMaterialRenderer(type)->getRenderCapability()) << "type " << type;
    Driver->disableFeature(EVDF_ARB_FRAGMENT_PROGRAM_1);
    for (u32 type = EMT_NORMALMAP_SOLID; type <= EMT_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA; ++type)
        EXPECT_EQ(1, Driver->getMaterialRenderer(type)->getRenderCapability()) << "type " << type;
    EXPECT_FALSE(Driver->getMaterialRenderer(EMT_NORMALMAP_SOLID)->isTransparent());
    EXPECT_TRUE(Driver->getMaterialRenderer(EMT_NORMALMAP_TRANSPARENT_ADD_COLOR)->isTransparent());
    EXPECT_TRUE(Driver->getMaterialRenderer(EMT_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA)->isTransparent());
}

TEST(ShaderMessageTest, LongDriverTextsAreCutToTheBuffer)
{
    const std::string driverText(5000, 'x');
    ShaderMessageBuffer message;
    formatShaderMessage(message, "Pixel shader compilation failed at position %d:\n%s", 12, driverText.c_str());
    const std::string text(message);
    EXPECT_EQ(ShaderMessageLength - 1, text.size());
    EXPECT_EQ(0u, text.find("Pixel shader compilation failed at position 12:\nxxx"));
}

} // namespace
} // namespace test
} // namespace video
} // namespace tarn
