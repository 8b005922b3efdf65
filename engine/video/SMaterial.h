// The material record: renderer type, colours, parameters, four texture layers and the
// render-state flags. Drivers compare materials to decide whether states must be set again.
#ifndef TARN_VIDEO_S_MATERIAL_H
#define TARN_VIDEO_S_MATERIAL_H

#include "engine/video/EMaterialFlags.h"
#include "engine/video/EMaterialTypes.h"
#include "engine/video/SColor.h"
#include "engine/video/SMaterialLayer.h"

namespace tarn {
namespace video {

const u32 MATERIAL_MAX_TEXTURES = 4;

class SMaterial
{
public:
    SMaterial()
        : MaterialType(EMT_SOLID), AmbientColor(0xFFFFFFFF), DiffuseColor(0xFFFFFFFF), EmissiveColor(0),
          SpecularColor(0xFFFFFFFF), Shininess(0.f), MaterialTypeParam(0.f), MaterialTypeParam2(0.f), Thickness(1.f),
          Wireframe(false), PointCloud(false), GouraudShading(true), Lighting(true), ZWriteEnable(true),
          BackfaceCulling(true), FrontfaceCulling(false), FogEnable(false), NormalizeNormals(false), ZBuffer(1)
    {
    }

    SMaterial(const SMaterial& other) { *this = other; }

    SMaterial& operator=(const SMaterial& other)
    {
        if (this == &other)
            return *this;
        MaterialType = other.MaterialType;
        AmbientColor = other.AmbientColor;
        DiffuseColor = other.DiffuseColor;
        EmissiveColor = other.EmissiveColor;
        SpecularColor = other.SpecularColor;
        Shininess = other.Shininess;
        MaterialTypeParam = other.MaterialTypeParam;
        MaterialTypeParam2 = other.MaterialTypeParam2;
        Thickness = other.Thickness;
        for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
            TextureLayer[i] = other.TextureLayer[i];
        Wireframe = other.Wireframe;
        PointCloud = other.PointCloud;
        GouraudShading = other.GouraudShading;
        Lighting = other.Lighting;
        ZWriteEnable = other.ZWriteEnable;
        BackfaceCulling = other.BackfaceCulling;
        FrontfaceCulling = other.FrontfaceCulling;
        FogEnable = other.FogEnable;
        NormalizeNormals = other.NormalizeNormals;
        ZBuffer = other.ZBuffer;
        return *this;
    }

    // Flags outside E_MATERIAL_FLAG change nothing.
    void setFlag(E_MATERIAL_FLAG flag, bool value)
    {
        switch (flag) {
        case EMF_WIREFRAME: Wireframe = value; break;
        case EMF_POINT_CLOUD: PointCloud = value; break;
        case EMF_GOURAUD_SHADING: GouraudShading = value; break;
        case EMF_LIGHTING: Lighting = value; break;
        case EMF_ZBUFFER: ZBuffer = value ? 1 : 0; break;
        case EMF_ZWRITE_ENABLE: ZWriteEnable = value; break;
        case EMF_BACKFACE_CULLING: BackfaceCulling = value; break;
        case EMF_FRONTFACE_CULLING: FrontfaceCulling = value; break;
        case EMF_FOG_ENABLE: FogEnable = value; break;
        case EMF_NORMALIZE_NORMALS: NormalizeNormals = value; break;
        case EMF_BILINEAR_FILTER:
            for (SMaterialLayer& layer : TextureLayer)
                layer.BilinearFilter = value;
            break;
        case EMF_TRILINEAR_FILTER:
            for (SMaterialLayer& layer : TextureLayer)
                layer.TrilinearFilter = value;
            break;
        case EMF_ANISOTROPIC_FILTER:
            for (SMaterialLayer& layer : TextureLayer)
                layer.AnisotropicFilter = value;
            break;
        case EMF_TEXTURE_WRAP:
            // true is ETC_CLAMP, false ETC_REPEAT.
            for (SMaterialLayer& layer : TextureLayer)
                layer.TextureWrap = value ? ETC_CLAMP : ETC_REPEAT;
            break;
        }
    }

    // Floats compare as floats, so a NaN parameter always differs.
    bool operator!=(const SMaterial& other) const
    {
        if (MaterialType != other.MaterialType || AmbientColor != other.AmbientColor
            || DiffuseColor != other.DiffuseColor || EmissiveColor != other.EmissiveColor
            || SpecularColor != other.SpecularColor || Shininess != other.Shininess
            || MaterialTypeParam != other.MaterialTypeParam || MaterialTypeParam2 != other.MaterialTypeParam2
            || Thickness != other.Thickness || Wireframe != other.Wireframe || PointCloud != other.PointCloud
            || GouraudShading != other.GouraudShading || Lighting != other.Lighting || ZBuffer != other.ZBuffer
            || ZWriteEnable != other.ZWriteEnable || BackfaceCulling != other.BackfaceCulling
            || FrontfaceCulling != other.FrontfaceCulling || FogEnable != other.FogEnable
            || NormalizeNormals != other.NormalizeNormals)
            return true;
        for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
            if (TextureLayer[i] != other.TextureLayer[i])
                return true;
        return false;
    }

    bool operator==(const SMaterial& other) const { return !(*this != other); }

    void setTexture(u32 layer, ITexture* texture)
    {
        if (layer < MATERIAL_MAX_TEXTURES)
            TextureLayer[layer].setTexture(texture);
    }

    ITexture* getTexture(u32 layer) const
    {
        return layer < MATERIAL_MAX_TEXTURES ? TextureLayer[layer].Texture : nullptr;
    }

    u32 MaterialType;
    SColor AmbientColor;
    SColor DiffuseColor;
    SColor EmissiveColor;
    SColor SpecularColor;
    f32 Shininess;
    f32 MaterialTypeParam;
    f32 MaterialTypeParam2;
    // Point size and line width.
    f32 Thickness;
    SMaterialLayer TextureLayer[MATERIAL_MAX_TEXTURES];
    // Wireframe wins over PointCloud when both are set.
    bool Wireframe;
    bool PointCloud;
    bool GouraudShading;
    bool Lighting;
    bool ZWriteEnable;
    bool BackfaceCulling;
    bool FrontfaceCulling;
    bool FogEnable;
    bool NormalizeNormals;
    // The depth test: 0 off, 1 less-or-equal, 2 equal.
    u8 ZBuffer;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_S_MATERIAL_H
