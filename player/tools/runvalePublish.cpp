// runvale_publish: appends a document and a settings record to a copy of runvale. On Windows
// "/width" stands for "--width", and so on.
//
//   runvale_publish PLAYER OUTPUT [--document FILE | --from PUBLISHED] [--width N] [--height N]
//       [--driver N] [--fullscreen] [--stencil] [--vsync] [--antialias] [--depth-bits N]
//       [--color-bits N] [--loading-color 0xAARRGGBB] [--loading-text TEXT]
//
// --from takes the document and the settings of a program published elsewhere (for example
// for Windows); the other options change those settings.
#include "player/shell/SPlayerCommandLine.h"
#include "player/shell/playerPlatform.h"
#include "player/tools/publishPlayer.h"

#include "engine/device/SDeviceCreationParameters.h"
#include "engine/gui/builtInFont.h"
#include "engine/io/utfConversion.h"
#include "engine/io/wholeFile.h"
#include "engine/video/EDriverTypes.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The window sides' limit is filled in.
const char USAGE_FORMAT[] =
    "usage: runvale_publish PLAYER OUTPUT [--document FILE | --from PUBLISHED] [--width N] [--height N]\n"
    "       [--driver N] [--fullscreen] [--stencil] [--vsync] [--antialias] [--depth-bits N]\n"
    "       [--color-bits N] [--loading-color 0xAARRGGBB] [--loading-text TEXT]\n"
    "PLAYER is the runvale program to copy (of a published program, only its player is copied);\n"
    "OUTPUT the published program to write. The options set the settings record:\n"
    "  --document FILE      the document to append (without it: none)\n"
    "  --from PUBLISHED     the document and settings of a published program\n"
    "  --width, --height    window size in pixels, 1 to %ld (default 640 x 480)\n"
    "  --driver N           0 null (draws nothing, shows no window), 1 software, 2 Cinder, 3 Direct3D 8,\n"
    "                       4 Direct3D 9, 5 OpenGL (default 4)\n"
    "  --fullscreen         full screen at the window size instead of a window (the player's\n"
    "                       -windowed keeps a window)\n"
    "  --stencil            a stencil buffer, which shadows need\n"
    "  --vsync              each frame waits for the screen's refresh\n"
    "  --antialias          smooths edges by multisampling where the driver can\n"
    "  --depth-bits N       depth buffer bits, 0 to 255 (default 16)\n"
    "  --color-bits N       colour bits per pixel, 0 to 255 (default 16)\n"
    "  --loading-color C    ARGB colour of the loading screen, 0 to 0xFFFFFFFF (default 0)\n"
    "  --loading-text TEXT  text of the loading screen, at most 255 bytes; the marker $PROGRESS$\n"
    "                       in it is left out when shown (the screen shows no progress)\n";

std::string usage()
{
    std::vector<char> text(sizeof(USAGE_FORMAT) + 32);
    std::snprintf(text.data(), text.size(), USAGE_FORMAT, static_cast<long>(tarn::MAX_WINDOW_SIDE));
    return text.data();
}

const char HELP_POINTER[] = "Run \"runvale_publish --help\" for the options.\n";

const char NULL_DRIVER_WARNING[] =
    "runvale_publish: warning: driver 0 (null) draws nothing: the published program shows no window\n";
const char UNDRAWN_TEXT_WARNING[] = "runvale_publish: warning: the loading screen cannot draw these characters "
                                    "of the loading text: %s\n";
const char INVALID_TEXT_WARNING[] =
    "runvale_publish: warning: the loading text is no valid UTF-8: the loading screen shows none of it\n";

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
    // The range is shown in hexadecimal.
    bool Hexadecimal;
    void (*Set)(SPlayerSettingsTrailer& settings, long long value);
    long long (*Get)(const SPlayerSettingsTrailer& settings);
};

const SNumberOption NUMBER_OPTIONS[] = {
    {"--width", 1, tarn::MAX_WINDOW_SIDE, false,
     [](SPlayerSettingsTrailer& s, long long value) { s.WindowWidth = static_cast<tarn::s32>(value); },
     [](const SPlayerSettingsTrailer& s) -> long long { return s.WindowWidth; }},
    {"--height", 1, tarn::MAX_WINDOW_SIDE, false,
     [](SPlayerSettingsTrailer& s, long long value) { s.WindowHeight = static_cast<tarn::s32>(value); },
     [](const SPlayerSettingsTrailer& s) -> long long { return s.WindowHeight; }},
    {"--driver", tarn::video::DRIVER_NULL, tarn::video::DRIVER_OPENGL, false,
     [](SPlayerSettingsTrailer& s, long long value) { s.DriverType = static_cast<tarn::s8>(value); },
     [](const SPlayerSettingsTrailer& s) -> long long { return s.DriverType; }},
    {"--depth-bits", 0, UINT8_MAX, false,
     [](SPlayerSettingsTrailer& s, long long value) { s.ZBufferBits = static_cast<tarn::u8>(value); },
     [](const SPlayerSettingsTrailer& s) -> long long { return s.ZBufferBits; }},
    {"--color-bits", 0, UINT8_MAX, false,
     [](SPlayerSettingsTrailer& s, long long value) { s.ColorBits = static_cast<tarn::u8>(value); },
     [](const SPlayerSettingsTrailer& s) -> long long { return s.ColorBits; }},
    {"--loading-color", 0, UINT32_MAX, true,
     [](SPlayerSettingsTrailer& s, long long value) { s.LoadingColor = static_cast<tarn::u32>(value); },
     [](const SPlayerSettingsTrailer& s) -> long long { return s.LoadingColor; }},
};

// "--width 20000: must be 1 to 16384".
std::string rangeRefusal(const SNumberOption& option, const std::string& value)
{
    char range[64];
    std::snprintf(range, sizeof(range), option.Hexadecimal ? "%lld to 0x%llX" : "%lld to %lld", option.Lowest,
                  option.Highest);
    return std::string(option.Name) + " " + value + ": must be " + range;
}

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

const char LOADING_TEXT_OPTION[] = "--loading-text";

std::vector<std::string> flagOptionNames()
{
    std::vector<std::string> names;
    for (const SFlagOption& option : FLAG_OPTIONS)
        names.push_back(option.Name);
    return names;
}

// The options that take the next argument as their value.
std::vector<std::string> valueOptionNames()
{
    std::vector<std::string> names = {"--document", "--from", LOADING_TEXT_OPTION};
    for (const SNumberOption& option : NUMBER_OPTIONS)
        names.push_back(option.Name);
    return names;
}

bool takesValue(const char* name)
{
    const std::vector<std::string> names = valueOptionNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isKnownOption(const char* name)
{
    return findOption(FLAG_OPTIONS, name) || takesValue(name);
}

// Where the published program's document comes from.
struct SDocumentSource
{
    const char* DocumentPath = nullptr;
    const char* PublishedPath = nullptr;
};

// --document or --from: one of them, given once or replaced by a later one of its kind.
std::string applyDocumentOption(SDocumentSource& source, const char* name, const char* value)
{
    const bool fromPublished = std::strcmp(name, "--from") == 0;
    if (fromPublished ? source.DocumentPath : source.PublishedPath)
        return "--document and --from cannot be given together";
    (fromPublished ? source.PublishedPath : source.DocumentPath) = value;
    return "";
}

std::string applyLoadingText(SPlayerSettingsTrailer& settings, const char* value)
{
    if (std::strlen(value) > PLAYER_LOADING_TEXT_SIZE)
        return "--loading-text: must be at most " + std::to_string(PLAYER_LOADING_TEXT_SIZE) + " bytes";
    setLoadingText(settings, value);
    return "";
}

std::string applyNumber(SPlayerSettingsTrailer& settings, const SNumberOption& number, const char* value)
{
    long long parsed = 0;
    if (!parseNumber(value, parsed) || parsed < number.Lowest || parsed > number.Highest)
        return rangeRefusal(number, value);
    number.Set(settings, parsed);
    return "";
}

// Options begin with "-", on Windows also with "/" (see startsOption): a word with one dash is
// an unknown option, as it is for runvale_demo.
bool isOption(const char* argument)
{
    return startsOption(argument, tarn::player::platform::slashStartsOptions());
}

// Applies one option with its value (null for a flag or when the value is missing); the
// reason when it is unknown or its value cannot be taken, else "".
std::string applyOption(SPlayerSettingsTrailer& settings, SDocumentSource& source, const char* name,
                        const char* value)
{
    if (const SFlagOption* flag = findOption(FLAG_OPTIONS, name)) {
        settings.*flag->Field = 1;
        return "";
    }
    if (!isOption(name))
        return std::string("unexpected argument ") + name + ": only PLAYER and OUTPUT are given without an option";
    if (!takesValue(name))
        return std::string("unknown option ") + name;
    if (!value)
        return std::string(name) + " needs a value";
    if (const SNumberOption* number = findOption(NUMBER_OPTIONS, name))
        return applyNumber(settings, *number, value);
    if (std::strcmp(name, LOADING_TEXT_OPTION) == 0)
        return applyLoadingText(settings, value);
    return applyDocumentOption(source, name, value);
}

// Applies every option after PLAYER and OUTPUT; the reason of the first bad one, else "".
std::string applyOptions(int argc, const char* const* argv, SPlayerSettingsTrailer& settings, SDocumentSource& source)
{
    for (int i = 3; i < argc; ++i) {
        const bool isFlag = findOption(FLAG_OPTIONS, argv[i]) != nullptr;
        const char* value = isFlag || i + 1 >= argc ? nullptr : argv[i + 1];
        const std::string refusal = applyOption(settings, source, argv[i], value);
        if (!refusal.empty())
            return refusal;
        i += isFlag ? 0 : 1;
    }
    return "";
}

// A record taken from a published program holds numbers that no option could give; the
// reason for the first, else "".
std::string checkTakenRecord(const SPlayerSettingsTrailer& settings, const char* publishedPath)
{
    for (const SNumberOption& option : NUMBER_OPTIONS) {
        const long long value = option.Get(settings);
        if (value < option.Lowest || value > option.Highest)
            return std::string("the settings record of ") + publishedPath + " has "
                + rangeRefusal(option, std::to_string(value));
    }
    return "";
}

// The bytes of the UTF-8 sequence that begins with lead, as far as lead tells.
std::size_t sequenceLength(unsigned char lead)
{
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The character of a well-formed UTF-8 sequence.
tarn::u32 decode(const unsigned char* sequence, std::size_t length)
{
    tarn::u32 character = length == 1 ? sequence[0] : sequence[0] & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        character = (character << 6) | (sequence[i] & 0x3F);
    return character;
}

// A control character as "U+0009", any other as itself.
std::string nameOf(tarn::u32 character, const std::string& sequence)
{
    if (character >= 32 && (character < 127 || character >= 160))
        return sequence;
    char name[16];
    std::snprintf(name, sizeof(name), "U+%04X", static_cast<unsigned>(character));
    return name;
}

// The characters of the loading text that the loading screen's font has no glyph of, each
// once, separated by spaces; "" when it draws them all. False when the text is no UTF-8.
bool findUndrawnCharacters(const SPlayerSettingsTrailer& settings, std::string& undrawn)
{
    const std::string text(settings.LoadingText, strnlen(settings.LoadingText, sizeof(settings.LoadingText)));
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::vector<std::string> names;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        length = sequenceLength(bytes[at]);
        if (at + length > text.size() || !tarn::core::isLegalUtf8Sequence(bytes + at, static_cast<tarn::s32>(length)))
            return false;
        const tarn::u32 character = decode(bytes + at, length);
        const std::string name = nameOf(character, text.substr(at, length));
        if (!tarn::gui::builtInFontDraws(character) && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    for (const std::string& name : names)
        undrawn += (undrawn.empty() ? "" : " ") + name;
    return true;
}

// Warns of what the published program will not show.
void warnOfBlanks(const SPlayerSettingsTrailer& settings)
{
    if (settings.DriverType == tarn::video::DRIVER_NULL)
        std::fputs(NULL_DRIVER_WARNING, stderr);
    std::string undrawn;
    if (!findUndrawnCharacters(settings, undrawn))
        std::fputs(INVALID_TEXT_WARNING, stderr);
    else if (!undrawn.empty())
        std::fprintf(stderr, UNDRAWN_TEXT_WARNING, undrawn.c_str());
}

void warn(const std::string& warning)
{
    if (!warning.empty())
        std::fprintf(stderr, "runvale_publish: warning: %s\n", warning.c_str());
}

// Why PLAYER and OUTPUT are not the first two arguments, or "".
std::string missingFileArguments(int argc, const char* const* argv)
{
    for (int i = 1; i <= 2; ++i) {
        const char* what = i == 1 ? "PLAYER" : "OUTPUT";
        if (i >= argc)
            return std::string(what) + " is missing";
        if (isOption(argv[i]) && !isKnownOption(argv[i]))
            return std::string("unknown option ") + argv[i];
        if (isOption(argv[i]))
            return std::string(argv[i]) + ": " + what + " comes before the options";
    }
    return "";
}

// The reason and where the usage is, not the whole usage.
int refuse(const std::string& reason)
{
    std::fprintf(stderr, "runvale_publish: %s\n%s", reason.c_str(), HELP_POINTER);
    return 2;
}

int fail(const std::string& error)
{
    std::fprintf(stderr, "runvale_publish: %s\n", error.c_str());
    return 1;
}

// Publishes the document and settings of a program published elsewhere, changed by the
// options.
int publishFrom(int argc, const char* const* argv, SPlayerSettingsTrailer& settings, const SDocumentSource& source)
{
    std::vector<char> document;
    std::string error;
    if (!readPublishedProgram(source.PublishedPath, settings, document, error))
        return fail(error);
    if (!document.empty() && !checkDocument(document, std::string("the document in ") + source.PublishedPath, error))
        return fail(error);
    SDocumentSource sameSource;
    applyOptions(argc, argv, settings, sameSource);
    const std::string refusal = checkTakenRecord(settings, source.PublishedPath);
    if (!refusal.empty())
        return fail(refusal);
    std::string warning;
    if (!writePublishedPlayer(argv[1], argv[2], document, settings, true, error, &warning))
        return fail(error);
    warn(warning);
    return 0;
}

} // namespace

int main(int count, char** given)
{
    tarn::io::ignoreFileSizeLimitSignal();
    const tarn::player::CCommandLine commandLine(count, given, flagOptionNames(), valueOptionNames());
    const int argc = commandLine.count();
    const char* const* argv = commandLine.arguments();
    if (commandLine.asksForHelp())
        return tarn::player::writeStandardOutput(usage(), "runvale_publish") ? 0 : 1;
    if (commandLine.asksForVersion())
        return tarn::player::printVersion("runvale_publish");
    SPlayerSettingsTrailer settings = makeDefaultPublishSettings();
    SDocumentSource source;
    const std::string missing = missingFileArguments(argc, argv);
    const std::string refusal = missing.empty() ? applyOptions(argc, argv, settings, source) : missing;
    if (!refusal.empty())
        return refuse(refusal);

    int exitCode = 0;
    if (source.PublishedPath) {
        // The published program's record is the base that the options change.
        exitCode = publishFrom(argc, argv, settings, source);
    } else {
        SPublishRequest request;
        request.PlayerPath = argv[1];
        request.OutputPath = argv[2];
        request.DocumentPath = source.DocumentPath ? source.DocumentPath : "";
        request.Settings = settings;
        request.CheckDocument = true;
        request.CheckPlayer = true;
        std::string error;
        std::string warning;
        exitCode = publishPlayer(request, error, &warning) ? 0 : fail(error);
        warn(warning);
    }
    if (exitCode == 0)
        warnOfBlanks(settings);
    return exitCode;
}
