// The built-in material types: indices into the driver's table of material renderers.
#ifndef TARN_VIDEO_E_MATERIAL_TYPES_H
#define TARN_VIDEO_E_MATERIAL_TYPES_H

#include "engine/core/tarnMath.h"
#include "engine/core/tarnTypes.h"

namespace tarn {
namespace video {

enum E_MATERIAL_TYPE
{
    EMT_SOLID = 0,
    EMT_SOLID_2_LAYER,
    EMT_LIGHTMAP,
    EMT_LIGHTMAP_ADD,
    EMT_LIGHTMAP_M2,
    EMT_LIGHTMAP_M4,
    EMT_LIGHTMAP_LIGHT,
    EMT_LIGHTMAP_LIGHT_M2,
    EMT_LIGHTMAP_LIGHT_M4,
    EMT_DETAIL_MAP,
    EMT_SPHERE_MAP,
    EMT_REFLECTION_2_LAYER,
    EMT_TRANSPARENT_ADD_COLOR,
    EMT_TRANSPARENT_ALPHA_CHANNEL,
    EMT_TRANSPARENT_ALPHA_CHANNEL_REF,
    EMT_TRANSPARENT_VERTEX_ALPHA,
    EMT_TRANSPARENT_REFLECTION_2_LAYER,
    EMT_NORMALMAP_SOLID,
    EMT_NORMALMAP_TRANSPARENT_ADD_COLOR,
    EMT_NORMALMAP_TRANSPARENT_VERTEX_ALPHA,
    EMT_PARALLAX_MAP_SOLID,
    EMT_PARALLAX_MAP_TRANSPARENT_ADD_COLOR,
    EMT_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA,
    EMT_ONETEXTURE_BLEND
};

// Blend factors packed into the first type parameter of EMT_ONETEXTURE_BLEND.
enum E_BLEND_FACTOR
{
    EBF_ZERO = 0,
    EBF_ONE,
    EBF_DST_COLOR,
    EBF_ONE_MINUS_DST_COLOR,
    EBF_SRC_COLOR,
    EBF_ONE_MINUS_SRC_COLOR,
    EBF_SRC_ALPHA,
    EBF_ONE_MINUS_SRC_ALPHA,
    EBF_DST_ALPHA,
    EBF_ONE_MINUS_DST_ALPHA,
    EBF_SRC_ALPHA_SATURATE
};

// Texture colour multiplier of EMT_ONETEXTURE_BLEND. The parameter is the float of
// (modulate << 16) | (source factor << 8) | destination factor.
enum E_MODULATE_FUNC
{
    EMFN_MODULATE_1X = 1,
    EMFN_MODULATE_2X = 2,
    EMFN_MODULATE_4X = 4
};

// The fields of EMT_ONETEXTURE_BLEND's parameter. The parameter comes from files, so one that
// is no s32 (NaN, infinite or out of range) reads as -2147483648: zero factors and multiplier.
struct SOneTextureBlend
{
    u32 Source;
    u32 Destination;
    u32 Modulation;
};

inline SOneTextureBlend unpackOneTextureBlend(f32 param)
{
    const u32 packed = static_cast<u32>(core::truncateToS32(param));
    return {(packed >> 8) & 0xFF, packed & 0xFF, (packed >> 16) & 0xFF};
}

// The factor reads the source or the destination alpha.
inline bool isAlphaFactor(u32 factor)
{
    return factor >= EBF_SRC_ALPHA && factor <= EBF_SRC_ALPHA_SATURATE;
}

// Renderer names of the 24 built-in types, closed by a null pointer; also the literals of
// a material's "Type" attribute.
const c8* const sBuiltInMaterialTypeNames[] = {
    "solid",
    "solid_2layer",
    "lightmap",
    "lightmap_add",
    "lightmap_m2",
    "lightmap_m4",
    "lightmap_light",
    "lightmap_light_m2",
    "lightmap_light_m4",
    "detail_map",
    "sphere_map",
    "reflection_2layer",
    "trans_add",
    "trans_alphach",
    "trans_alphach_ref",
    "trans_vertex_alpha",
    "trans_reflection_2layer",
    "normalmap_solid",
    "normalmap_trans_add",
    "normalmap_trans_vertexalpha",
    "parallaxmap_solid",
    "parallaxmap_trans_add",
    "parallaxmap_trans_vertexalpha",
    "onetexture_blend",
    nullptr,
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_E_MATERIAL_TYPES_H
