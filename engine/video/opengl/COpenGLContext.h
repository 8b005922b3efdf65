// The GL rendering context of the OpenGL driver: the one platform-specific part of the
// driver. Each platform implements this same class in its own file (COpenGLContextSDL.cpp,
// COpenGLContextWGL.cpp); the platform's handles live in SPlatformData, which only that
// file defines.
#ifndef TARN_VIDEO_OPENGL_C_OPEN_GL_CONTEXT_H
#define TARN_VIDEO_OPENGL_C_OPEN_GL_CONTEXT_H

#include "engine/core/dimension2d.h"
#include "engine/core/tarnTypes.h"
#include "engine/device/SDeviceCreationParameters.h"
#include "engine/video/IImage.h"
#include "engine/video/SExposedVideoData.h"

namespace tarn {
namespace video {

class COpenGLContext
{
public:
    COpenGLContext();
    // Releases the context when destroy was not called.
    ~COpenGLContext();

    // Creates the context on the window params.WindowId and makes it current there. The
    // pixel format is chosen in passes (as asked; without stencil buffer; depth 24; depth
    // 16 unless Bits is 16), with multisampling first when params.AntiAlias is set. Giving
    // up the stencil buffer logs a warning and clears params.Stencilbuffer; a platform that
    // must make the window again for another format stores the new one in params.WindowId.
    // On failure the error is logged, nothing is kept and the result is false.
    bool create(SDeviceCreationParameters& params);

    // Makes the context current on windowId; null means the window of create. False when
    // that window cannot take the context.
    bool makeCurrent(void* windowId);

    // Presents the back buffer of the current window.
    bool swapBuffers();

    // 1 waits for the vertical retrace, 0 does not. Nothing when the platform cannot.
    void setSwapInterval(s32 interval);

    // Address of a GL entry point, or null. On some platforms an address comes back for
    // names the implementation does not support: gate every use on the GL version or the
    // extension that provides it.
    void* getProcAddress(const c8* name) const;

    // Releases the context (logging the release warnings) and whatever create acquired.
    // Safe to call more than once.
    void destroy();

    // Colour format of the chosen pixel format.
    E_COLOR_FORMAT getColorFormat() const;

    // The native handles of the current window: device context (or null), GL context,
    // window.
    const SExposedVideoData& getExposedData() const;

    // Drawable size in pixels of the window the context is current on.
    core::dimension2d<s32> getDrawableSize() const;

private:
    struct SPlatformData;

    COpenGLContext(const COpenGLContext&) = delete;
    COpenGLContext& operator=(const COpenGLContext&) = delete;

    SPlatformData* Data;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_OPENGL_C_OPEN_GL_CONTEXT_H
