// The fixed-function renderers: each sets the texture environment and blending of its
// material type and undoes what it set when another type follows.
#include "engine/video/opengl/COpenGLMaterialRenderer.h"

#include "engine/core/tarnMath.h"
#include "engine/video/opengl/COpenGLDriver.h"
#include "engine/video/opengl/COpenGLNormalMapRenderer.h"
#include "engine/video/opengl/COpenGLParallaxMapRenderer.h"

namespace tarn {
namespace video {

void COpenGLMaterialRenderer::OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                                            IMaterialRendererServices* /*services*/)
{
    if (setTexturesAndBasicStates(material, lastMaterial, reset))
        setTypeStates(material);
}

bool COpenGLMaterialRenderer::setTexturesAndBasicStates(const SMaterial& material, const SMaterial& lastMaterial,
                                                        bool reset)
{
    Driver->unbindTexturesFrom(TextureUnits);
    if (TextureUnits == 2)
        Driver->bindTextureUnit(1, material.getTexture(1));
    Driver->bindTextureUnit(0, material.getTexture(0));
    Driver->setBasicRenderStates(material, lastMaterial, reset);
    return reset || material.MaterialType != lastMaterial.MaterialType
           || (ParamMatters && material.MaterialTypeParam != lastMaterial.MaterialTypeParam);
}

bool COpenGLMaterialRenderer::activateSecondUnit()
{
    if (!Driver->queryFeature(EVDF_MULTITEXTURE))
        return false;
    Driver->activateTextureUnit(1);
    return true;
}

void COpenGLMaterialRenderer::activateFirstUnit()
{
    if (Driver->queryFeature(EVDF_MULTITEXTURE))
        Driver->activateTextureUnit(0);
}

namespace {

// ---- texture environment of the active unit -------------------------------------------

void setEnvironmentMode(GLint mode)
{
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
}

void setEnvironment(GLenum name, GLint value)
{
    glTexEnvi(GL_TEXTURE_ENV, name, value);
}

// Combine mode with the RGB part computed by function of two sources.
void combineRGB(GLint function, GLint source0, GLint source1)
{
    setEnvironmentMode(GL_COMBINE_EXT);
    setEnvironment(GL_COMBINE_RGB_EXT, function);
    setEnvironment(GL_SOURCE0_RGB_EXT, source0);
    setEnvironment(GL_SOURCE1_RGB_EXT, source1);
}

void combineAlpha(GLint function, GLint source0, GLint source1)
{
    setEnvironmentMode(GL_COMBINE_EXT);
    setEnvironment(GL_COMBINE_ALPHA_EXT, function);
    setEnvironment(GL_SOURCE0_ALPHA_EXT, source0);
    setEnvironment(GL_SOURCE1_ALPHA_EXT, source1);
}

void replaceAlpha(GLint source)
{
    setEnvironmentMode(GL_COMBINE_EXT);
    setEnvironment(GL_COMBINE_ALPHA_EXT, GL_REPLACE);
    setEnvironment(GL_SOURCE0_ALPHA_EXT, source);
}

void setSphereMapGeneration(bool on)
{
    if (on) {
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    } else {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
}

// Blending of texture alpha over the frame, texels at or below the reference discarded.
void enableAlphaBlending(f32 alphaReference)
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, alphaReference);
}

void disableAlphaBlending()
{
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
}

// ---- the renderers --------------------------------------------------------------------

class COpenGLMaterialRenderer_SOLID : public COpenGLMaterialRenderer
{
public:
    explicit COpenGLMaterialRenderer_SOLID(COpenGLDriver* driver) : COpenGLMaterialRenderer(driver) {}

    void setTypeStates(const SMaterial&) override { setEnvironmentMode(GL_MODULATE); }
};

// Layer 1 is blended over layer 0 by the vertex alpha.
class COpenGLMaterialRenderer_SOLID_2_LAYER : public COpenGLMaterialRenderer
{
public:
    explicit COpenGLMaterialRenderer_SOLID_2_LAYER(COpenGLDriver* driver) : COpenGLMaterialRenderer(driver, 2) {}

    void setTypeStates(const SMaterial&) override
    {
        if (!activateSecondUnit())
            return;
        combineRGB(GL_INTERPOLATE_EXT, GL_PREVIOUS_EXT, GL_TEXTURE);
        setEnvironment(GL_SOURCE2_RGB_EXT, GL_PRIMARY_COLOR_EXT);
        setEnvironment(GL_OPERAND2_RGB_EXT, GL_SRC_ALPHA);
        replaceAlpha(GL_PRIMARY_COLOR_EXT);
    }

    void OnUnsetMaterial() override
    {
        if (!activateSecondUnit())
            return;
        setEnvironmentMode(GL_MODULATE);
        setEnvironment(GL_OPERAND2_RGB_EXT, GL_SRC_COLOR);
        activateFirstUnit();
    }
};

// One object serves the seven lightmap types.
class COpenGLMaterialRenderer_LIGHTMAP : public COpenGLMaterialRenderer
{
public:
    explicit COpenGLMaterialRenderer_LIGHTMAP(COpenGLDriver* driver) : COpenGLMaterialRenderer(driver, 2) {}

    void setTypeStates(const SMaterial& material) override
    {
        const u32 type = material.MaterialType;
        const bool lit = type == EMT_LIGHTMAP_LIGHT || type == EMT_LIGHTMAP_LIGHT_M2 || type == EMT_LIGHTMAP_LIGHT_M4;
        setEnvironmentMode(lit ? GL_MODULATE : GL_REPLACE);
        if (!activateSecondUnit())
            return;
        combineRGB(type == EMT_LIGHTMAP_ADD ? GL_ADD_SIGNED_EXT : GL_MODULATE, GL_PREVIOUS_EXT, GL_TEXTURE);
        combineAlpha(GL_MODULATE, GL_PREVIOUS_EXT, GL_PREVIOUS_EXT);
        setEnvironment(GL_RGB_SCALE_EXT, scaleOf(type));
    }

    void OnUnsetMaterial() override
    {
        if (!activateSecondUnit())
            return;
        setEnvironment(GL_RGB_SCALE_EXT, 1);
        setEnvironmentMode(GL_MODULATE);
        activateFirstUnit();
        setEnvironmentMode(GL_MODULATE);
    }

private:
    static GLint scaleOf(u32 type)
    {
        if (type == EMT_LIGHTMAP_M2 || type == EMT_LIGHTMAP_LIGHT_M2)
            return 2;
        if (type == EMT_LIGHTMAP_M4 || type == EMT_LIGHTMAP_LIGHT_M4)
            return 4;
        return 1;
    }
};

class COpenGLMaterialRenderer_DETAIL_MAP : public COpenGLMaterialRenderer
{
public:
    explicit COpenGLMaterialRenderer_DETAIL_MAP(COpenGLDriver* driver) : COpenGLMaterialRenderer(driver, 2) {}

    void setTypeStates(const SMaterial&) override
    {
        if (!activateSecondUnit())
            return;
        combineRGB(GL_ADD_SIGNED_EXT, GL_PREVIOUS_EXT, GL_TEXTURE);
        activateFirstUnit();
    }
};

class COpenGLMaterialRenderer_SPHERE_MAP : public COpenGLMaterialRenderer
{
public:
    explicit COpenGLMaterialRenderer_SPHERE_MAP(COpenGLDriver* driver) : COpenGLMaterialRenderer(driver) {}

    void setTypeStates(const SMaterial&) override { setSphereMapGeneration(true); }

    void OnUnsetMaterial() override { setSphereMapGeneration(false); }
};

class COpenGLMaterialRenderer_REFLECTION_2_LAYER : public COpenGLMaterialRenderer
{
public:
    explicit COpenGLMaterialRenderer_REFLECTION_2_LAYER(COpenGLDriver* driver, bool paramMatters = false)
        : COpenGLMaterialRenderer(driver, 2, paramMatters)
    {
    }

    void setTypeStates(const SMaterial&) override { setReflectionLayer(); }

    void OnUnsetMaterial() override
    {
        if (activateSecondUnit())
            setEnvironmentMode(GL_MODULATE);
        setSphereMapGeneration(false);
        activateFirstUnit();
    }

protected:
    // Layer 1 (or layer 0 without multitexturing) takes sphere-mapped coordinates.
    void setReflectionLayer()
    {
        if (activateSecondUnit())
            combineRGB(GL_MODULATE, GL_PREVIOUS_EXT, GL_TEXTURE);
        setSphereMapGeneration(true);
    }
};

class COpenGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER : public COpenGLMaterialRenderer_REFLECTION_2_LAYER
{
public:
    // Its alpha reference is MaterialTypeParam.
    explicit COpenGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER(COpenGLDriver* driver)
        : COpenGLMaterialRenderer_REFLECTION_2_LAYER(driver, true)
    {
    }

    void setTypeStates(const SMaterial& material) override
    {
        combineRGB(GL_MODULATE, GL_TEXTURE, GL_PREVIOUS_EXT);
        replaceAlpha(GL_TEXTURE);
        enableAlphaBlending(material.MaterialTypeParam);
        setReflectionLayer();
    }

    void OnUnsetMaterial() override
    {
        COpenGLMaterialRenderer_REFLECTION_2_LAYER::OnUnsetMaterial();
        disableAlphaBlending();
    }

    bool isTransparent() const override { return true; }
};

class COpenGLMaterialRenderer_TRANSPARENT_ADD_COLOR : public COpenGLMaterialRenderer
{
public:
    explicit COpenGLMaterialRenderer_TRANSPARENT_ADD_COLOR(COpenGLDriver* driver) : COpenGLMaterialRenderer(driver) {}

    void setTypeStates(const SMaterial&) override
    {
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
        setEnvironmentMode(GL_MODULATE);
        glEnable(GL_BLEND);
    }

    void OnUnsetMaterial() override { glDisable(GL_BLEND); }

    bool isTransparent() const override { return true; }
};

// Texture alpha blends; with vertexAlpha the vertex alpha scales it.
class COpenGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL : public COpenGLMaterialRenderer
{
public:
    COpenGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL(COpenGLDriver* driver, bool vertexAlpha)
        : COpenGLMaterialRenderer(driver, 1, true), VertexAlpha(vertexAlpha)
    {
    }

    void setTypeStates(const SMaterial& material) override
    {
        combineRGB(GL_MODULATE, GL_TEXTURE, GL_PREVIOUS_EXT);
        if (VertexAlpha)
            combineAlpha(GL_MODULATE, GL_TEXTURE, GL_PREVIOUS_EXT);
        else
            replaceAlpha(GL_TEXTURE);
        enableAlphaBlending(material.MaterialTypeParam);
    }

    void OnUnsetMaterial() override { disableAlphaBlending(); }

    bool isTransparent() const override { return true; }

private:
    bool VertexAlpha;
};

class COpenGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF : public COpenGLMaterialRenderer
{
public:
    explicit COpenGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF(COpenGLDriver* driver)
        : COpenGLMaterialRenderer(driver)
    {
    }

    void setTypeStates(const SMaterial&) override
    {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.5f);
        setEnvironmentMode(GL_REPLACE);
    }

    void OnUnsetMaterial() override { glDisable(GL_ALPHA_TEST); }
};

class COpenGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA : public COpenGLMaterialRenderer
{
public:
    explicit COpenGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA(COpenGLDriver* driver) : COpenGLMaterialRenderer(driver)
    {
    }

    void setTypeStates(const SMaterial&) override
    {
        replaceAlpha(GL_PRIMARY_COLOR_EXT);
        combineRGB(GL_MODULATE, GL_PRIMARY_COLOR_EXT, GL_TEXTURE);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
    }

    void OnUnsetMaterial() override
    {
        combineAlpha(GL_MODULATE, GL_TEXTURE, GL_PREVIOUS_EXT);
        combineRGB(GL_MODULATE, GL_TEXTURE, GL_PREVIOUS_EXT);
        glDisable(GL_BLEND);
    }

    bool isTransparent() const override { return true; }
};

class COpenGLMaterialRenderer_ONETEXTURE_BLEND : public COpenGLMaterialRenderer
{
public:
    explicit COpenGLMaterialRenderer_ONETEXTURE_BLEND(COpenGLDriver* driver) : COpenGLMaterialRenderer(driver) {}

    // Set on every call, not only on a change.
    void OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
                       IMaterialRendererServices*) override
    {
        setTexturesAndBasicStates(material, lastMaterial, reset);
        setTypeStates(material);
    }

    // MaterialTypeParam packs the source factor (bits 8-15), the destination factor
    // (bits 0-7) and a colour multiplier (bits 16-23).
    void setTypeStates(const SMaterial& material) override
    {
        const SOneTextureBlend blend = unpackOneTextureBlend(material.MaterialTypeParam);

        combineRGB(GL_MODULATE, GL_TEXTURE, GL_PREVIOUS_EXT);
        glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_EXT, (f32)blend.Modulation);
        glBlendFunc(blendFactor(blend.Source), blendFactor(blend.Destination));
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
        glEnable(GL_BLEND);
        if (isAlphaFactor(blend.Source) || isAlphaFactor(blend.Destination)) {
            replaceAlpha(GL_TEXTURE);
            setEnvironment(GL_SOURCE1_RGB_EXT, GL_PRIMARY_COLOR_EXT);
        }
    }

    void OnUnsetMaterial() override
    {
        setEnvironmentMode(GL_MODULATE);
        setEnvironment(GL_RGB_SCALE_EXT, 1);
        setEnvironment(GL_SOURCE1_RGB_EXT, GL_PREVIOUS_EXT);
        disableAlphaBlending();
    }

private:
    static GLenum blendFactor(u32 factor)
    {
        static const GLenum factors[] = {GL_ZERO,      GL_ONE,           GL_DST_COLOR,         GL_ONE_MINUS_DST_COLOR,
                                         GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                         GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE};
        return factor < sizeof(factors) / sizeof(factors[0]) ? factors[factor] : GL_ZERO;
    }
};

} // namespace

void addOpenGLMaterialRenderers(COpenGLDriver* driver)
{
    driver->addAndDropMaterialRenderer(new COpenGLMaterialRenderer_SOLID(driver));
    driver->addAndDropMaterialRenderer(new COpenGLMaterialRenderer_SOLID_2_LAYER(driver));

    IMaterialRenderer* lightMap = new COpenGLMaterialRenderer_LIGHTMAP(driver);
    for (u32 type = EMT_LIGHTMAP; type <= EMT_LIGHTMAP_LIGHT_M4; ++type)
        driver->addMaterialRenderer(lightMap);
    lightMap->drop();

    driver->addAndDropMaterialRenderer(new COpenGLMaterialRenderer_DETAIL_MAP(driver));
    driver->addAndDropMaterialRenderer(new COpenGLMaterialRenderer_SPHERE_MAP(driver));
    driver->addAndDropMaterialRenderer(new COpenGLMaterialRenderer_REFLECTION_2_LAYER(driver));
    driver->addAndDropMaterialRenderer(new COpenGLMaterialRenderer_TRANSPARENT_ADD_COLOR(driver));
    driver->addAndDropMaterialRenderer(new COpenGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL(driver, false));
    driver->addAndDropMaterialRenderer(new COpenGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF(driver));
    driver->addAndDropMaterialRenderer(new COpenGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA(driver));
    driver->addAndDropMaterialRenderer(new COpenGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER(driver));

    // Normal-map and parallax types over solid, additive and vertex alpha; they register
    // themselves.
    const E_MATERIAL_TYPE programmableBases[] = {EMT_SOLID, EMT_TRANSPARENT_ADD_COLOR, EMT_TRANSPARENT_VERTEX_ALPHA};
    s32 type = -1;
    for (E_MATERIAL_TYPE base : programmableBases)
        (new COpenGLNormalMapRenderer(driver, type, driver->getMaterialRenderer(base)))->drop();
    for (E_MATERIAL_TYPE base : programmableBases)
        (new COpenGLParallaxMapRenderer(driver, type, driver->getMaterialRenderer(base)))->drop();

    driver->addAndDropMaterialRenderer(new COpenGLMaterialRenderer_ONETEXTURE_BLEND(driver));
    driver->addAndDropMaterialRenderer(new COpenGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL(driver, true));
}

} // namespace video
} // namespace tarn
