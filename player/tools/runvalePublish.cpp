// runvale_publish: appends a document and a settings record to a copy of runvale.
//
//   runvale_publish PLAYER OUTPUT [--document FILE | --from PUBLISHED] [--width N] [--height N]
//       [--driver N] [--fullscreen] [--stencil] [--vsync] [--antialias] [--depth-bits N]
//       [--color-bits N] [--loading-color 0xAARRGGBB] [--loading-text TEXT]
//
// --from takes the document and the settings of a program published elsewhere (for example
// for Windows); the other options change those settings.
#include "player/tools/publishPlayer.h"

#include "engine/video/EDriverTypes.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char USAGE[] =
    "usage: runvale_publish PLAYER OUTPUT [--document FILE | --from PUBLISHED] [--width N] [--height N]\n"
    "       [--driver N] [--fullscreen] [--stencil] [--vsync] [--antialias] [--depth-bits N]\n"
    "       [--color-bits N] [--loading-color 0xAARRGGBB] [--loading-text TEXT]\n"
    "  --document FILE      the document to append (without it: none)\n"
    "  --from PUBLISHED     the document and settings of a published program\n"
    "  --width, --height    window size in pixels, 1 to 2147483647 (default 640 x 480)\n"
    "  --driver N           0 null, 1 software, 2 Cinder, 3 Direct3D 8, 4 Direct3D 9, 5 OpenGL (default 4)\n"
    "  --depth-bits N       depth buffer bits, 0 to 255 (default 16)\n"
    "  --color-bits N       colour bits per pixel, 0 to 255 (default 16)\n"
    "  --loading-color C    ARGB colour of the loading screen, 0 to 0xFFFFFFFF (default 0)\n"
    "  --loading-text TEXT  text of the loading screen, at most 255 bytes\n";

int usage(FILE* stream, int exitCode)
{
    std::fputs(USAGE, stream);
    return exitCode;
}

// An option without a value sets one flag byte of the record.
struct SFlagOption
{
    const char* Name;
    tarn::u8 SPlayerSettingsTrailer::*Field;
};

const SFlagOption FLAG_OPTIONS[] = {
    {"--fullscreen", &SPlayerSettingsTrailer::Fullscreen},
    {"--stencil", &SPlayerSettingsTrailer::StencilBuffer},
    {"--vsync", &SPlayerSettingsTrailer::Vsync},
    {"--antialias", &SPlayerSettingsTrailer::AntiAlias},
};

// An option with a number, which must lie in the range its field can hold and the player
// can use.
struct SNumberOption
{
    const char* Name;
    long long Lowest;
    long long Highest;
    void (*Set)(SPlayerSettingsTrailer& settings, long long value);
};

const SNumberOption NUMBER_OPTIONS[] = {
    {"--width", 1, INT32_MAX,
     [](SPlayerSettingsTrailer& s, long long value) { s.WindowWidth = static_cast<tarn::s32>(value); }},
    {"--height", 1, INT32_MAX,
     [](SPlayerSettingsTrailer& s, long long value) { s.WindowHeight = static_cast<tarn::s32>(value); }},
    {"--driver", tarn::video::DRIVER_NULL, tarn::video::DRIVER_OPENGL,
     [](SPlayerSettingsTrailer& s, long long value) { s.DriverType = static_cast<tarn::s8>(value); }},
    {"--depth-bits", 0, UINT8_MAX,
     [](SPlayerSettingsTrailer& s, long long value) { s.ZBufferBits = static_cast<tarn::u8>(value); }},
    {"--color-bits", 0, UINT8_MAX,
     [](SPlayerSettingsTrailer& s, long long value) { s.ColorBits = static_cast<tarn::u8>(value); }},
    {"--loading-color", 0, UINT32_MAX,
     [](SPlayerSettingsTrailer& s, long long value) { s.LoadingColor = static_cast<tarn::u32>(value); }},
};

// The whole text as a number: decimal, or hexadecimal after "0x".
bool parseNumber(const char* text, long long& value)
{
    const bool hex = std::strncmp(text, "0x", 2) == 0 || std::strncmp(text, "0X", 2) == 0;
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text, &end, hex ? 16 : 10);
    return errno == 0 && end != text && *end == 0;
}

template <typename Option, std::size_t Count>
const Option* findOption(const Option (&options)[Count], const char* name)
{
    for (const Option& option : options)
        if (std::strcmp(option.Name, name) == 0)
            return &option;
    return nullptr;
}

// Where the published program's document comes from.
struct SDocumentSource
{
    const char* DocumentPath = nullptr;
    const char* PublishedPath = nullptr;
};

// Applies one option with its value (null for a flag); false when it is unknown or its
// value is out of range.
bool applyOption(SPlayerSettingsTrailer& settings, SDocumentSource& source, const char* name, const char* value)
{
    if (const SFlagOption* flag = findOption(FLAG_OPTIONS, name)) {
        settings.*flag->Field = 1;
        return true;
    }
    if (!value)
        return false;
    if (std::strcmp(name, "--document") == 0 && !source.PublishedPath) {
        source.DocumentPath = value;
        return true;
    }
    if (std::strcmp(name, "--from") == 0 && !source.DocumentPath) {
        source.PublishedPath = value;
        return true;
    }
    if (std::strcmp(name, "--loading-text") == 0) {
        if (std::strlen(value) > PLAYER_LOADING_TEXT_SIZE)
            return false;
        setLoadingText(settings, value);
        return true;
    }
    const SNumberOption* number = findOption(NUMBER_OPTIONS, name);
    long long parsed = 0;
    if (!number || !parseNumber(value, parsed) || parsed < number->Lowest || parsed > number->Highest)
        return false;
    number->Set(settings, parsed);
    return true;
}

// Applies every option after PLAYER and OUTPUT; false at the first bad one.
bool applyOptions(int argc, char** argv, SPlayerSettingsTrailer& settings, SDocumentSource& source)
{
    for (int i = 3; i < argc; ++i) {
        const bool isFlag = findOption(FLAG_OPTIONS, argv[i]) != nullptr;
        const char* value = isFlag || i + 1 >= argc ? nullptr : argv[i + 1];
        if (!applyOption(settings, source, argv[i], value))
            return false;
        i += isFlag ? 0 : 1;
    }
    return true;
}

bool isOption(const char* argument)
{
    return std::strncmp(argument, "--", 2) == 0;
}

int fail(const std::string& error)
{
    std::fprintf(stderr, "runvale_publish: %s\n", error.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
        return usage(stdout, 0);
    if (argc < 3 || isOption(argv[1]) || isOption(argv[2]))
        return usage(stderr, 2);

    SPlayerSettingsTrailer settings = makeDefaultPublishSettings();
    SDocumentSource source;
    if (!applyOptions(argc, argv, settings, source))
        return usage(stderr, 2);

    std::string error;
    if (source.PublishedPath) {
        // The published program's record is the base that the options change.
        std::vector<char> document;
        if (!readPublishedProgram(source.PublishedPath, settings, document, error))
            return fail(error);
        applyOptions(argc, argv, settings, source);
        if (!writePublishedPlayer(argv[1], argv[2], document, settings, error))
            return fail(error);
        return 0;
    }
    SPublishRequest request;
    request.PlayerPath = argv[1];
    request.OutputPath = argv[2];
    request.DocumentPath = source.DocumentPath ? source.DocumentPath : "";
    request.Settings = settings;
    if (!publishPlayer(request, error))
        return fail(error);
    return 0;
}
