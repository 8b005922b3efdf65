// The size and pixel-format rules that both Direct3D textures follow, in the engine's own
// terms and free of any Direct3D header; each texture maps the result onto its API's format.
#ifndef TARN_VIDEO_D3D_D3D_TEXTURE_FORMAT_H
#define TARN_VIDEO_D3D_D3D_TEXTURE_FORMAT_H

#include "engine/core/dimension2d.h"
#include "engine/video/IImage.h"

namespace tarn {
namespace video {

// Each side raised to the next power of two.
core::dimension2d<s32> powerOfTwoSize(const core::dimension2d<s32>& size);

// The format of a texture made from an image of imageFormat. The creation mode is the first
// of speed, 16 bit, 32 bit and quality among flags (none counts as speed); without an alpha
// channel the 32-bit format loses its alpha byte and A1R5G5B5 becomes R5G6B5.
E_COLOR_FORMAT textureColorFormat(u32 flags, E_COLOR_FORMAT imageFormat, bool noAlphaChannel);

// The 16-bit format that replaces format when the device refuses it: A8R8G8B8 becomes
// A1R5G5B5 and R8G8B8 becomes R5G6B5. False, with format unchanged, for a 16-bit format.
bool sixteenBitFallback(E_COLOR_FORMAT& format);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_D3D_TEXTURE_FORMAT_H
