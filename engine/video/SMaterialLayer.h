// One texture layer of a material: the texture (held with a reference), its wrap mode,
// filters and an optional texture matrix that the layer owns.
#ifndef TARN_VIDEO_S_MATERIAL_LAYER_H
#define TARN_VIDEO_S_MATERIAL_LAYER_H

#include "engine/core/CMatrix4.h"
#include "engine/core/tarnAllocator.h"
#include "engine/video/ITexture.h"

namespace tarn {
namespace video {

enum E_TEXTURE_CLAMP
{
    ETC_REPEAT = 0,
    ETC_CLAMP,
    ETC_CLAMP_TO_EDGE,
    ETC_CLAMP_TO_BORDER,
    ETC_MIRROR
};

// Attribute literals of the clamp modes, closed by a null pointer.
const c8* const aTextureClampNames[] = {
    "texture_clamp_repeat",
    "texture_clamp_clamp",
    "texture_clamp_clamp_to_edge",
    "texture_clamp_clamp_to_border",
    "texture_clamp_mirror",
    nullptr,
};

class SMaterialLayer
{
public:
    SMaterialLayer()
        : Texture(nullptr), TextureWrap(ETC_REPEAT), BilinearFilter(true), TrilinearFilter(false),
          AnisotropicFilter(false), TextureMatrix(nullptr)
    {
    }

    SMaterialLayer(const SMaterialLayer& other)
        : Texture(nullptr), TextureWrap(ETC_REPEAT), BilinearFilter(true), TrilinearFilter(false),
          AnisotropicFilter(false), TextureMatrix(nullptr)
    {
        *this = other;
    }

    ~SMaterialLayer()
    {
        freeTextureMatrix();
        setTexture(nullptr);
    }

    SMaterialLayer& operator=(const SMaterialLayer& other)
    {
        if (this == &other)
            return *this;
        setTexture(other.Texture);
        if (!other.TextureMatrix)
            freeTextureMatrix();
        else
            getTextureMatrix() = *other.TextureMatrix;
        TextureWrap = other.TextureWrap;
        BilinearFilter = other.BilinearFilter;
        TrilinearFilter = other.TrilinearFilter;
        AnisotropicFilter = other.AnisotropicFilter;
        return *this;
    }

    // Drops the old texture and grabs the new one.
    void setTexture(ITexture* texture)
    {
        if (texture == Texture)
            return;
        if (texture)
            texture->grab();
        if (Texture)
            Texture->drop();
        Texture = texture;
    }

    // The texture matrix, allocated as an identity on first use.
    core::matrix4& getTextureMatrix()
    {
        if (!TextureMatrix) {
            TextureMatrix = MatrixAllocator.allocate(1);
            MatrixAllocator.construct(TextureMatrix, core::matrix4());
        }
        return *TextureMatrix;
    }

    // Identity when no matrix was set.
    core::matrix4 getTextureMatrix() const { return TextureMatrix ? *TextureMatrix : core::matrix4(); }

    bool hasTextureMatrix() const { return TextureMatrix != nullptr; }

    void setTextureMatrix(const core::matrix4& matrix) { getTextureMatrix() = matrix; }

    // A layer with a texture matrix and one without count as equal.
    bool operator!=(const SMaterialLayer& other) const
    {
        if (Texture != other.Texture || TextureWrap != other.TextureWrap || BilinearFilter != other.BilinearFilter
            || TrilinearFilter != other.TrilinearFilter || AnisotropicFilter != other.AnisotropicFilter)
            return true;
        return TextureMatrix && other.TextureMatrix && TextureMatrix != other.TextureMatrix
               && *TextureMatrix != *other.TextureMatrix;
    }

    bool operator==(const SMaterialLayer& other) const { return !(*this != other); }

    ITexture* Texture;
    u32 TextureWrap;
    bool BilinearFilter;
    bool TrilinearFilter;
    bool AnisotropicFilter;

private:
    void freeTextureMatrix()
    {
        if (!TextureMatrix)
            return;
        MatrixAllocator.destruct(TextureMatrix);
        MatrixAllocator.deallocate(TextureMatrix);
        TextureMatrix = nullptr;
    }

    core::tarnAllocator<core::matrix4> MatrixAllocator;
    core::matrix4* TextureMatrix;
};

// Reference-counted assignment of a layer's texture.
inline void assignTexture(SMaterialLayer& layer, ITexture* texture)
{
    layer.setTexture(texture);
}

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_S_MATERIAL_LAYER_H
