// The Cinder driver's vertex pipeline: the vertex cache, lighting in view space, clipping
// in homogeneous clip space, projection, culling, the texture level of detail per triangle,
// and the 3D line and the four-colour 2D rectangle drawn through the same machinery.
#include <cmath>
#include <cstring>

#include "engine/core/tarnLog.h"
#include "engine/video/S3DVertex.h"
#include "engine/video/software/CCinderVideoDriver.h"

namespace tarn {
namespace video {

namespace {

struct SVertexFormat
{
    u32 Bits;
    u32 Size;
    u32 TexturePairs;
};

SVertexFormat formatOf(E_VERTEX_TYPE type)
{
    switch (type) {
    case EVT_2TCOORDS:
        return {0x00120000, (u32)sizeof(S3DVertex2TCoords), 2};
    case EVT_TANGENTS:
        return {0x00120000, (u32)sizeof(S3DVertexTangents), 2};
    default:
        return {0x00110000, (u32)sizeof(S3DVertex), 1};
    }
}

static_assert(sizeof(S3DVertex) == 36 && sizeof(S3DVertex2TCoords) == 44 && sizeof(S3DVertexTangents) == 60,
              "source vertices keep their sizes");

// Near, far, right, left, top, bottom: inside where the dot product is 0 or less.
const f32 sClipPlanes[6][4] = {{0.f, 0.f, -1.f, -1.f}, {0.f, 0.f, 1.f, -1.f}, {1.f, 0.f, 0.f, -1.f},
                               {-1.f, 0.f, 0.f, -1.f}, {0.f, 1.f, 0.f, -1.f}, {0.f, -1.f, 0.f, -1.f}};

const u32 TEXTURE_COORDINATES_OFFSET = 28;

f32 planeDistance(const f32* position, u32 plane)
{
    const f32* p = sClipPlanes[plane];
    return position[0] * p[0] + position[1] * p[1] + position[2] * p[2] + position[3] * p[3];
}

// The exponent of value as a float, sign ignored.
s32 binaryExponent(f32 value)
{
    u32 bits;
    std::memcpy(&bits, &value, 4);
    return (s32)((bits >> 23) & 0xFF) - 127;
}

void transformPoint(const core::matrix4& m, f32 x, f32 y, f32 z, f32 w, f32* out)
{
    for (u32 i = 0; i < 4; ++i)
        out[i] = m[i] * x + m[4 + i] * y + m[8 + i] * z + m[12 + i] * w;
}

void normalize3(f32* v)
{
    const f32 length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.f)
        for (u32 i = 0; i < 3; ++i)
            v[i] /= length;
}

f32 dot3(const f32* a, const f32* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void colourToFloats(const SColorf& color, f32* out)
{
    out[0] = color.a;
    out[1] = color.r;
    out[2] = color.g;
    out[3] = color.b;
}

u32 texturePairsOf(u32 flag)
{
    return (flag >> 16) & 0xF;
}

u32 coloursOf(u32 flag)
{
    return (flag >> 20) & 0xF;
}

CSoftwareTexture2* cinderTexture(ITexture* texture)
{
    return texture && texture->getDriverType() == DRIVER_CINDER ? static_cast<CSoftwareTexture2*>(texture) : nullptr;
}

} // namespace

// ---- lights ---------------------------------------------------------------------------

void CCinderVideoDriver::deleteAllDynamicLights()
{
    ShaderLights.set_used(0);
    CNullDriver::deleteAllDynamicLights();
}

void CCinderVideoDriver::addDynamicLight(const SLight& light)
{
    if (ShaderLights.size() >= MAX_LIGHTS)
        return;
    SCinderShaderLight l;
    l.Light = light;
    // A direction is not moved by the view's translation.
    const f32 w = light.Type == ELT_DIRECTIONAL ? 0.f : 1.f;
    transformPoint(Transformation[ETS_VIEW].Matrix, light.Position.X, light.Position.Y, light.Position.Z, w,
                   l.Position);
    if (light.Type == ELT_DIRECTIONAL)
        normalize3(l.Position);
    l.ConstantAttenuation = light.Attenuation.X;
    l.LinearAttenuation = light.Attenuation.Y;
    l.QuadraticAttenuation = light.Attenuation.Z;
    colourToFloats(light.AmbientColor, l.AmbientColor);
    colourToFloats(light.DiffuseColor, l.DiffuseColor);
    colourToFloats(light.SpecularColor, l.SpecularColor);
    ShaderLights.push_back(l);
    CNullDriver::addDynamicLight(light);
}

void CCinderVideoDriver::lightVertex(f32* color, const u8* source) const
{
    const S3DVertex* vertex = reinterpret_cast<const S3DVertex*>(source);
    if (!Material.org.Lighting) {
        cinderColourToFloats(vertex->Color, color);
        return;
    }
    if (ShaderLights.empty()) {
        for (u32 i = 0; i < 4; ++i)
            color[i] = Material.EmissiveColor[i];
        return;
    }

    f32 p[4];
    transformPoint(Transformation[ETS_WORLD_VIEW].Matrix, vertex->Pos.X, vertex->Pos.Y, vertex->Pos.Z, 1.f, p);
    if (p[3] != 0.f)
        for (u32 i = 0; i < 3; ++i)
            p[i] /= p[3];
    f32 view[3] = {p[0], p[1], p[2]};
    normalize3(view);
    const core::matrix4& normalMatrix = Transformation[ETS_WORLD_VIEW_INVERSE_TRANSPOSED].Matrix;
    f32 n[4];
    transformPoint(normalMatrix, vertex->Normal.X, vertex->Normal.Y, vertex->Normal.Z, 0.f, n);
    if (Material.org.NormalizeNormals)
        normalize3(n);

    f32 ambient[4] = {0.f, 0.f, 0.f, 0.f};
    f32 diffuse[4] = {0.f, 0.f, 0.f, 0.f};
    f32 specular[4] = {0.f, 0.f, 0.f, 0.f};
    for (u32 i = 0; i < ShaderLights.size(); ++i) {
        const SCinderShaderLight& light = ShaderLights[i];
        f32 attenuation = 1.f;
        f32 l[3];
        f32 h[3];
        if (light.Light.Type == ELT_DIRECTIONAL) {
            for (u32 k = 0; k < 3; ++k)
                l[k] = light.Position[k];
            h[0] = l[0];
            h[1] = l[1];
            h[2] = l[2] - 1.f;
        } else {
            // Spot lights shine as point lights.
            for (u32 k = 0; k < 3; ++k)
                l[k] = light.Position[k] - p[k];
            const f32 d = std::sqrt(dot3(l, l));
            attenuation = 1.f / (light.ConstantAttenuation + light.LinearAttenuation * d
                                 + light.QuadraticAttenuation * d * d);
            normalize3(l);
            for (u32 k = 0; k < 3; ++k)
                h[k] = l[k] - view[k];
        }
        normalize3(h);
        const f32 nDotL = core::max_(dot3(n, l), 0.f);
        const f32 nDotH = core::max_(dot3(n, h), 0.f);
        const f32 specularTerm = nDotL != 0.f ? std::pow(nDotH, Material.org.Shininess) : 0.f;
        for (u32 k = 0; k < 4; ++k) {
            ambient[k] += attenuation * light.AmbientColor[k];
            diffuse[k] += attenuation * nDotL * light.DiffuseColor[k];
            specular[k] += attenuation * specularTerm * light.SpecularColor[k];
        }
    }
    for (u32 k = 0; k < 4; ++k) {
        const f32 sum = GlobalAmbient[k] + Material.EmissiveColor[k] + Material.AmbientColor[k] * ambient[k]
                      + Material.DiffuseColor[k] * diffuse[k] + Material.SpecularColor[k] * specular[k];
        color[k] = core::clamp(sum, 0.f, 1.f);
    }
}

// ---- vertex cache ---------------------------------------------------------------------

void CCinderVideoDriver::drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList,
                                                 u32 primitiveCount, E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType,
                                                 E_INDEX_TYPE iType)
{
    if (!checkPrimitiveCount(primitiveCount))
        return;
    CNullDriver::drawVertexPrimitiveList(vertices, vertexCount, indexList, primitiveCount, vType, pType, iType);
    if (iType != EIT_16BIT) {
        logText("Software driver can not render 32bit buffers", LOG_ERROR);
        return;
    }
    if (!CurrentShader || !RenderTargetSurface || !vertices || !indexList || !primitiveCount)
        return;
    // Only triangle lists and fans are drawn.
    if (pType != EPT_TRIANGLES && pType != EPT_TRIANGLE_FAN)
        return;

    const bool fan = pType == EPT_TRIANGLE_FAN;
    const u64 indexCount = fan ? (u64)primitiveCount + 2 : (u64)primitiveCount * 3;
    if (indexCount > 0xFFFFFFFFull)
        return;
    const u16* indices = static_cast<const u16*>(indexList);
    // A draw whose indices reach past the vertices is dropped whole.
    for (u64 i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
            return;

    const SVertexFormat format = formatOf(vType);
    Source.Vertices = static_cast<const u8*>(vertices);
    Source.VertexCount = vertexCount;
    Source.Indices = indices;
    Source.IndexCount = (u32)indexCount;
    Source.IndicesPrefetched = 0;
    Source.IndexStart = 0;
    Source.PrimitivePitch = fan ? 1 : 3;
    Source.VertexSize = format.Size;
    Source.TexturePairs = format.TexturePairs;
    Source.FormatBits = format.Bits;
    Source.Fan = fan;
    for (SCacheTag& tag : CacheTag)
        tag = {-1, -1};

    for (u32 primitive = 0; primitive < primitiveCount; ++primitive) {
        if (Source.IndicesPrefetched < Source.IndexStart + 3 && Source.IndicesPrefetched < Source.IndexCount)
            refillVertexCache();
        const u32 start = Source.IndexStart;
        const u32 a = fan ? indices[0] : indices[start];
        const u32 b = indices[start + 1];
        const u32 c = indices[start + 2];
        Source.IndexStart += Source.PrimitivePitch;
        drawTriangleOfSlots(slotOf(a), slotOf(b), slotOf(c));
    }
}

void CCinderVideoDriver::refillVertexCache()
{
    // A fan's first vertex stays in the cache: every triangle of the fan uses it.
    u32 collected[CACHE_SLOTS];
    u32 count = 0;
    if (Source.Fan)
        collected[count++] = Source.Indices[0];
    u32 next = Source.IndexStart;
    for (; next < Source.IndexCount; ++next) {
        const u32 index = Source.Indices[next];
        bool known = false;
        for (u32 i = 0; i < count && !known; ++i)
            known = collected[i] == index;
        if (known)
            continue;
        if (count == CACHE_SLOTS)
            break;
        collected[count++] = index;
    }
    Source.IndicesPrefetched = next;

    for (SCacheTag& tag : CacheTag)
        tag.InUse = 0;
    bool cached[CACHE_SLOTS];
    for (u32 i = 0; i < count; ++i) {
        cached[i] = false;
        for (SCacheTag& tag : CacheTag) {
            if (tag.Index == (s32)collected[i]) {
                tag.InUse = 1;
                cached[i] = true;
            }
        }
    }
    for (u32 i = 0; i < count; ++i) {
        if (cached[i])
            continue;
        for (u32 slot = 0; slot < CACHE_SLOTS; ++slot) {
            if (!CacheTag[slot].InUse) {
                fillVertexCache(collected[i], slot);
                CacheTag[slot].InUse = 1;
                break;
            }
        }
    }
}

u32 CCinderVideoDriver::slotOf(u32 index) const
{
    for (u32 slot = 0; slot < CACHE_SLOTS; ++slot)
        if (CacheTag[slot].Index == (s32)index)
            return slot;
    return 0;
}

void CCinderVideoDriver::fillVertexCache(u32 index, u32 slot)
{
    CacheTag[slot] = {(s32)index, 0};
    const u8* source = Source.Vertices + (size_t)index * Source.VertexSize;
    const S3DVertex* vertex = reinterpret_cast<const S3DVertex*>(source);
    SCinderVertex* pair = VertexCache.data() + slot * 2;

    transformPoint(Transformation[ETS_CURRENT].Matrix, vertex->Pos.X, vertex->Pos.Y, vertex->Pos.Z, 1.f,
                   pair[0].Pos);
    lightVertex(pair[0].Color, source);
    transformTextureCoordinates(pair, source);
    pair[0].Flag = Source.FormatBits | clipFlags(pair[0].Pos);
    pair[1].Flag = Source.FormatBits;
    if ((pair[0].Flag & CINDER_INSIDE_ALL_PLANES) == CINDER_INSIDE_ALL_PLANES)
        project(pair);
}

void CCinderVideoDriver::transformTextureCoordinates(SCinderVertex* out, const u8* source) const
{
    for (u32 i = 0; i < 2; ++i) {
        f32 uv[2] = {0.f, 0.f};
        if (i < Source.TexturePairs)
            std::memcpy(uv, source + TEXTURE_COORDINATES_OFFSET + i * 8, 8);
        if (!Transformation[ETS_TEXTURE_0].IsIdentity && i < Source.TexturePairs) {
            const core::matrix4& m = Transformation[ETS_TEXTURE_0 + i].Matrix;
            const f32 u = m[0] * uv[0] + m[4] * uv[1] + m[8];
            const f32 v = m[1] * uv[0] + m[5] * uv[1] + m[9];
            uv[0] = u;
            uv[1] = v;
            if (Material.org.TextureLayer[i].TextureWrap != ETC_REPEAT) {
                uv[0] = core::clamp(uv[0], 0.f, 1.f);
                uv[1] = core::clamp(uv[1], 0.f, 1.f);
            }
        }
        out[0].Tex[i][0] = uv[0];
        out[0].Tex[i][1] = uv[1];
    }
}

u32 CCinderVideoDriver::clipFlags(const f32* position) const
{
    u32 flags = 0;
    for (u32 plane = 0; plane < 6; ++plane)
        if (planeDistance(position, plane) <= 0.f)
            flags |= 1u << plane;
    return flags;
}

// ---- clipping and projection ----------------------------------------------------------

u32 CCinderVideoDriver::clipToHyperPlane(SCinderVertex* dest, const SCinderVertex* source, u32 count,
                                         u32 plane) const
{
    const u32 capacity = CurrentOut.size() / 2;
    u32 emitted = 0;
    const SCinderVertex* b = source + (count - 1) * 2;
    f32 db = planeDistance(b->Pos, plane);
    for (u32 i = 0; i < count && emitted + 2 <= capacity; ++i) {
        const SCinderVertex* a = source + i * 2;
        const f32 da = planeDistance(a->Pos, plane);
        const bool aInside = da <= 0.f;
        if (aInside != (db <= 0.f)) {
            SCinderVertex* out = dest + emitted++ * 2;
            const f32 t = db / (db - da);
            for (u32 k = 0; k < 4; ++k)
                out->Pos[k] = b->Pos[k] + (a->Pos[k] - b->Pos[k]) * t;
            for (u32 k = 0; k < 4 && coloursOf(b->Flag) > 0; ++k)
                out->Color[k] = b->Color[k] + (a->Color[k] - b->Color[k]) * t;
            for (u32 pair = 0; pair < texturePairsOf(b->Flag) && pair < 2; ++pair)
                for (u32 k = 0; k < 2; ++k)
                    out->Tex[pair][k] = b->Tex[pair][k] + (a->Tex[pair][k] - b->Tex[pair][k]) * t;
            out[0].Flag = b->Flag & CINDER_FORMAT_MASK;
            out[1].Flag = out[0].Flag;
        }
        if (aInside) {
            SCinderVertex* out = dest + emitted++ * 2;
            out[0] = a[0];
            out[1] = a[1];
        }
        b = a;
        db = da;
    }
    return emitted;
}

u32 CCinderVideoDriver::clipToFrustum(u32 count, u32 minimum)
{
    SCinderVertex* source = CurrentOut.data();
    SCinderVertex* dest = Temp.data();
    for (u32 plane = 0; plane < 6; ++plane) {
        count = clipToHyperPlane(dest, source, count, plane);
        if (count < minimum)
            return count;
        SCinderVertex* swap = source;
        source = dest;
        dest = swap;
    }
    return count;
}

void CCinderVideoDriver::project(SCinderVertex* pair) const
{
    const core::matrix4& m = Transformation[ETS_CLIPSCALE].Matrix;
    const SCinderVertex& in = pair[0];
    SCinderVertex& out = pair[1];
    out.Flag = in.Flag | CINDER_PROJECTED;
    const f32 iw = 1.f / in.Pos[3];
    out.Pos[0] = (in.Pos[0] * m[0] + in.Pos[3] * m[12]) * iw;
    out.Pos[1] = (in.Pos[1] * m[5] + in.Pos[3] * m[13]) * iw;
    out.Pos[2] = in.Pos[2];
    out.Pos[3] = iw;
    for (u32 k = 0; k < 4; ++k)
        out.Color[k] = in.Color[k] * iw;
}

// ---- triangles ------------------------------------------------------------------------

bool CCinderVideoDriver::isCulled(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) const
{
    const f32 area = (c->Pos[1] - a->Pos[1]) * (b->Pos[0] - a->Pos[0]) - (b->Pos[1] - a->Pos[1]) * (c->Pos[0] - a->Pos[0]);
    return (Material.org.BackfaceCulling && area <= 0.f) || (Material.org.FrontfaceCulling && area >= 0.f);
}

f32 CCinderVideoDriver::texelArea(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c,
                                  u32 layer) const
{
    const f32* t0 = a->Tex[layer];
    const f32* t1 = b->Tex[layer];
    const f32* t2 = c->Tex[layer];
    return (t2[1] - t0[1]) * (t1[0] - t0[0]) - (t1[1] - t0[1]) * (t2[0] - t0[0]);
}

void CCinderVideoDriver::chooseTextureLevels(SCinderVertex* const* pairs, u32 count, u32 texturePairs)
{
    const SCinderVertex* a = pairs[0] + 1;
    const SCinderVertex* b = pairs[1] + 1;
    const SCinderVertex* c = pairs[2] + 1;
    const f32 area = (c->Pos[1] - a->Pos[1]) * (b->Pos[0] - a->Pos[0]) - (b->Pos[1] - a->Pos[1]) * (c->Pos[0] - a->Pos[0]);
    for (u32 layer = 0; layer < 2; ++layer) {
        CSoftwareTexture2* texture = layer < texturePairs ? cinderTexture(Material.org.getTexture(layer)) : nullptr;
        if (!texture || !texture->getImage()) {
            CurrentShader->setTexture(layer, nullptr, 0);
            continue;
        }
        const core::dimension2d<s32>& base = texture->getImage()->getDimension();
        const f32 texels = texelArea(pairs[0], pairs[1], pairs[2], layer) * (f32)base.Width * (f32)base.Height;
        CurrentShader->setTexture(layer, texture, binaryExponent(texels / area));
        const core::dimension2d<s32>& size = texture->getSize();
        for (u32 i = 0; i < count; ++i) {
            SCinderVertex* pair = pairs[i];
            pair[1].Tex[layer][0] = pair[0].Tex[layer][0] * (f32)size.Width * pair[1].Pos[3];
            pair[1].Tex[layer][1] = pair[0].Tex[layer][1] * (f32)size.Height * pair[1].Pos[3];
        }
    }
}

void CCinderVideoDriver::drawTriangleOfSlots(u32 a, u32 b, u32 c)
{
    SCinderVertex* pairs[3] = {VertexCache.data() + a * 2, VertexCache.data() + b * 2, VertexCache.data() + c * 2};
    const u32 flagsOr = pairs[0]->Flag | pairs[1]->Flag | pairs[2]->Flag;
    const u32 flagsAnd = pairs[0]->Flag & pairs[1]->Flag & pairs[2]->Flag;
    if ((flagsOr & CINDER_INSIDE_ALL_PLANES) != CINDER_INSIDE_ALL_PLANES)
        return;
    if ((flagsAnd & CINDER_INSIDE_ALL_PLANES) == CINDER_INSIDE_ALL_PLANES) {
        if (isCulled(pairs[0] + 1, pairs[1] + 1, pairs[2] + 1))
            return;
        chooseTextureLevels(pairs, 3, Source.TexturePairs);
        CurrentShader->drawTriangle(pairs[0] + 1, pairs[1] + 1, pairs[2] + 1);
        return;
    }
    drawClipped(pairs, true, Source.TexturePairs);
}

void CCinderVideoDriver::drawClipped(SCinderVertex* const* pairs, bool culled, u32 texturePairs)
{
    SCinderVertex* out = CurrentOut.data();
    for (u32 i = 0; i < 3; ++i) {
        out[i * 2] = pairs[i][0];
        out[i * 2 + 1] = pairs[i][1];
    }
    const u32 format = pairs[0]->Flag & CINDER_FORMAT_MASK;
    for (u32 i = 0; i < CurrentOut.size(); ++i) {
        CurrentOut.data()[i].Flag = format;
        Temp.data()[i].Flag = format;
    }
    const u32 count = clipToFrustum(3, 3);
    if (count < 3)
        return;
    drawPolygon(count, culled, texturePairs);
}

void CCinderVideoDriver::drawPolygon(u32 count, bool culled, u32 texturePairs)
{
    SCinderVertex* pairs[12] = {};
    for (u32 i = 0; i < count; ++i) {
        pairs[i] = CurrentOut.data() + i * 2;
        if (!(pairs[i][1].Flag & CINDER_PROJECTED))
            project(pairs[i]);
    }
    if (culled && isCulled(pairs[0] + 1, pairs[1] + 1, pairs[2] + 1))
        return;
    chooseTextureLevels(pairs, count, texturePairs);
    for (u32 i = 1; i + 1 < count; ++i)
        CurrentShader->drawTriangle(pairs[0] + 1, pairs[i] + 1, pairs[i + 1] + 1);
}

// ---- 3D lines and four-colour rectangles ----------------------------------------------

void CCinderVideoDriver::draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color)
{
    ICinderShader* wire = CinderShader[7];
    if (!wire || !RenderTargetSurface)
        return;
    SCinderVertex* out = CurrentOut.data();
    for (u32 i = 0; i < CurrentOut.size(); ++i) {
        out[i].Flag = 0;
        Temp.data()[i].Flag = 0;
    }
    const core::matrix4& m = Transformation[ETS_CURRENT].Matrix;
    transformPoint(m, start.X, start.Y, start.Z, 1.f, out[0].Pos);
    transformPoint(m, end.X, end.Y, end.Z, 1.f, out[2].Pos);
    const u32 count = clipToFrustum(2, 2);
    if (count < 2)
        return;

    wire->setRenderTarget(RenderTargetSurface, ViewPort);
    f32 lineColour[4];
    cinderColourToFloats(color, lineColour);
    for (u32 i = 0; i < count; ++i) {
        project(out + i * 2);
        std::memcpy(out[i * 2 + 1].Color, lineColour, sizeof(lineColour));
    }
    for (u32 i = 0; i + 1 < count; ++i)
        wire->drawLine(out + i * 2 + 1, out + i * 2 + 3);
}

void CCinderVideoDriver::draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorRightUp,
                                         SColor colorLeftDown, SColor colorRightDown, const core::rect<s32>* clip)
{
    ICinderShader* shader = CinderShader[19];
    if (!shader || !RenderTargetSurface)
        return;
    core::rect<s32> area = pos;
    if (!clip2DArea(area, clip))
        return;

    const s32 hw = ViewPort.getWidth() / 2;
    const s32 hh = ViewPort.getHeight() / 2;
    if (hw == 0 || hh == 0)
        return;
    const s32 x[4] = {area.UpperLeftCorner.X, area.LowerRightCorner.X, area.LowerRightCorner.X,
                      area.UpperLeftCorner.X};
    const s32 y[4] = {area.UpperLeftCorner.Y, area.UpperLeftCorner.Y, area.LowerRightCorner.Y,
                      area.LowerRightCorner.Y};
    const SColor colours[4] = {colorLeftUp, colorRightUp, colorRightDown, colorLeftDown};
    SCinderVertex* cache = VertexCache.data();
    for (u32 i = 0; i < 4; ++i) {
        CacheTag[i] = {(s32)i, 1};
        SCinderVertex* pair = cache + i * 2;
        pair[0].Pos[0] = (f32)(x[i] - hw) / (f32)hw;
        pair[0].Pos[1] = (f32)((ViewPort.getHeight() - hh) - y[i]) / (f32)hh;
        pair[0].Pos[2] = 0.f;
        pair[0].Pos[3] = 1.f;
        cinderColourToFloats(colours[i], pair[0].Color);
        pair[0].Flag = clipFlags(pair[0].Pos) | 0x00100000;
        pair[1].Flag = pair[0].Flag & CINDER_FORMAT_MASK;
        if ((pair[0].Flag & CINDER_INSIDE_ALL_PLANES) == CINDER_INSIDE_ALL_PLANES)
            project(pair);
    }
    shader->setRenderTarget(RenderTargetSurface, ViewPort);
    ICinderShader* current = CurrentShader;
    CurrentShader = shader;
    static const u32 triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const u32* t : triangles) {
        SCinderVertex* pairs[3] = {cache + t[0] * 2, cache + t[1] * 2, cache + t[2] * 2};
        if ((pairs[0]->Flag & pairs[1]->Flag & pairs[2]->Flag & CINDER_INSIDE_ALL_PLANES) == CINDER_INSIDE_ALL_PLANES)
            shader->drawTriangle(pairs[0] + 1, pairs[1] + 1, pairs[2] + 1);
        else
            drawClipped(pairs, false, 0);
    }
    CurrentShader = current;
}

} // namespace video
} // namespace tarn
