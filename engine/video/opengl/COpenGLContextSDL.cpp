// The GL context through SDL2. An SDL window takes its pixel format when it is made, so
// each format pass sets SDL's GL attributes and asks the window's host to make the window
// again before the context is created on it.
#include "engine/video/opengl/COpenGLContext.h"

#include <initializer_list>

#include <SDL.h>

#include "engine/core/tarnLog.h"
#include "engine/video/opengl/IGLWindowHost.h"
#include "engine/video/opengl/openGLHeaders.h"

namespace tarn {
namespace video {

struct COpenGLContext::SPlatformData
{
    SDL_Window* CreationWindow = nullptr;
    SDL_Window* CurrentWindow = nullptr;
    SDL_GLContext Context = nullptr;
    // The video driver shows nothing (offscreen, dummy), so a swap does not wait for the frame.
    bool SwapShowsNothing = false;
    E_COLOR_FORMAT ColorFormat = ECF_R5G6B5;
    SExposedVideoData Exposed;
};

namespace {

// The attributes of one format pass.
struct SFormatRequest
{
    int ColorBits;
    int DepthBits;
    bool Stencil;
    int Samples;
};

void applyAttributes(const SFormatRequest& request)
{
    const bool highColor = request.ColorBits != 16;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, highColor ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, highColor ? 8 : 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, highColor ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.DepthBits);
    // Shadow volumes count front and back faces, so one bit would not do.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request.Stencil ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, request.Samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, request.Samples);
}

int currentAttribute(SDL_GLattr attribute)
{
    int value = 0;
    SDL_GL_GetAttribute(attribute, &value);
    return value;
}

E_COLOR_FORMAT backBufferFormat()
{
    const bool alpha = currentAttribute(SDL_GL_ALPHA_SIZE) > 0;
    const bool eightBitRed = currentAttribute(SDL_GL_RED_SIZE) == 8;
    if (alpha)
        return eightBitRed ? ECF_A8R8G8B8 : ECF_A1R5G5B5;
    return eightBitRed ? ECF_R8G8B8 : ECF_R5G6B5;
}

IGLWindowHost* hostOf(SDL_Window* window)
{
    return static_cast<IGLWindowHost*>(SDL_GetWindowData(window, GLWindowHostDataName));
}

} // namespace

COpenGLContext::COpenGLContext() : Data(new SPlatformData)
{
}

COpenGLContext::~COpenGLContext()
{
    destroy();
    delete Data;
}

namespace {

// A context on window under the request, or null. The window is made again for the
// request when it has a host; params.WindowId follows it.
SDL_GLContext tryFormat(const SFormatRequest& request, SDeviceCreationParameters& params)
{
    applyAttributes(request);
    SDL_Window* window = static_cast<SDL_Window*>(params.WindowId);
    if (IGLWindowHost* host = hostOf(window)) {
        window = static_cast<SDL_Window*>(host->recreateWindow());
        params.WindowId = window;
        if (!window)
            return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context && request.Stencil && currentAttribute(SDL_GL_STENCIL_SIZE) == 0) {
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    return context;
}

// Multisampled formats first when asked for (4, then 2 samples), then the plain one.
SDL_GLContext tryFormatWithSamples(SFormatRequest request, bool antiAlias, SDeviceCreationParameters& params)
{
    for (int samples : {4, 2}) {
        if (!antiAlias)
            break;
        request.Samples = samples;
        if (SDL_GLContext context = tryFormat(request, params))
            return context;
    }
    request.Samples = 0;
    return tryFormat(request, params);
}

} // namespace

bool COpenGLContext::create(SDeviceCreationParameters& params)
{
    destroy();
    if (!params.WindowId) {
        logText("Cannot create a GL device context.", LOG_ERROR);
        return false;
    }

    SFormatRequest request = {params.Bits, 24, params.Stencilbuffer, 0};
    SDL_GLContext context = nullptr;
    for (u32 pass = 0; !context; ++pass) {
        if (pass == 1) {
            if (!request.Stencil)
                continue;
            logText("Cannot create a GL device with stencil buffer, disabling stencil shadows.", LOG_WARNING);
            params.Stencilbuffer = false;
            request.Stencil = false;
        } else if (pass == 2) {
            request.DepthBits = 24;
        } else if (pass == 3) {
            if (params.Bits == 16)
                continue;
            request.DepthBits = 16;
        } else if (pass == 4) {
            logTextWithHint("Cannot create a GL device context", "No suitable format.", LOG_ERROR);
            return false;
        }
        context = tryFormatWithSamples(request, params.AntiAlias, params);
        if (!params.WindowId) {
            logText("Cannot create a GL device context.", LOG_ERROR);
            return false;
        }
    }

    SDL_Window* window = static_cast<SDL_Window*>(params.WindowId);
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        logText("Cannot activate GL rendering context", LOG_ERROR);
        SDL_GL_DeleteContext(context);
        return false;
    }
    Data->CreationWindow = window;
    Data->CurrentWindow = window;
    Data->Context = context;
    Data->ColorFormat = backBufferFormat();
    const char* videoDriver = SDL_GetCurrentVideoDriver();
    Data->SwapShowsNothing =
        videoDriver && (SDL_strcmp(videoDriver, "offscreen") == 0 || SDL_strcmp(videoDriver, "dummy") == 0);
    Data->Exposed.OpenGLWin32.HDc = nullptr;
    Data->Exposed.OpenGLWin32.HRc = context;
    Data->Exposed.OpenGLWin32.HWnd = window;
    return true;
}

bool COpenGLContext::makeCurrent(void* windowId)
{
    SDL_Window* window = windowId ? static_cast<SDL_Window*>(windowId) : Data->CreationWindow;
    if (!Data->Context || !window)
        return false;
    if (window == Data->CurrentWindow) {
        if (SDL_GL_MakeCurrent(window, Data->Context) != 0)
            logText("Could not resize", LOG_INFORMATION);
        return true;
    }
    if (SDL_GL_MakeCurrent(window, Data->Context) != 0)
        return false;
    Data->CurrentWindow = window;
    Data->Exposed.OpenGLWin32.HWnd = window;
    return true;
}

bool COpenGLContext::swapBuffers()
{
    if (!Data->CurrentWindow)
        return false;
    // Where the swap shows nothing it does not wait for the frame: the library would hold
    // frames still to draw one beside the next, so the frame is waited for here.
    if (Data->SwapShowsNothing)
        glFinish();
    SDL_GL_SwapWindow(Data->CurrentWindow);
    return true;
}

void COpenGLContext::setSwapInterval(s32 interval)
{
    if (Data->Context)
        SDL_GL_SetSwapInterval(interval);
}

void* COpenGLContext::getProcAddress(const c8* name) const
{
    return SDL_GL_GetProcAddress(name);
}

void COpenGLContext::destroy()
{
    if (!Data->Context)
        return;
    // A window closed before the driver has already taken the context off with it.
    if (SDL_GL_GetCurrentContext() == Data->Context && SDL_GL_MakeCurrent(Data->CurrentWindow, nullptr) != 0)
        logText("Release of dc and rc failed.", LOG_WARNING);
    SDL_GL_DeleteContext(Data->Context);
    *Data = SPlatformData();
}

E_COLOR_FORMAT COpenGLContext::getColorFormat() const
{
    return Data->ColorFormat;
}

const SExposedVideoData& COpenGLContext::getExposedData() const
{
    return Data->Exposed;
}

core::dimension2d<s32> COpenGLContext::getDrawableSize() const
{
    core::dimension2d<s32> size(0, 0);
    if (Data->CurrentWindow)
        SDL_GL_GetDrawableSize(Data->CurrentWindow, &size.Width, &size.Height);
    return size;
}

} // namespace video
} // namespace tarn
