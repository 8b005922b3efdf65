// Entry point of every test executable: the tests run headless wherever they are started
// from (SDL's offscreen video and dummy audio drivers unless the caller chose others).
#include <gtest/gtest.h>

#include <cstdlib>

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

} // namespace

int main(int argc, char** argv)
{
    setDefaultEnvironment("SDL_VIDEODRIVER", "offscreen");
    setDefaultEnvironment("SDL_AUDIODRIVER", "dummy");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
