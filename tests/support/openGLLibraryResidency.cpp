// Shared by the test suites that open OpenGL windows (device and OpenGL driver tests).
// SDL loads the system's OpenGL libraries for an OpenGL window and unloads them with the
// last one; their own start-up allocations would then be reported as leaks of unknown
// modules. Keeping them resident lets the leak check name, and pass over, them.
#include <dlfcn.h>

#include <initializer_list>

namespace {

struct SResidentOpenGLLibraries
{
    SResidentOpenGLLibraries()
    {
        // The DRI drivers live outside the library path, so they are named in full.
        for (const char* name : {"libGL.so.1", "libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                                 "libgallium_dri.so", "swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                 "/usr/lib/dri/swrast_dri.so"})
            dlopen(name, RTLD_NOW | RTLD_NODELETE);
    }
};

const SResidentOpenGLLibraries ResidentOpenGLLibraries;

} // namespace

// SDL's X11 driver also starts D-Bus, whose connection lives to the process's end.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:libglapi.so\nleak:_dri.so\nleak:libgallium\n"
           "leak:libLLVM\nleak:libdrm\nleak:libdbus-1.so\n";
}
