// Texture units, the material state machine, transformations, vertex arrays, buffer
// objects, the material renderer services and the GPU programming services.
#include <vector>

#include "engine/core/scratchRoom.h"
#include "engine/core/tarnLog.h"
#include "engine/scene/meshes/IMeshBuffer.h"
#include "engine/video/opengl/COpenGLDriver.h"
#include "engine/video/opengl/COpenGLSLMaterialRenderer.h"
#include "engine/video/opengl/COpenGLShaderMaterialRenderer.h"
#include "engine/video/opengl/COpenGLTexture.h"

namespace tarn {
namespace video {

namespace {

const u32 ColorOffset = 24;
const u32 TCoordsOffset = 28;
const u32 SecondTCoordsOffset = 36;
const u32 TangentOffset = 36;
const u32 BinormalOffset = 48;

// Bytes per vertex of a vertex type; 0 for an unknown type.
u32 vertexStride(E_VERTEX_TYPE type)
{
    switch (type) {
    case EVT_STANDARD:
        return sizeof(S3DVertex);
    case EVT_2TCOORDS:
        return sizeof(S3DVertex2TCoords);
    case EVT_TANGENTS:
        return sizeof(S3DVertexTangents);
    }
    return 0;
}

// An SColor word in memory is B, G, R, A; GL reads colour arrays as R, G, B, A.
void reorderColors(u8* target, const u8* vertices, u32 vertexCount, u32 stride, u32 targetStride)
{
    for (u32 i = 0; i < vertexCount; ++i) {
        const u8* color = vertices + i * stride + ColorOffset;
        u8* out = target + i * targetStride;
        out[0] = color[2];
        out[1] = color[1];
        out[2] = color[0];
        out[3] = color[3];
    }
}

// Indices a draw of primitiveCount primitives reads; 0 for points, which use none.
u32 indexCountOf(E_PRIMITIVE_TYPE type, u32 primitiveCount)
{
    switch (type) {
    case EPT_LINE_STRIP:
        return primitiveCount + 1;
    case EPT_LINE_LOOP:
    case EPT_POLYGON:
        return primitiveCount;
    case EPT_LINES:
        return primitiveCount * 2;
    case EPT_TRIANGLE_STRIP:
    case EPT_TRIANGLE_FAN:
        return primitiveCount + 2;
    case EPT_TRIANGLES:
        return primitiveCount * 3;
    case EPT_QUAD_STRIP:
        return primitiveCount * 2 + 2;
    case EPT_QUADS:
        return primitiveCount * 4;
    default:
        return 0;
    }
}

GLenum glPrimitiveOf(E_PRIMITIVE_TYPE type)
{
    switch (type) {
    case EPT_LINE_STRIP:
        return GL_LINE_STRIP;
    case EPT_LINE_LOOP:
        return GL_LINE_LOOP;
    case EPT_LINES:
        return GL_LINES;
    case EPT_TRIANGLE_STRIP:
        return GL_TRIANGLE_STRIP;
    case EPT_TRIANGLE_FAN:
        return GL_TRIANGLE_FAN;
    case EPT_QUAD_STRIP:
        return GL_QUAD_STRIP;
    case EPT_QUADS:
        return GL_QUADS;
    case EPT_POLYGON:
        return GL_POLYGON;
    default:
        return GL_TRIANGLES;
    }
}

bool isPointType(E_PRIMITIVE_TYPE type)
{
    return type == EPT_POINTS || type == EPT_POINT_SPRITES;
}

const u8* byteOffset(const void* base, u32 offset)
{
    return static_cast<const u8*>(base) + offset;
}

void setMaterialColor(GLenum name, SColor color)
{
    const f32 inv = 1.0f / 255.0f;
    const GLfloat value[4] = {color.getRed() * inv, color.getGreen() * inv, color.getBlue() * inv,
                              color.getAlpha() * inv};
    glMaterialfv(GL_FRONT_AND_BACK, name, value);
}

void setCapability(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

// The engine's 2D texture matrix keeps its translation in elements 8 and 9.
core::matrix4 toGLTextureMatrix(const core::matrix4& m)
{
    core::matrix4 gl;
    for (u32 i = 0; i < 16; ++i)
        gl[i] = 0.0f;
    gl[0] = m[0];
    gl[1] = m[1];
    gl[4] = m[4];
    gl[5] = m[5];
    gl[12] = m[8];
    gl[13] = m[9];
    gl[10] = 1.0f;
    gl[15] = 1.0f;
    return gl;
}

} // namespace

// ---- texture units --------------------------------------------------------------------

void COpenGLDriver::activateTextureUnit(u32 unit) const
{
    if (MultiTextureUsable)
        extGlActiveTexture(GL_TEXTURE0_ARB + unit);
}

bool COpenGLDriver::bindTextureUnit(u32 unit, const ITexture* texture)
{
    flush2DQuads();
    if (unit >= TextureUnitCount)
        return false;
    if (BoundTextures[unit] == texture)
        return true;
    activateTextureUnit(unit);
    if (!texture || texture->getDriverType() != DRIVER_OPENGL) {
        glDisable(GL_TEXTURE_2D);
        BoundTextures[unit] = nullptr;
        if (!texture)
            return true;
        logText("Fatal Error: Tried to set a texture not owned by this driver.", LOG_ERROR);
        return false;
    }
    BoundTextures[unit] = texture;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<const COpenGLTexture*>(texture)->getGLName());
    return true;
}

bool COpenGLDriver::unbindTexturesFrom(u32 firstUnit)
{
    flush2DQuads();
    for (u32 unit = firstUnit; unit < TextureUnitCount; ++unit) {
        if (!BoundTextures[unit])
            continue;
        activateTextureUnit(unit);
        BoundTextures[unit] = nullptr;
        glDisable(GL_TEXTURE_2D);
    }
    return true;
}

// ---- materials ------------------------------------------------------------------------

void COpenGLDriver::setMaterial(const SMaterial& material)
{
    flush2DQuads();
    CurrentMaterial = material;
    if (TexturesDisabled) {
        CurrentMaterial.Wireframe = true;
        CurrentMaterial.setTexture(0, nullptr);
        CurrentMaterial.setTexture(1, nullptr);
    }
    for (s32 unit = (s32)TextureUnitCount - 1; unit >= 0; --unit) {
        const SMaterialLayer& layer = CurrentMaterial.TextureLayer[unit];
        setTransform((E_TRANSFORMATION_STATE)(ETS_TEXTURE_0 + unit),
                     layer.hasTextureMatrix() ? layer.getTextureMatrix() : core::matrix4());
    }
    // Units whose matrix was already loaded were not made active.
    if (TextureUnitCount > 0)
        activateTextureUnit(0);
}

void COpenGLDriver::enter3DMode()
{
    flush2DQuads();
    if (ActiveRenderMode != ERM_3D) {
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
        loadModelView();
        core::matrix4 projection = TransformMatrices[ETS_PROJECTION];
        projection[12] = -projection[12];
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection.pointer());
        ForceStateReset = true;
    }

    IMaterialRenderer* current = getMaterialRenderer(CurrentMaterial.MaterialType);
    if (ForceStateReset || AppliedMaterial != CurrentMaterial) {
        IMaterialRenderer* applied = getMaterialRenderer(AppliedMaterial.MaterialType);
        if (AppliedMaterial.MaterialType != CurrentMaterial.MaterialType && applied)
            applied->OnUnsetMaterial();
        if (current)
            current->OnSetMaterial(CurrentMaterial, AppliedMaterial, ForceStateReset, this);
        AppliedMaterial = CurrentMaterial;
        ForceStateReset = false;
    }
    if (current)
        current->OnRender(this, EVT_STANDARD);
    ActiveRenderMode = ERM_3D;
}

void COpenGLDriver::setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial, bool reset)
{
    flush2DQuads();
    if (reset || material.AmbientColor != lastMaterial.AmbientColor
        || material.DiffuseColor != lastMaterial.DiffuseColor || material.EmissiveColor != lastMaterial.EmissiveColor
        || material.SpecularColor != lastMaterial.SpecularColor || material.Shininess != lastMaterial.Shininess)
        applyMaterialColors(material);

    applyTextureFilters(material);

    if (reset || material.Wireframe != lastMaterial.Wireframe || material.PointCloud != lastMaterial.PointCloud)
        glPolygonMode(GL_FRONT_AND_BACK, material.Wireframe ? GL_LINE : material.PointCloud ? GL_POINT : GL_FILL);
    if (reset || material.GouraudShading != lastMaterial.GouraudShading)
        glShadeModel(material.GouraudShading ? GL_SMOOTH : GL_FLAT);
    if (reset || material.Lighting != lastMaterial.Lighting)
        setCapability(GL_LIGHTING, material.Lighting);
    applyDepthStates(material, lastMaterial, reset);
    if (reset || material.BackfaceCulling != lastMaterial.BackfaceCulling
        || material.FrontfaceCulling != lastMaterial.FrontfaceCulling)
        applyCulling(material);
    if (reset || material.FogEnable != lastMaterial.FogEnable)
        setCapability(GL_FOG, material.FogEnable);
    if (reset || material.NormalizeNormals != lastMaterial.NormalizeNormals)
        setCapability(GL_NORMALIZE, material.NormalizeNormals);
    if (reset || material.Thickness != lastMaterial.Thickness) {
        glPointSize(material.Thickness);
        glLineWidth(material.Thickness);
    }
    applyTextureWrap(material);
    activateTextureUnit(0);
}

void COpenGLDriver::applyMaterialColors(const SMaterial& material)
{
    const bool separateSpecular = isExtensionPresent(TARN_EXT_separate_specular_color);
    setMaterialColor(GL_AMBIENT, material.AmbientColor);
    setMaterialColor(GL_DIFFUSE, material.DiffuseColor);
    if (material.Shininess != 0.0f) {
        if (separateSpecular)
            glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.Shininess);
        setMaterialColor(GL_SPECULAR, material.SpecularColor);
    } else if (separateSpecular) {
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
    }
    setMaterialColor(GL_EMISSION, material.EmissiveColor);
}

void COpenGLDriver::applyTextureFilters(const SMaterial& material)
{
    const u32 units = MultiTextureUsable ? TextureUnitCount : 1;
    for (u32 unit = 0; unit < units; ++unit) {
        const SMaterialLayer& layer = material.TextureLayer[unit];
        activateTextureUnit(unit);
        const GLint magnification = layer.BilinearFilter || layer.TrilinearFilter ? GL_LINEAR : GL_NEAREST;
        GLint minification = magnification;
        if (layer.Texture && layer.Texture->hasMipMaps()) {
            minification = layer.TrilinearFilter  ? GL_LINEAR_MIPMAP_LINEAR
                           : layer.BilinearFilter ? GL_LINEAR_MIPMAP_NEAREST
                                                  : GL_NEAREST_MIPMAP_NEAREST;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnification);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minification);
        if (AnisotropyUsable)
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            layer.AnisotropicFilter ? AnisotropyLimit : 1.0f);
    }
}

void COpenGLDriver::applyDepthStates(const SMaterial& material, const SMaterial& lastMaterial, bool reset)
{
    if (reset || material.ZBuffer != lastMaterial.ZBuffer) {
        if (material.ZBuffer == 0) {
            glDisable(GL_DEPTH_TEST);
        } else if (material.ZBuffer <= 2) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(material.ZBuffer == 1 ? GL_LEQUAL : GL_EQUAL);
        }
    }
    const u32 type = material.MaterialType;
    const bool transparentType = type == EMT_TRANSPARENT_ADD_COLOR || type == EMT_TRANSPARENT_ALPHA_CHANNEL
                                 || type == EMT_TRANSPARENT_VERTEX_ALPHA || type == EMT_TRANSPARENT_REFLECTION_2_LAYER
                                 || type == 24;
    glDepthMask(material.ZWriteEnable && (AllowZWriteOnTransparent || !transparentType) ? GL_TRUE : GL_FALSE);
}

void COpenGLDriver::applyCulling(const SMaterial& material)
{
    if (!material.BackfaceCulling && !material.FrontfaceCulling) {
        glDisable(GL_CULL_FACE);
        return;
    }
    if (material.BackfaceCulling && material.FrontfaceCulling)
        glCullFace(GL_FRONT_AND_BACK);
    else
        glCullFace(material.BackfaceCulling ? GL_BACK : GL_FRONT);
    glEnable(GL_CULL_FACE);
}

GLint COpenGLDriver::textureWrapMode(u32 wrap) const
{
    switch (wrap) {
    case ETC_CLAMP:
        return GL_CLAMP;
    case ETC_CLAMP_TO_EDGE:
        return GLVersion >= 102 || isExtensionPresent(TARN_SGIS_texture_edge_clamp) ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    case ETC_CLAMP_TO_BORDER:
        return GLVersion >= 103 || isExtensionPresent(TARN_ARB_texture_border_clamp)
                       || isExtensionPresent(TARN_SGIS_texture_border_clamp)
                   ? GL_CLAMP_TO_BORDER
                   : GL_CLAMP;
    case ETC_MIRROR:
        return GLVersion >= 104 || isExtensionPresent(TARN_ARB_texture_mirrored_repeat) ? GL_MIRRORED_REPEAT
                                                                                           : GL_REPEAT;
    default:
        return GL_REPEAT;
    }
}

void COpenGLDriver::applyTextureWrap(const SMaterial& material)
{
    const u32 units = MultiTextureUsable ? TextureUnitCount : 1;
    for (u32 unit = 0; unit < units; ++unit) {
        activateTextureUnit(unit);
        const GLint mode = textureWrapMode(material.TextureLayer[unit].TextureWrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
    }
}

// ---- transformations ------------------------------------------------------------------

void COpenGLDriver::setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat)
{
    flush2DQuads();
    if ((u32)state >= (u32)ETS_COUNT)
        return;
    TransformMatrices[state] = mat;
    TransformChangedSince2D = true;
    switch (state) {
    case ETS_VIEW:
    case ETS_WORLD:
        loadModelView();
        // Clip planes are given in the coordinates of the world transformation.
        for (u32 i = 0; i < ClipPlaneEnabled.size(); ++i) {
            if (ClipPlaneEnabled[i])
                loadClipPlane(i);
        }
        break;
    case ETS_PROJECTION: {
        core::matrix4 projection = mat;
        projection[12] = -projection[12];
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection.pointer());
        break;
    }
    default:
        loadTextureMatrix(state - ETS_TEXTURE_0, mat);
        break;
    }
}

const core::matrix4& COpenGLDriver::getTransform(E_TRANSFORMATION_STATE state) const
{
    return (u32)state < (u32)ETS_COUNT ? TransformMatrices[state] : TransformMatrices[ETS_VIEW];
}

void COpenGLDriver::loadModelView()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf((TransformMatrices[ETS_VIEW] * TransformMatrices[ETS_WORLD]).pointer());
}

void COpenGLDriver::loadTextureMatrix(u32 unit, const core::matrix4& matrix)
{
    const ITexture* texture = CurrentMaterial.getTexture(unit);
    const bool renderTarget = texture && texture->isRenderTarget();
    const bool identity = matrix.isIdentity() && !renderTarget;
    core::matrix4 glMatrix;
    // Render targets are stored bottom-up: their coordinates are flipped last.
    if (!identity)
        glMatrix = toGLTextureMatrix(renderTarget ? RenderTargetFlipMatrix * matrix : matrix);

    // Loading the matrix a unit already has would only make GL check its states again.
    SLoadedTextureMatrix& loaded = LoadedTextureMatrices[MultiTextureUsable ? unit : 0];
    if (loaded.Valid && loaded.Matrix == glMatrix)
        return;
    activateTextureUnit(unit);
    glMatrixMode(GL_TEXTURE);
    if (identity)
        glLoadIdentity();
    else
        glLoadMatrixf(glMatrix.pointer());
    loaded.Matrix = glMatrix;
    loaded.Valid = true;
}

void COpenGLDriver::forgetLoadedTextureMatrices()
{
    for (SLoadedTextureMatrix& loaded : LoadedTextureMatrices)
        loaded.Valid = false;
}

// ---- vertex drawing -------------------------------------------------------------------

namespace {

// The largest of count indices (0 for none), without a branch per index.
template <class TIndex>
u32 highestIndex(const TIndex* indices, u32 count)
{
    TIndex highest = 0;
    for (u32 i = 0; i < count; ++i)
        highest = indices[i] > highest ? indices[i] : highest;
    return highest;
}

} // namespace

bool COpenGLDriver::indicesInRange(const void* indexList, u32 indexCount, u32 vertexCount, E_INDEX_TYPE iType) const
{
    if (!indexCount)
        return true;
    const u32 highest = iType == EIT_16BIT ? highestIndex(static_cast<const u16*>(indexList), indexCount)
                                           : highestIndex(static_cast<const u32*>(indexList), indexCount);
    return highest < vertexCount;
}

void COpenGLDriver::drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList,
                                           u32 primitiveCount, E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType,
                                           E_INDEX_TYPE iType)
{
    flush2DQuads();
    if (!primitiveCount || !vertexCount || !checkPrimitiveCount(primitiveCount))
        return;
    // Without memory a buffer object must be bound; an index naming no vertex drops the
    // draw before GL reads out of bounds.
    if ((!vertices && !VertexBufferBound) || !vertexStride(vType))
        return;
    if (isPointType(pType)) {
        if (primitiveCount > vertexCount)
            return;
    } else if (indexList) {
        if (!indicesInRange(indexList, indexCountOf(pType, primitiveCount), vertexCount, iType))
            return;
    } else if (!IndexBufferBound) {
        return;
    }
    // The colours' copy grows only for an owner of the drawing's allocations with room for it.
    if (vertices && !core::growScratch(VertexColorBuffer, vertexCount * 4))
        return;
    CNullDriver::drawVertexPrimitiveList(vertices, vertexCount, indexList, primitiveCount, vType, pType, iType);

    if (vertices) {
        reorderColors(VertexColorBuffer.pointer(), static_cast<const u8*>(vertices), vertexCount,
                      vertexStride(vType), 4);
    }

    const SLibraryDrawing drawing;
    enter3DMode();
    setVertexArrays(vertices, vType, pType);
    if (isPointType(pType))
        drawPoints(primitiveCount, pType);
    else
        drawPrimitives(indexList, primitiveCount, pType, iType);
}

namespace {

const u32 ClientArrayTextureUnits = 3;

} // namespace

void COpenGLDriver::setClientArrays(u32 arrays)
{
    const u32 changed = arrays ^ EnabledClientArrays;
    if (!changed)
        return;
    const GLenum plainArrays[] = {GL_COLOR_ARRAY, GL_VERTEX_ARRAY, GL_NORMAL_ARRAY};
    for (u32 i = 0; i < 3; ++i) {
        const u32 bit = 1u << i;
        if (changed & bit)
            (arrays & bit) ? glEnableClientState(plainArrays[i]) : glDisableClientState(plainArrays[i]);
    }
    for (u32 unit = 0; unit < ClientArrayTextureUnits; ++unit) {
        const u32 bit = ECA_TEXCOORD0 << unit;
        if (!(changed & bit))
            continue;
        extGlClientActiveTexture(GL_TEXTURE0_ARB + unit);
        (arrays & bit) ? glEnableClientState(GL_TEXTURE_COORD_ARRAY) : glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    extGlClientActiveTexture(GL_TEXTURE0_ARB);
    EnabledClientArrays = arrays;
}

u32 COpenGLDriver::clientArraysOf(E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType) const
{
    u32 arrays = ECA_COLOR | ECA_VERTEX;
    if (!isPointType(pType))
        arrays |= ECA_NORMAL | ECA_TEXCOORD0;
    if (!MultiTextureUsable)
        return arrays;
    switch (vType) {
    case EVT_STANDARD:
        return BoundTextures[1] ? arrays | (ECA_TEXCOORD0 << 1) : arrays;
    case EVT_2TCOORDS:
        return arrays | (ECA_TEXCOORD0 << 1);
    case EVT_TANGENTS:
        return arrays | (ECA_TEXCOORD0 << 1) | (ECA_TEXCOORD0 << 2);
    }
    return arrays;
}

// The arrays stay enabled for the draws that follow; 2D and shadow drawing and the end of
// the frame disable them.
void COpenGLDriver::setVertexArrays(const void* vertices, E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType)
{
    setClientArrays(clientArraysOf(vType, pType));

    const GLsizei stride = (GLsizei)vertexStride(vType);
    if (vertices)
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, VertexColorBuffer.const_pointer());
    else
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, byteOffset(vertices, ColorOffset));
    glNormalPointer(GL_FLOAT, stride, byteOffset(vertices, 12));
    glTexCoordPointer(2, GL_FLOAT, stride, byteOffset(vertices, TCoordsOffset));
    glVertexPointer(3, GL_FLOAT, stride, vertices);

    if (!MultiTextureUsable)
        return;
    switch (vType) {
    case EVT_STANDARD:
        if (!BoundTextures[1])
            return;
        extGlClientActiveTexture(GL_TEXTURE1_ARB);
        glTexCoordPointer(2, GL_FLOAT, stride, byteOffset(vertices, TCoordsOffset));
        break;
    case EVT_2TCOORDS:
        extGlClientActiveTexture(GL_TEXTURE1_ARB);
        glTexCoordPointer(2, GL_FLOAT, stride, byteOffset(vertices, SecondTCoordsOffset));
        break;
    case EVT_TANGENTS:
        extGlClientActiveTexture(GL_TEXTURE1_ARB);
        glTexCoordPointer(3, GL_FLOAT, stride, byteOffset(vertices, TangentOffset));
        extGlClientActiveTexture(GL_TEXTURE2_ARB);
        glTexCoordPointer(3, GL_FLOAT, stride, byteOffset(vertices, BinormalOffset));
        break;
    }
    extGlClientActiveTexture(GL_TEXTURE0_ARB);
}

void COpenGLDriver::drawPrimitives(const void* indexList, u32 primitiveCount, E_PRIMITIVE_TYPE pType,
                                   E_INDEX_TYPE iType)
{
    const GLenum indexType = iType == EIT_16BIT ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    glDrawElements(glPrimitiveOf(pType), (GLsizei)indexCountOf(pType, primitiveCount), indexType, indexList);
}

void COpenGLDriver::drawPoints(u32 primitiveCount, E_PRIMITIVE_TYPE pType)
{
    const bool sprites = pType == EPT_POINT_SPRITES && isExtensionPresent(TARN_ARB_point_sprite);
    if (sprites)
        glEnable(GL_POINT_SPRITE_ARB);
    const GLfloat attenuation[3] = {0.0f, 0.0f, 10.01f};
    extGlPointParameterfv(GL_POINT_DISTANCE_ATTENUATION_ARB, attenuation);
    extGlPointParameterf(GL_POINT_FADE_THRESHOLD_SIZE_ARB, 60.0f);
    glPointSize(CurrentMaterial.Thickness);
    if (sprites)
        glTexEnvf(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, GL_TRUE);
    glDrawArrays(GL_POINTS, 0, (GLsizei)primitiveCount);
    if (sprites) {
        glDisable(GL_POINT_SPRITE_ARB);
        glTexEnvf(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, GL_FALSE);
    }
}

void COpenGLDriver::draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color)
{
    flush2DQuads();
    const SLibraryDrawing drawing;
    enter3DMode();
    glColor4ub((GLubyte)color.getRed(), (GLubyte)color.getGreen(), (GLubyte)color.getBlue(),
               (GLubyte)color.getAlpha());
    const GLfloat positions[6] = {start.X, start.Y, start.Z, end.X, end.Y, end.Z};
    drawFromMemory(GL_LINES, 2, 3, positions);
}

// ---- buffer objects -------------------------------------------------------------------

CNullDriver::SHWBufferLink* COpenGLDriver::createHardwareBuffer(const scene::IMeshBuffer* mb)
{
    flush2DQuads();
    if (!mb || (mb->getHardwareMappingHintVertex() == scene::EHM_NEVER
                && mb->getHardwareMappingHintIndex() == scene::EHM_NEVER))
        return nullptr;
    SHWBufferLink_opengl* link = new SHWBufferLink_opengl(mb);
    registerBufferLink(link);
    if (!updateHardwareBuffer(link)) {
        deleteHardwareBuffer(link);
        return nullptr;
    }
    return link;
}

bool COpenGLDriver::updateHardwareBuffer(SHWBufferLink* link)
{
    flush2DQuads();
    if (!link)
        return false;
    SHWBufferLink_opengl* glLink = static_cast<SHWBufferLink_opengl*>(link);
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    bool changed = false;
    if (link->Mapped_Vertex != scene::EHM_NEVER
        && (link->ChangedID_Vertex != mb->getChangedIdVertex() || !glLink->VertexBufferName)) {
        link->ChangedID_Vertex = mb->getChangedIdVertex();
        if (!uploadVertexBuffer(glLink))
            return false;
        changed = true;
    }
    if (link->Mapped_Index != scene::EHM_NEVER
        && (link->ChangedID_Index != mb->getChangedIdIndex() || !glLink->IndexBufferName)) {
        link->ChangedID_Index = mb->getChangedIdIndex();
        if (!uploadIndexBuffer(glLink))
            return false;
        changed = true;
    }
    if (changed) {
        const E_INDEX_TYPE indexType = mb->getIndexType();
        glLink->IndicesInRange = indicesInRange(mb->getIndices(), mb->getIndexCount(), mb->getVertexCount(), indexType);
    }
    return true;
}

bool COpenGLDriver::uploadBuffer(GLenum target, u32& name, u32& recordedSize, const void* data, u32 size, u32 hint)
{
    bool newBuffer = !name || recordedSize < size;
    if (!name) {
        GLuint generated = 0;
        extGlGenBuffers(1, &generated);
        if (!generated)
            return false;
        name = generated;
    }
    extGlBindBuffer(target, name);
    while (glGetError() != GL_NO_ERROR) {
    }
    if (newBuffer) {
        recordedSize = size;
        const GLenum usage = hint == scene::EHM_STATIC    ? GL_STATIC_DRAW_ARB
                             : hint == scene::EHM_DYNAMIC ? GL_DYNAMIC_DRAW_ARB
                                                          : GL_STREAM_DRAW_ARB;
        extGlBufferData(target, size, data, usage);
    } else {
        extGlBufferSubData(target, 0, size, data);
    }
    extGlBindBuffer(target, 0);
    return glGetError() == GL_NO_ERROR;
}

bool COpenGLDriver::uploadVertexBuffer(SHWBufferLink_opengl* link)
{
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    const u32 stride = vertexStride(mb->getVertexType());
    if (!stride || !queryFeature(EVDF_VERTEX_BUFFER_OBJECT))
        return false;
    const u32 count = mb->getVertexCount();
    const u8* source = static_cast<const u8*>(mb->getVertices());
    std::vector<u8> copy(source, source + (size_t)count * stride);
    reorderColors(copy.data() + ColorOffset, source, count, stride, stride);
    return uploadBuffer(GL_ARRAY_BUFFER_ARB, link->VertexBufferName, link->VertexBufferSize, copy.data(),
                        count * stride, link->Mapped_Vertex);
}

bool COpenGLDriver::uploadIndexBuffer(SHWBufferLink_opengl* link)
{
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    const E_INDEX_TYPE type = mb->getIndexType();
    if ((type != EIT_16BIT && type != EIT_32BIT) || !queryFeature(EVDF_VERTEX_BUFFER_OBJECT))
        return false;
    const u32 size = mb->getIndexCount() * (type == EIT_16BIT ? 2 : 4);
    return uploadBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, link->IndexBufferName, link->IndexBufferSize, mb->getIndices(),
                        size, link->Mapped_Index);
}

void COpenGLDriver::drawHardwareBuffer(SHWBufferLink* link)
{
    if (!link || !updateHardwareBuffer(link))
        return;
    SHWBufferLink_opengl* glLink = static_cast<SHWBufferLink_opengl*>(link);
    if (!glLink->IndicesInRange)
        return;
    link->LastUsed = 0;
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    const void* vertices = mb->getVertices();
    const void* indices = mb->getIndices();
    VertexBufferBound = link->Mapped_Vertex != scene::EHM_NEVER;
    IndexBufferBound = link->Mapped_Index != scene::EHM_NEVER;
    if (VertexBufferBound) {
        extGlBindBuffer(GL_ARRAY_BUFFER_ARB, glLink->VertexBufferName);
        vertices = nullptr;
    }
    if (IndexBufferBound) {
        extGlBindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, glLink->IndexBufferName);
        indices = nullptr;
    }
    drawVertexPrimitiveList(vertices, mb->getVertexCount(), indices, mb->getIndexCount() / 3, mb->getVertexType(),
                            EPT_TRIANGLES, mb->getIndexType());
    if (VertexBufferBound)
        extGlBindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    if (IndexBufferBound)
        extGlBindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    VertexBufferBound = false;
    IndexBufferBound = false;
}

void COpenGLDriver::deleteHardwareBuffer(SHWBufferLink* link)
{
    flush2DQuads();
    if (!link)
        return;
    SHWBufferLink_opengl* glLink = static_cast<SHWBufferLink_opengl*>(link);
    if (glLink->VertexBufferName) {
        extGlDeleteBuffers(1, &glLink->VertexBufferName);
        glLink->VertexBufferName = 0;
    }
    if (glLink->IndexBufferName) {
        extGlDeleteBuffers(1, &glLink->IndexBufferName);
        glLink->IndexBufferName = 0;
    }
    CNullDriver::deleteHardwareBuffer(link);
}

// ---- material renderer services -------------------------------------------------------

void COpenGLDriver::setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount)
{
    for (s32 i = 0; i < constantAmount; ++i)
        extGlProgramLocalParameter4fv(GL_VERTEX_PROGRAM_ARB, (GLuint)(startRegister + i), data + 4 * i);
}

void COpenGLDriver::setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount)
{
    for (s32 i = 0; i < constantAmount; ++i)
        extGlProgramLocalParameter4fv(GL_FRAGMENT_PROGRAM_ARB, (GLuint)(startRegister + i), data + 4 * i);
}

namespace {

bool refuseConstantByName()
{
    logText("Error: Please call services->setPixelShaderConstant(), not VideoDriver->setPixelShaderConstant().",
            LOG_INFORMATION);
    return false;
}

} // namespace

bool COpenGLDriver::setVertexShaderConstant(const c8* /*name*/, const f32* /*floats*/, s32 /*count*/)
{
    return refuseConstantByName();
}

bool COpenGLDriver::setPixelShaderConstant(const c8* /*name*/, const f32* /*floats*/, s32 /*count*/)
{
    return refuseConstantByName();
}

// ---- GPU programming services ---------------------------------------------------------
// A renderer registers itself when its programs build; the table then holds it.

s32 COpenGLDriver::addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
                                     IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                     s32 userData)
{
    flush2DQuads();
    s32 materialType = -1;
    IMaterialRenderer* renderer =
        new COpenGLShaderMaterialRenderer(this, materialType, vertexShaderProgram, pixelShaderProgram, callback,
                                          getMaterialRenderer(baseMaterial), userData);
    renderer->drop();
    return materialType;
}

s32 COpenGLDriver::addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
                                              u32 vsCompileTarget, const c8* pixelShaderProgram,
                                              const c8* pixelShaderEntryPointName, u32 psCompileTarget,
                                              IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                              s32 userData)
{
    flush2DQuads();
    s32 materialType = -1;
    IMaterialRenderer* renderer = new COpenGLSLMaterialRenderer(
        this, materialType, vertexShaderProgram, vertexShaderEntryPointName, vsCompileTarget, pixelShaderProgram,
        pixelShaderEntryPointName, psCompileTarget, callback, getMaterialRenderer(baseMaterial), userData);
    renderer->drop();
    return materialType;
}

} // namespace video
} // namespace tarn
