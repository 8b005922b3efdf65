// runvale_publish: appends a document and a settings record to a copy of runvale.
//
//   runvale_publish PLAYER OUTPUT [--document FILE] [--width N] [--height N] [--driver N]
//       [--fullscreen] [--stencil] [--vsync] [--antialias] [--depth-bits N] [--color-bits N]
//       [--loading-color 0xAARRGGBB] [--loading-text TEXT]
#include "player/tools/publishPlayer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage()
{
    std::fputs("usage: runvale_publish PLAYER OUTPUT [--document FILE] [--width N] [--height N] [--driver N]\n"
               "       [--fullscreen] [--stencil] [--vsync] [--antialias] [--depth-bits N] [--color-bits N]\n"
               "       [--loading-color 0xAARRGGBB] [--loading-text TEXT]\n",
               stderr);
    return 2;
}

// Options without a value set one flag byte of the record.
tarn::u8* findFlag(SPlayerSettingsTrailer& settings, const char* name)
{
    if (std::strcmp(name, "--fullscreen") == 0)
        return &settings.Fullscreen;
    if (std::strcmp(name, "--stencil") == 0)
        return &settings.StencilBuffer;
    if (std::strcmp(name, "--vsync") == 0)
        return &settings.Vsync;
    if (std::strcmp(name, "--antialias") == 0)
        return &settings.AntiAlias;
    return nullptr;
}

// Options with a number; false for an unknown name.
bool setNumber(SPlayerSettingsTrailer& settings, const char* name, const char* text)
{
    const long value = std::strtol(text, nullptr, 0);
    if (std::strcmp(name, "--width") == 0)
        settings.WindowWidth = static_cast<tarn::s32>(value);
    else if (std::strcmp(name, "--height") == 0)
        settings.WindowHeight = static_cast<tarn::s32>(value);
    else if (std::strcmp(name, "--driver") == 0)
        settings.DriverType = static_cast<tarn::s8>(value);
    else if (std::strcmp(name, "--depth-bits") == 0)
        settings.ZBufferBits = static_cast<tarn::u8>(value);
    else if (std::strcmp(name, "--color-bits") == 0)
        settings.ColorBits = static_cast<tarn::u8>(value);
    else if (std::strcmp(name, "--loading-color") == 0)
        settings.LoadingColor = static_cast<tarn::u32>(std::strtoul(text, nullptr, 0));
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    SPublishRequest request;
    request.PlayerPath = argv[1];
    request.OutputPath = argv[2];
    request.Settings = makeDefaultPublishSettings();

    for (int i = 3; i < argc; ++i) {
        if (tarn::u8* flag = findFlag(request.Settings, argv[i])) {
            *flag = 1;
            continue;
        }
        if (i + 1 >= argc)
            return usage();
        const char* value = argv[++i];
        if (std::strcmp(argv[i - 1], "--document") == 0)
            request.DocumentPath = value;
        else if (std::strcmp(argv[i - 1], "--loading-text") == 0)
            setLoadingText(request.Settings, value);
        else if (!setNumber(request.Settings, argv[i - 1], value))
            return usage();
    }

    std::string error;
    if (!publishPlayer(request, error)) {
        std::fprintf(stderr, "runvale_publish: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
