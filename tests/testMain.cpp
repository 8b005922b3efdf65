// Entry point of every test executable: the tests run headless wherever they are started
// from (SDL's offscreen video and dummy audio drivers unless the caller chose others).
//
// The software OpenGL rasterizer starts worker threads (one per core, plus a shader-cache
// queue) that may still be exiting when the leak check runs at process exit; its tracer then
// reads a half torn-down thread and crashes. Rendering on the calling thread without a shader
// cache leaves the test processes with no thread but their own, and the leak check intact.
//
// The sanitizer runtime's record of dynamic thread-local storage can hold a wrong block for a
// library loaded at run time (seen in a program that opens OpenGL windows), which crashes the
// leak check at exit; the record is off by default (scripts/test.sh turns it off for the
// programs the tests start too). Leaks are still found without it.
//
// Text in system fonts is drawn in the fonts that tests/data/fontconfig/fonts.conf names (the
// DejaVu faces that scripts/install-deps.sh installs), whatever fonts the machine has; its
// folder is where fontconfig looks for the files those name. The programs the tests start
// draw in them too.
//
// Under wine (scripts/windows/wine-run.sh) a program whose tests passed ends with the code
// TARN_TEST_PASSED_CODE gives, as wine ends a process killed before its end with 0. The
// variable is taken out of the environment, so that the programs the tests start (this one
// among them) end with 0 as always.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/buildPaths.h"

namespace {

void setDefaultEnvironment(const char* name, const char* value)
{
    if (std::getenv(name))
        return;
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 0);
#endif
}

int takePassedCode()
{
    const char* text = std::getenv("TARN_TEST_PASSED_CODE");
    const int code = text ? std::atoi(text) : 0;
#ifdef _WIN32
    _putenv_s("TARN_TEST_PASSED_CODE", "");
#else
    unsetenv("TARN_TEST_PASSED_CODE");
#endif
    return code;
}

} // namespace

extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv)
{
    const int passedCode = takePassedCode();
    setDefaultEnvironment("SDL_VIDEODRIVER", "offscreen");
    setDefaultEnvironment("SDL_AUDIODRIVER", "dummy");
    setDefaultEnvironment("LP_NUM_THREADS", "0");
    setDefaultEnvironment("MESA_SHADER_CACHE_DISABLE", "true");
#ifndef _WIN32
    const std::string fontconfigFolder = std::string(TARN_TEST_DATA_FOLDER) + "/fontconfig";
    setDefaultEnvironment("FONTCONFIG_PATH", fontconfigFolder.c_str());
    setDefaultEnvironment("FONTCONFIG_FILE", (fontconfigFolder + "/fonts.conf").c_str());
#endif
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    return result == 0 ? passedCode : result;
}
