// 2D drawing in pixels of the current render target, stencil shadows, dynamic lights,
// clip planes, fog, the viewport and the depth clear.
#include <algorithm>
#include <utility>

#include "engine/core/tarnMath.h"
#include "engine/video/opengl/COpenGLDriver.h"
#include "engine/video/opengl/COpenGLTexture.h"

namespace tarn {
namespace video {

namespace {

void setColor(SColor color)
{
    glColor4ub((GLubyte)color.getRed(), (GLubyte)color.getGreen(), (GLubyte)color.getBlue(),
               (GLubyte)color.getAlpha());
}

void putColor(SColor color, GLubyte* rgba)
{
    rgba[0] = (GLubyte)color.getRed();
    rgba[1] = (GLubyte)color.getGreen();
    rgba[2] = (GLubyte)color.getBlue();
    rgba[3] = (GLubyte)color.getAlpha();
}

// The corners of a 2D quad's two triangles, split along its diagonal from the upper-left to the
// lower-right corner as GL splits a quad drawn alone (corners clockwise from the upper left).
// GL_QUADS leaves the split to the library, which may take the other diagonal for every quad
// of a draw that reaches outside the target, and so shade a quad of four colours by its
// neighbours.
const u32 CornerOfTriangles[6] = {0, 1, 2, 0, 2, 3};

// The rectangle's corners clockwise from the upper left, x and y of each.
void putCorners(const core::rect<s32>& r, GLfloat* xy)
{
    const core::position2d<s32>& ul = r.UpperLeftCorner;
    const core::position2d<s32>& lr = r.LowerRightCorner;
    const GLfloat corners[8] = {(GLfloat)ul.X, (GLfloat)ul.Y, (GLfloat)lr.X, (GLfloat)ul.Y,
                                (GLfloat)lr.X, (GLfloat)lr.Y, (GLfloat)ul.X, (GLfloat)lr.Y};
    std::copy(corners, corners + 8, xy);
}

bool isInverted(const core::rect<s32>& r)
{
    return r.getWidth() < 0 || r.getHeight() < 0;
}

// Moves an image's destination inside area along one axis: a start before the area
// shortens the length and moves the source start by as much; an end past it shortens it.
void clipSpan(s32& target, s32& source, s32& length, s32 areaStart, s32 areaEnd)
{
    if (target < areaStart) {
        const s32 cut = areaStart - target;
        length -= cut;
        source += cut;
        target = areaStart;
    }
    if (target + length > areaEnd)
        length = areaEnd - target;
}

// Clips an image's destination and source to area; false when nothing remains.
bool clipImage(core::position2d<s32>& target, core::rect<s32>& source, const core::rect<s32>& area)
{
    s32 width = source.getWidth();
    s32 height = source.getHeight();
    clipSpan(target.X, source.UpperLeftCorner.X, width, area.UpperLeftCorner.X, area.LowerRightCorner.X);
    clipSpan(target.Y, source.UpperLeftCorner.Y, height, area.UpperLeftCorner.Y, area.LowerRightCorner.Y);
    source.LowerRightCorner = source.UpperLeftCorner + core::position2d<s32>(width, height);
    return width > 0 && height > 0;
}

void setLightVector(GLenum light, GLenum name, const core::vector3df& v, f32 w)
{
    const GLfloat data[4] = {v.X, v.Y, v.Z, w};
    glLightfv(light, name, data);
}

void setLightColor(GLenum light, GLenum name, const SColorf& color)
{
    const GLfloat data[4] = {color.r, color.g, color.b, color.a};
    glLightfv(light, name, data);
}

const GLbitfield ShadowAttributes =
    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT | GL_STENCIL_BUFFER_BIT;

} // namespace

// ---- 2D states ------------------------------------------------------------------------

void COpenGLDriver::enter2DMode(bool alpha, bool texture, bool alphaChannel)
{
    setClientArrays(0);
    if (ActiveRenderMode != ERM_2D || TransformChangedSince2D) {
        if (ActiveRenderMode == ERM_3D) {
            if (IMaterialRenderer* renderer = getMaterialRenderer(AppliedMaterial.MaterialType))
                renderer->OnUnsetMaterial();
            SMaterial plain;
            plain.ZBuffer = 0;
            plain.Lighting = false;
            plain.TextureLayer[0].BilinearFilter = false;
            setBasicRenderStates(plain, plain, true);
            AppliedMaterial = plain;
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        load2DProjection();
        Applied2DTextureEnvironment = {};
    }

    if (alphaChannel || alpha) {
        glEnable(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
    } else {
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
    }
    if (texture)
        set2DTextureEnvironment(alpha, alphaChannel);
    ActiveRenderMode = ERM_2D;
}

void COpenGLDriver::load2DProjection()
{
    // Pixel (0, 0) is the upper-left corner; y grows downwards.
    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    core::matrix4 projection;
    for (u32 i = 0; i < 16; ++i)
        projection[i] = 0.0f;
    projection[0] = 2.0f / size.Width;
    projection[5] = -2.0f / size.Height;
    projection[10] = 0.5f;
    projection[12] = -1.0f;
    projection[13] = 1.0f;
    projection[15] = 1.0f;
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection.pointer());

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.375f, 0.375f, 0.0f);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    forgetLoadedTextureMatrices();
    TransformChangedSince2D = false;
}

void COpenGLDriver::set2DTextureEnvironment(bool alpha, bool alphaChannel)
{
    const S2DTextureEnvironment wanted{BoundTextures[0], alpha, alphaChannel};
    if (wanted == Applied2DTextureEnvironment)
        return;
    Applied2DTextureEnvironment = wanted;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (alpha == alphaChannel) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        return;
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_EXT);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_EXT, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_EXT, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_EXT, GL_PRIMARY_COLOR_EXT);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_EXT, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_EXT, alphaChannel ? GL_TEXTURE : GL_PRIMARY_COLOR_EXT);
}

// ---- 2D drawing -----------------------------------------------------------------------

bool COpenGLDriver::bind2DTexture(const ITexture* texture)
{
    unbindTexturesFrom(1);
    return bindTextureUnit(0, texture);
}

core::rect<f32> COpenGLDriver::textureCoordinates(const ITexture* texture, const core::rect<s32>& sourceRect) const
{
    const core::dimension2d<s32>& size = texture->getOriginalSize();
    const f32 invWidth = 1.0f / size.Width;
    const f32 invHeight = 1.0f / size.Height;
    core::rect<f32> coordinates(sourceRect.UpperLeftCorner.X * invWidth, sourceRect.UpperLeftCorner.Y * invHeight,
                                sourceRect.LowerRightCorner.X * invWidth, sourceRect.LowerRightCorner.Y * invHeight);
    // Render targets are stored bottom-up.
    if (texture->isRenderTarget())
        std::swap(coordinates.UpperLeftCorner.Y, coordinates.LowerRightCorner.Y);
    return coordinates;
}

void COpenGLDriver::enableScissor(const core::rect<s32>& clip)
{
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip.UpperLeftCorner.X, getCurrentRenderTargetSize().Height - clip.LowerRightCorner.Y, clip.getWidth(),
              clip.getHeight());
}

bool COpenGLDriver::begin2DQuads(const ITexture* texture, bool alpha, bool alphaChannel, const core::rect<s32>* clip)
{
    const S2DRun run{texture, alpha, alphaChannel, clip != nullptr, clip ? *clip : core::rect<s32>()};
    if (Waiting2DQuads > 0 && Waiting2DQuads < MOST_WAITING_2D_QUADS && run == Waiting2DRun)
        return true;
    flush2DQuads();
    if (texture ? !bind2DTexture(texture) : !unbindTexturesFrom(0))
        return false;
    enter2DMode(alpha, texture != nullptr, alphaChannel);
    if (clip)
        enableScissor(*clip);
    Waiting2DRun = run;
    return true;
}

void COpenGLDriver::add2DQuad(const core::rect<s32>& destination, const core::rect<f32>& coordinates,
                              const SColor* cornerColors)
{
    if (Waiting2DQuads == 0 && Waiting2DRun.Texture)
        Waiting2DRun.Texture->grab();
    // Corners clockwise from the upper left.
    GLfloat positions[8];
    putCorners(destination, positions);
    const core::position2d<f32>& tul = coordinates.UpperLeftCorner;
    const core::position2d<f32>& tlr = coordinates.LowerRightCorner;
    const GLfloat texCoords[8] = {tul.X, tul.Y, tlr.X, tul.Y, tlr.X, tlr.Y, tul.X, tlr.Y};
    const u32 colorOfCorner[4] = {0, 3, 2, 1};
    const u32 first = Waiting2DQuads * 6;
    for (u32 vertex = 0; vertex < 6; ++vertex) {
        const u32 corner = CornerOfTriangles[vertex];
        std::copy(positions + corner * 2, positions + corner * 2 + 2, Waiting2DPositions + (first + vertex) * 2);
        std::copy(texCoords + corner * 2, texCoords + corner * 2 + 2, Waiting2DTexCoords + (first + vertex) * 2);
        putColor(cornerColors[colorOfCorner[corner]], Waiting2DColors + (first + vertex) * 4);
    }
    ++Waiting2DQuads;
}

void COpenGLDriver::add2DQuad(const core::rect<s32>& destination, const core::rect<f32>& coordinates, SColor color)
{
    const SColor corners[4] = {color, color, color, color};
    add2DQuad(destination, coordinates, corners);
}

void COpenGLDriver::flush2DQuads()
{
    if (Waiting2DQuads == 0)
        return;
    const GLsizei vertices = static_cast<GLsizei>(Waiting2DQuads * 6);
    Waiting2DQuads = 0;
    drawFromMemory(GL_TRIANGLES, vertices, 2, Waiting2DPositions, Waiting2DTexCoords, Waiting2DColors);
    if (Waiting2DRun.Clipped)
        glDisable(GL_SCISSOR_TEST);
    if (!Waiting2DRun.Texture)
        return;
    // A texture that goes with the run's hold is bound no longer.
    if (Waiting2DRun.Texture->getReferenceCount() == 1)
        unbindTexturesFrom(0);
    Waiting2DRun.Texture->drop();
}

void COpenGLDriver::drawFromMemory(GLenum mode, GLsizei count, GLint positionSize, const GLfloat* positions,
                                   const GLfloat* texCoords, const GLubyte* colors)
{
    flush2DQuads();
    const SLibraryDrawing drawing;
    setClientArrays(ECA_VERTEX | (texCoords ? ECA_TEXCOORD0 : 0) | (colors ? ECA_COLOR : 0));
    glVertexPointer(positionSize, GL_FLOAT, 0, positions);
    if (texCoords)
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    if (colors)
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    glDrawArrays(mode, 0, count);
}

void COpenGLDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
                                const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color,
                                bool useAlphaChannelOfTexture)
{
    if (!texture || isInverted(sourceRect))
        return;
    core::position2d<s32> target = destPos;
    core::rect<s32> source = sourceRect;
    if (clipRect && !clipImage(target, source, *clipRect))
        return;
    const core::dimension2d<s32>& targetSize = getCurrentRenderTargetSize();
    if (!clipImage(target, source, core::rect<s32>(0, 0, targetSize.Width, targetSize.Height)))
        return;
    if (!begin2DQuads(texture, color.getAlpha() < 255, useAlphaChannelOfTexture, nullptr))
        return;
    const core::rect<s32> destination(target, core::dimension2d<s32>(source.getWidth(), source.getHeight()));
    add2DQuad(destination, textureCoordinates(texture, source), color);
}

void COpenGLDriver::draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
                                const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect,
                                const SColor* const colors, bool useAlphaChannelOfTexture)
{
    if (!texture)
        return;
    static const SColor opaqueWhite[4] = {SColor(0xFFFFFFFF), SColor(0xFFFFFFFF), SColor(0xFFFFFFFF),
                                          SColor(0xFFFFFFFF)};
    const SColor* corners = colors ? colors : opaqueWhite;
    const bool alpha = corners[0].getAlpha() < 255 || corners[1].getAlpha() < 255 || corners[2].getAlpha() < 255
                       || corners[3].getAlpha() < 255;
    if ((clipRect && isInverted(*clipRect)) || !begin2DQuads(texture, alpha, useAlphaChannelOfTexture, clipRect))
        return;
    add2DQuad(destRect, textureCoordinates(texture, sourceRect), corners);
}

void COpenGLDriver::draw2DImageBatchFast(const ITexture* texture, const core::position2d<s32>& pos,
                                         const core::array<core::rect<s32>>& sourceRects,
                                         const core::array<s32>& indices, const core::rect<s32>* clipRect,
                                         SColor color, bool useAlphaChannelOfTexture)
{
    if (!texture || (clipRect && isInverted(*clipRect)))
        return;
    core::position2d<s32> target = pos;
    for (u32 i = 0; i < indices.size(); ++i) {
        // An index naming no rectangle ends the batch like an inverted rectangle.
        if (indices[i] < 0 || (u32)indices[i] >= sourceRects.size())
            break;
        const core::rect<s32>& source = sourceRects[(u32)indices[i]];
        if (isInverted(source))
            break;
        const core::rect<s32> destination(target, core::dimension2d<s32>(source.getWidth(), source.getHeight()));
        if (!begin2DQuads(texture, color.getAlpha() < 255, useAlphaChannelOfTexture, clipRect))
            return;
        add2DQuad(destination, textureCoordinates(texture, source), color);
        target.X += source.getWidth();
    }
}

bool COpenGLDriver::clipRectangle(core::rect<s32>& rect, const core::rect<s32>* clip) const
{
    if (clip) {
        rect.LowerRightCorner.X = core::min_(rect.LowerRightCorner.X, clip->LowerRightCorner.X);
        rect.LowerRightCorner.Y = core::min_(rect.LowerRightCorner.Y, clip->LowerRightCorner.Y);
        rect.UpperLeftCorner.X = core::max_(rect.UpperLeftCorner.X, clip->UpperLeftCorner.X);
        rect.UpperLeftCorner.Y = core::max_(rect.UpperLeftCorner.Y, clip->UpperLeftCorner.Y);
        rect.UpperLeftCorner.X = core::min_(rect.UpperLeftCorner.X, rect.LowerRightCorner.X);
        rect.UpperLeftCorner.Y = core::min_(rect.UpperLeftCorner.Y, rect.LowerRightCorner.Y);
    }
    return !isInverted(rect);
}

void COpenGLDriver::draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
    core::rect<s32> area = pos;
    if (!clipRectangle(area, clip) || !begin2DQuads(nullptr, color.getAlpha() < 255, false, nullptr))
        return;
    add2DQuad(area, core::rect<f32>(0.0f, 0.0f, 0.0f, 0.0f), color);
}

void COpenGLDriver::draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorRightUp,
                                    SColor colorLeftDown, SColor colorRightDown, const core::rect<s32>* clip)
{
    const bool alpha = colorLeftUp.getAlpha() < 255 || colorRightUp.getAlpha() < 255
                       || colorLeftDown.getAlpha() < 255 || colorRightDown.getAlpha() < 255;
    core::rect<s32> area = pos;
    if (!clipRectangle(area, clip) || !begin2DQuads(nullptr, alpha, false, nullptr))
        return;
    const SColor corners[4] = {colorLeftUp, colorLeftDown, colorRightDown, colorRightUp};
    add2DQuad(area, core::rect<f32>(0.0f, 0.0f, 0.0f, 0.0f), corners);
}

void COpenGLDriver::draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color)
{
    flush2DQuads();
    unbindTexturesFrom(0);
    enter2DMode(color.getAlpha() < 255, false, false);
    setColor(color);
    const GLfloat positions[4] = {(GLfloat)start.X, (GLfloat)start.Y, (GLfloat)end.X, (GLfloat)end.Y};
    drawFromMemory(GL_LINES, 2, 2, positions);
}

void COpenGLDriver::drawPixel(u32 x, u32 y, const SColor& color)
{
    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    if (x > (u32)size.Width || y > (u32)size.Height)
        return;
    flush2DQuads();
    unbindTexturesFrom(0);
    enter2DMode(color.getAlpha() < 255, false, false);
    setColor(color);
    const GLfloat position[2] = {(GLfloat)x, (GLfloat)y};
    drawFromMemory(GL_POINTS, 1, 2, position);
}

// ---- stencil shadows ------------------------------------------------------------------

void COpenGLDriver::drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail)
{
    flush2DQuads();
    if (!HasStencilBuffer || !triangles || count <= 0)
        return;
    const SLibraryDrawing drawing;
    if (ActiveRenderMode == ERM_3D) {
        if (IMaterialRenderer* renderer = getMaterialRenderer(AppliedMaterial.MaterialType))
            renderer->OnUnsetMaterial();
        ForceStateReset = true;
    }

    glPushAttrib(ShadowAttributes);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, 1.0f);
    setClientArrays(ECA_VERTEX);
    glVertexPointer(3, GL_FLOAT, sizeof(core::vector3df), triangles);
    glStencilMask(~0u);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glEnable(GL_CULL_FACE);

    // Z-fail counts the volume's faces behind the scene, z-pass those in front of it.
    const GLenum firstCull = zfail ? GL_FRONT : GL_BACK;
    const GLenum secondCull = zfail ? GL_BACK : GL_FRONT;
    glCullFace(firstCull);
    if (zfail)
        glStencilOp(GL_KEEP, GL_INCR, GL_KEEP);
    else
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glDrawArrays(GL_TRIANGLES, 0, count);
    glCullFace(secondCull);
    if (zfail)
        glStencilOp(GL_KEEP, GL_DECR, GL_KEEP);
    else
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
    glDrawArrays(GL_TRIANGLES, 0, count);

    setClientArrays(0);
    glPopAttrib();
}

void COpenGLDriver::drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge,
                                     SColor leftDownEdge, SColor rightDownEdge)
{
    if (!HasStencilBuffer)
        return;
    flush2DQuads();
    const SLibraryDrawing drawing;
    unbindTexturesFrom(0);
    glPushAttrib(ShadowAttributes);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDepthMask(GL_FALSE);
    glShadeModel(GL_FLAT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NOTEQUAL, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);

    // A quad just before the camera, over the whole view, where the stencil is marked.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const GLfloat positions[12] = {-1.1f, -1.1f, 0.9f, -1.1f, 1.1f, 0.9f, 1.1f, 1.1f, 0.9f, 1.1f, -1.1f, 0.9f};
    const SColor corners[4] = {leftDownEdge, leftUpEdge, rightUpEdge, rightDownEdge};
    GLubyte colors[16];
    for (u32 corner = 0; corner < 4; ++corner)
        putColor(corners[corner], colors + corner * 4);
    drawFromMemory(GL_QUADS, 4, 3, positions, nullptr, colors);
    if (clearStencilBuffer)
        glClear(GL_STENCIL_BUFFER_BIT);
    glPopMatrix();
    glPopAttrib();
}

// ---- lights ---------------------------------------------------------------------------

void COpenGLDriver::addDynamicLight(const SLight& light)
{
    flush2DQuads();
    if (HighestLightIndex + 1 >= (s32)LightLimit)
        return;
    // Lights are given in world coordinates.
    setTransform(ETS_WORLD, core::matrix4());
    ++HighestLightIndex;
    CNullDriver::addDynamicLight(light);

    const GLenum id = GL_LIGHT0 + (GLenum)HighestLightIndex;
    switch (light.Type) {
    case ELT_SPOT:
        setLightVector(id, GL_SPOT_DIRECTION, light.Direction, 0.0f);
        setLightVector(id, GL_POSITION, light.Position, 1.0f);
        glLightf(id, GL_SPOT_EXPONENT, light.Falloff);
        glLightf(id, GL_SPOT_CUTOFF, light.OuterCone);
        break;
    case ELT_DIRECTIONAL:
        setLightVector(id, GL_POSITION, -light.Direction, 0.0f);
        glLightf(id, GL_SPOT_EXPONENT, 0.0f);
        glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        break;
    default:
        setLightVector(id, GL_POSITION, light.Position, 1.0f);
        glLightf(id, GL_SPOT_EXPONENT, 0.0f);
        glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        break;
    }
    setLightColor(id, GL_DIFFUSE, light.DiffuseColor);
    setLightColor(id, GL_SPECULAR, light.SpecularColor);
    setLightColor(id, GL_AMBIENT, light.AmbientColor);
    glLightf(id, GL_CONSTANT_ATTENUATION, light.Attenuation.X);
    glLightf(id, GL_LINEAR_ATTENUATION, light.Attenuation.Y);
    glLightf(id, GL_QUADRATIC_ATTENUATION, light.Attenuation.Z);
    glEnable(id);
}

void COpenGLDriver::deleteAllDynamicLights()
{
    flush2DQuads();
    for (s32 i = 0; i <= HighestLightIndex; ++i)
        glDisable(GL_LIGHT0 + (GLenum)i);
    HighestLightIndex = -1;
    CNullDriver::deleteAllDynamicLights();
}

void COpenGLDriver::setAmbientLight(const SColorf& color)
{
    flush2DQuads();
    const GLfloat data[4] = {color.r, color.g, color.b, color.a};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, data);
}

// ---- clip planes ----------------------------------------------------------------------

bool COpenGLDriver::setClipPlane(u32 index, const core::plane3df& plane, bool enable)
{
    if (index >= ClipPlaneLimit)
        return false;
    ClipPlanes[index] = plane;
    enableClipPlane(index, enable);
    return true;
}

void COpenGLDriver::enableClipPlane(u32 index, bool enable)
{
    flush2DQuads();
    if (index >= ClipPlaneLimit)
        return;
    if (!enable) {
        glDisable(GL_CLIP_PLANE0 + index);
    } else if (!ClipPlaneEnabled[index]) {
        loadClipPlane(index);
        glEnable(GL_CLIP_PLANE0 + index);
    }
    ClipPlaneEnabled[index] = enable;
}

void COpenGLDriver::loadClipPlane(u32 index)
{
    const core::plane3df& plane = ClipPlanes[index];
    const GLdouble equation[4] = {plane.Normal.X, plane.Normal.Y, plane.Normal.Z, plane.D};
    glClipPlane(GL_CLIP_PLANE0 + index, equation);
}

// ---- fog, viewport, depth -------------------------------------------------------------

void COpenGLDriver::setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog,
                           bool rangeFog)
{
    flush2DQuads();
    CNullDriver::setFog(color, linearFog, start, end, density, pixelFog, rangeFog);
    glFogi(GL_FOG_MODE, linearFog ? GL_LINEAR : GL_EXP);
    if (isExtensionPresent(TARN_EXT_fog_coord))
        glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FRAGMENT_DEPTH_EXT);
    if (linearFog) {
        glFogf(GL_FOG_START, start);
        glFogf(GL_FOG_END, end);
    } else {
        glFogf(GL_FOG_DENSITY, density);
    }
    glHint(GL_FOG_HINT, pixelFog ? GL_NICEST : GL_FASTEST);
    const SColorf fogColor(color);
    const GLfloat data[4] = {fogColor.r, fogColor.g, fogColor.b, fogColor.a};
    glFogfv(GL_FOG_COLOR, data);
}

void COpenGLDriver::setViewPort(const core::rect<s32>& area)
{
    flush2DQuads();
    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    core::rect<s32> clipped = area;
    clipped.LowerRightCorner.X = core::min_(clipped.LowerRightCorner.X, size.Width);
    clipped.LowerRightCorner.Y = core::min_(clipped.LowerRightCorner.Y, size.Height);
    clipped.UpperLeftCorner.X = core::max_(clipped.UpperLeftCorner.X, 0);
    clipped.UpperLeftCorner.Y = core::max_(clipped.UpperLeftCorner.Y, 0);
    clipped.UpperLeftCorner.Y = core::min_(clipped.UpperLeftCorner.Y, clipped.LowerRightCorner.Y);
    clipped.UpperLeftCorner.X = core::min_(clipped.UpperLeftCorner.X, clipped.LowerRightCorner.X);
    if (clipped.getWidth() > 0 && clipped.getHeight() > 0)
        glViewport(clipped.UpperLeftCorner.X, size.Height - clipped.LowerRightCorner.Y, clipped.getWidth(),
                   clipped.getHeight());
    ViewPort = clipped;
}

const core::dimension2d<s32>& COpenGLDriver::getCurrentRenderTargetSize() const
{
    return RenderTargetSize.Width ? RenderTargetSize : ScreenSize;
}

void COpenGLDriver::clearZBuffer()
{
    flush2DQuads();
    GLboolean writeMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writeMask);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthMask(writeMask);
}

} // namespace video
} // namespace tarn
