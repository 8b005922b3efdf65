// runvale itself, plain and published: without video output every driver fails and the
// program says so and ends with 1; asked for help or its version it prints it and ends with 0; the
// published copy still runs and carries its record behind the program image.
#include "tests/player/shell/playerTestSupport.h"
#include "tests/support/buildPaths.h"

#include "engine/io/IReadFile.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include <sys/wait.h>

using namespace tarn;
using namespace tarn::playertest;

namespace {

// Runs the program in the environment that env's arguments make, its standard error into
// the folder's "errors"; its exit code, -1 when it did not exit normally.
int runIn(const std::string& environment, const std::string& command, const TempFolder& folder)
{
    const std::string line = "env " + environment + " SDL_AUDIODRIVER=dummy '" + command + "' -windowed > /dev/null 2> '"
        + folder.file("errors") + "'";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// SDL's dummy driver makes windows but no OpenGL.
int runWithoutVideo(const std::string& command, const TempFolder& folder)
{
    return runIn("SDL_VIDEODRIVER=dummy", command, folder);
}

// Without a display, also without Wayland's runtime folder, only the program speaks: the
// system's display libraries have nothing to say.
TEST(PublishedProgramTest, WithoutDisplayTheProgramAloneSaysSoAndEndsWithOne)
{
    for (const char* environment : {"-u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET",
                                    "-u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR",
                                    "-u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET XDG_RUNTIME_DIR=relative"}) {
        SCOPED_TRACE(environment);
        TempFolder folder;
        EXPECT_EQ(1, runIn(std::string("-u SDL_VIDEODRIVER ") + environment, RUNVALE_PROGRAM, folder));
        const std::string errors = folder.read("errors");
        EXPECT_EQ(0u, errors.find("No display: there is no desktop")) << errors;
        EXPECT_EQ(1, std::count(errors.begin(), errors.end(), '\n')) << "the reason alone: " << errors;
    }
    // A display that is named but does not answer is named.
    TempFolder folder;
    EXPECT_EQ(1, runIn("-u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u WAYLAND_SOCKET DISPLAY=:4093", RUNVALE_PROGRAM, folder));
    EXPECT_EQ(0u, folder.read("errors").find("No display: DISPLAY=:4093 cannot be reached.")) << folder.read("errors");
}

TEST(PublishedProgramTest, WithoutVideoEveryDriverFailsAndTheProgramSaysSoAndEndsWithOne)
{
    TempFolder folder;
    EXPECT_EQ(1, runWithoutVideo(RUNVALE_PROGRAM, folder));
    // Each reason once; SDL's own words end the last line.
    const std::string errors = folder.read("errors");
    EXPECT_EQ(0u, errors.find("The player could not open its window with any video driver.\n"
                              "Could not create DIRECT3D9 Driver.\n"
                              "Could not create DIRECT3D8 Driver.\n"
                              "Could not create the device window: "))
        << errors;
    EXPECT_EQ(4, std::count(errors.begin(), errors.end(), '\n')) << errors;
}

// Asked for help or for its version, the program prints it and ends with 0 before it opens any
// window, so it needs no display.
TEST(PublishedProgramTest, AskedForHelpOrItsVersionTheProgramPrintsItAndEndsWithZero)
{
    const std::vector<std::string> usageParts = {"usage: runvale", "-debug",         "-windowed",      "-script:FILE",
                                                 "--version",      "published",      "runvale_publish"};
    const struct
    {
        std::vector<std::string> arguments;
        std::vector<std::string> parts;
    } cases[] = {
        {{"--help"}, usageParts},
        {{"-h"}, usageParts},
        {{"/?"}, usageParts},
        {{"--version", "-h"}, usageParts},
        {{"--version"}, {tarn::player::describeVersion("runvale")}},
        {{"-windowed", "--version", "--unknown"}, {tarn::player::describeVersion("runvale")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        TempFolder folder;
        std::string line = std::string("env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY '") + RUNVALE_PROGRAM + "'";
        for (const std::string& argument : c.arguments)
            line += " '" + argument + "'";
        line += " > '" + folder.file("output") + "' 2> '" + folder.file("errors") + "'";
        const int status = std::system(line.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(0, WEXITSTATUS(status));
        const std::string printed = folder.read("output");
        for (const std::string& part : c.parts)
            EXPECT_NE(std::string::npos, printed.find(part)) << part << " in:\n" << printed;
        EXPECT_EQ("", folder.read("errors"));
    }
}

TEST(PublishedProgramTest, PublishedCopyRunsAndCarriesItsRecord)
{
    TempFolder folder;
    SPublishRequest request;
    request.PlayerPath = RUNVALE_PROGRAM;
    request.DocumentPath = folder.write("document", "qelt0402 bytes");
    request.OutputPath = folder.file("published runvale");
    request.Settings = makeDefaultPublishSettings();
    request.Settings.DriverType = video::DRIVER_OPENGL;
    request.Settings.WindowWidth = 320;
    std::string error;
    ASSERT_TRUE(publishPlayer(request, error)) << error;

    EXPECT_EQ(1, runWithoutVideo(request.OutputPath, folder));

    io::IReadFile* copy = io::createReadFile(request.OutputPath.c_str());
    ASSERT_NE(nullptr, copy);
    SPlayerSettingsTrailer settings;
    readSettingsTrailer(copy, settings);
    EXPECT_EQ(320, settings.WindowWidth);
    io::IReadFile* document = createDocumentWindow(copy, settings);
    ASSERT_NE(nullptr, document);
    char bytes[14];
    document->seek(0);
    EXPECT_EQ(14, document->read(bytes, sizeof(bytes)));
    EXPECT_EQ("qelt0402 bytes", std::string(bytes, sizeof(bytes)));
    char elf[4];
    copy->seek(0);
    copy->read(elf, 4);
    EXPECT_EQ("\x7f" "ELF", std::string(elf, 4));
    document->drop();
    copy->drop();
}

} // namespace
