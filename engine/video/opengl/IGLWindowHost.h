// The owner of an SDL window that the OpenGL driver renders into. An SDL window's pixel
// format is fixed when the window is made, so a driver that changes the GL attributes
// (colour, depth and stencil bits, multisampling) between its format passes asks the host
// to make the window again. The host keeps its own links to the window (event routing,
// cursor, creation parameters) on the new one.
#ifndef TARN_VIDEO_OPENGL_I_GL_WINDOW_HOST_H
#define TARN_VIDEO_OPENGL_I_GL_WINDOW_HOST_H

namespace tarn {
namespace video {

class IGLWindowHost
{
public:
    virtual ~IGLWindowHost() {}

    // Destroys the window and makes a new one of the same size, place and flags under the
    // current SDL GL attributes. Returns the new SDL_Window*, or null when that failed; the
    // host then has no window.
    virtual void* recreateWindow() = 0;
};

// A device's SDL window carries its host under this name (SDL_GetWindowData); windows the
// application supplied carry none.
const char* const GLWindowHostDataName = "tarn.GLWindowHost";

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_OPENGL_I_GL_WINDOW_HOST_H
