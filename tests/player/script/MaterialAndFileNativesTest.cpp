// The natives of materials, textures, sound, text files, the working folder and the command
// processor: argument checks with their messages, material properties through the video
// driver's attribute lists, and files in scratch folders.
#include "tests/player/script/scriptTestSupport.h"

#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/video/IVideoDriver.h"
#include "player/memory/CDocumentMemory.h"
#include "player/script/nativeHoldings.h"
#include "sound/CMemoryFileReader.h"
#include "sound/CStdioFileReader.h"
#include "sound/oggClaims.h"
#include "sound/wavrel.h"
#include "tests/engine/io/testFiles.h"
#include "tests/engine/scene/modelFileBuilders.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/allocationCounting.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace tarn;
using namespace tarn::test;

namespace {

std::string slurp(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MaterialAndFileNatives : public ScriptTest
{
protected:
    MaterialAndFileNatives()
    {
        scene::ISceneManager* manager = Device->getSceneManager();
        Box = manager->addCubeSceneNode(10.f);
        Box->setName("box");
        manager->addCameraSceneNode()->setName("eye");
        EXPECT_TRUE(Engine->executeCode("var b = vqbGetSceneNodeFromName('box');"));
        Log.Lines.clear();
    }

    // A script text literal of the text (a Windows path's separators escaped).
    static std::string quoted(const std::string& text)
    {
        std::string literal = "'";
        for (const char c : text)
            literal += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return literal + "'";
    }
    static std::string quoted(const std::filesystem::path& path) { return quoted(path.string()); }

    scene::ISceneNode* Box;
};

TEST_F(MaterialAndFileNatives, WrongCountsBadNodesAndBadMaterialIndicesAreNamed)
{
    expectCalls("", {
        {"vqbGetSceneNodeMaterialCount()", "0", "Could not get material count, wrong amount of parameters."},
        {"vqbGetSceneNodeMaterialCount(b, 0)", "0", "Could not get material count, wrong amount of parameters."},
        {"vqbGetSceneNodeMaterialCount(7)", "0", "Could not get material count, provided scene node is invalid."},
        {"vqbGetSceneNodeMaterialProperty(b, 0)", "false",
         "Could not get material property, wrong amount of parameters."},
        {"vqbGetSceneNodeMaterialProperty(b, 0, 'Lighting', 1)", "false",
         "Could not get material property, wrong amount of parameters."},
        {"vqbGetSceneNodeMaterialProperty(null, 0, 'Lighting')", "false",
         "Could not get material property, provided scene node is invalid."},
        {"vqbGetSceneNodeMaterialProperty(b, -1, 'Lighting')", "false",
         "Could not get material property, invalid material index."},
        {"vqbGetSceneNodeMaterialProperty(b, 1, 'Lighting')", "false",
         "Could not get material property, invalid material index."},
        {"vqbSetSceneNodeMaterialProperty(b, 0, 'Lighting')", "undefined",
         "Could not set material property, wrong amount of parameters."},
        {"vqbSetSceneNodeMaterialProperty(b, 0, 'Lighting', 'false', 1)", "undefined",
         "Could not set material property, wrong amount of parameters."},
        {"vqbSetSceneNodeMaterialProperty(7, 0, 'Lighting', 'false')", "undefined",
         "Could not set material property, provided scene node is invalid."},
        {"vqbSetSceneNodeMaterialProperty(b, 1, 'Lighting', 'false')", "undefined",
         "Could not set material property, invalid material index."},
        {"vqbLoadTexture()", "false", "Could not load texture, wrong amount of parameters."},
        {"vqbLoadTexture('a.png', 1)", "false", "Could not load texture, wrong amount of parameters."},
        {"vqbPlaySound()", "undefined", "Could not play sound, wrong amount of parameters"},
        {"vqbPlaySound('a.wav', 1)", "undefined", "Could not play sound, wrong amount of parameters"},
        {"vqbSetWorkingDirectory()", "undefined", "Could not set working directory, wrong amount of parameters."},
        {"vqbSetWorkingDirectory('.', 1)", "undefined",
         "Could not set working directory, wrong amount of parameters."},
        {"vqbReadFileContent()", "undefined", "Could not read file content, wrong amount of parameters."},
        {"vqbReadFileContent('a.txt', 1)", "undefined", "Could not read file content, wrong amount of parameters."},
        {"vqbWriteFileContent('a.txt')", "undefined", "Could not write file content, wrong amount of parameters."},
        {"vqbWriteFileContent('a.txt', 'x', 1)", "undefined",
         "Could not write file content, wrong amount of parameters."},
        {"system()", "undefined", "Could not call system(), wrong amount of parameters."},
        {"system('true', 1)", "undefined", "Could not call system(), wrong amount of parameters."},
    });
    EXPECT_TRUE(Box->getMaterial(0).Lighting);
}

TEST_F(MaterialAndFileNatives, MaterialPropertiesCrossAsTheirTypesAndOnlyTheNamedOneChanges)
{
    Box->getMaterial(0).Shininess = 20.f;
    EXPECT_TRUE(holds("vqbGetSceneNodeMaterialCount(b) === 1"));
    EXPECT_TRUE(holds("vqbGetSceneNodeMaterialCount(vqbGetSceneNodeFromName('eye')) === 0"));
    EXPECT_TRUE(holds("vqbGetSceneNodeMaterialProperty(b, 0, 'Lighting') === true"));
    EXPECT_TRUE(holds("vqbGetSceneNodeMaterialProperty(b, 0, 'Type') === 'solid'"));
    EXPECT_TRUE(holds("vqbGetSceneNodeMaterialProperty(b, 0, 'Shininess') === 20"));
    EXPECT_TRUE(holds("vqbGetSceneNodeMaterialProperty(b, 0, 'Diffuse') instanceof vector3d"));
    EXPECT_TRUE(Log.Lines.empty());

    ASSERT_TRUE(Engine->executeCode("vqbSetSceneNodeMaterialProperty(b, 0, 'Wireframe', 'true');"
                                    "vqbSetSceneNodeMaterialProperty(b, 0, 'Param1', 0.5);"));
    EXPECT_TRUE(Box->getMaterial(0).Wireframe);
    EXPECT_EQ(Box->getMaterial(0).MaterialTypeParam, 0.5f);
    EXPECT_TRUE(Box->getMaterial(0).Lighting);
    EXPECT_EQ(Box->getMaterial(0).Shininess, 20.f);

    EXPECT_EQ(logOf("if (vqbGetSceneNodeMaterialProperty(b, 0, 'Weight') !== false) throw 1;"),
              std::vector<std::string>{"Property does not exist: Weight"});
}

TEST_F(MaterialAndFileNatives, TexturesLoadFromDiskAndMissingOnesGiveFalse)
{
    ScratchFolder folder;
    folder.writeFile("red.ppm", bytesOf("P3\n1 1\n255\n255 0 0\n"));
    EXPECT_TRUE(holds("vqbLoadTexture(" + quoted(folder.path() / "red.ppm") + ") === true"));
    EXPECT_TRUE(holds("vqbLoadTexture(" + quoted(folder.path() / "none.ppm") + ") === false"));
}

// A texture that a script loads, also through a material's texture property, counts towards
// what natives hold; past the bound it is not kept, the material keeps its texture and the
// call fails as a script error.
TEST_F(MaterialAndFileNatives, ATextureLoadedPastTheBoundIsNotKept)
{
    ScratchFolder folder;
    folder.writeFile("red.ppm", bytesOf("P3\n1 1\n255\n255 0 0\n"));
    folder.writeFile("green.ppm", bytesOf("P3\n1 1\n255\n0 255 0\n"));
    const std::string calls[] = {
        "vqbLoadTexture(" + quoted(folder.path() / "red.ppm") + ") === true",
        "vqbSetSceneNodeMaterialProperty(b, 0, 'Texture1', " + quoted(folder.path() / "green.ppm") + ") === undefined",
    };
    CDocumentMemory& holdings = Engine->getDocumentMemory();
    video::IVideoDriver* driver = Device->getVideoDriver();
    for (const std::string& load : calls) {
        SCOPED_TRACE(load);
        const s64 filler = static_cast<s64>(holdings.bound() - holdings.held());
        holdings.addMeasured(filler);
        const u32 textures = driver->getTextureCount();
        EXPECT_TRUE(holds("(function() { try { " + load + "; } catch (e) { return e instanceof Error; } })()"));
        EXPECT_EQ(driver->getTextureCount(), textures);
        EXPECT_EQ(Box->getMaterial(0).getTexture(0), nullptr);

        holdings.addMeasured(-filler);
        const u64 before = holdings.held();
        EXPECT_TRUE(holds(load));
        EXPECT_EQ(driver->getTextureCount(), textures + 1);
        const u64 held = holdings.held();
        EXPECT_GT(held, before);
        EXPECT_TRUE(holds(load));
        EXPECT_EQ(holdings.held(), held) << "a texture loaded before counts once";
    }
    ASSERT_NE(Box->getMaterial(0).getTexture(0), nullptr);
    EXPECT_EQ(Box->getMaterial(0).getTexture(0), driver->findTexture((folder.path() / "green.ppm").string().c_str()));
}

// A texture loaded already is found by the name a script gives it, relative to the working
// folder too: it costs nothing and is never removed, also while the document stands past its
// bound and what another thread allocates for it counts meanwhile.
TEST_F(MaterialAndFileNatives, ATextureLoadedAlreadyIsKeptWhateverItsNameAndTheBound)
{
    ScratchFolder folder(true);
    folder.writeFile("red.ppm", bytesOf("P3\n1 1\n255\n255 0 0\n"));
    EXPECT_TRUE(holds("vqbLoadTexture(" + quoted(folder.path() / "red.ppm") + ") === true"));
    video::IVideoDriver* driver = Device->getVideoDriver();
    video::ITexture* loaded = driver->findTexture((folder.path() / "red.ppm").string().c_str());
    ASSERT_NE(loaded, nullptr);
    CDocumentMemory& holdings = Engine->getDocumentMemory();
    const s64 filler = static_cast<s64>(holdings.bound() - holdings.held()) + 1;
    holdings.addMeasured(filler);
    std::atomic<bool> done{false};
    s64 added = 0;
    std::thread other([&] {
        for (; !done; ++added)
            holdings.addMeasured(1);
    });
    for (int call = 0; call < 20; ++call)
        EXPECT_EQ(loadTextureForScript(Engine, driver, "red.ppm", "vqbLoadTexture"), loaded);
    done = true;
    other.join();
    holdings.addMeasured(-filler - added);
    EXPECT_EQ(driver->findTexture((folder.path() / "red.ppm").string().c_str()), loaded);
}

TEST_F(MaterialAndFileNatives, SoundsPlayThroughTheSoundEngineAndWithoutOneNothingHappens)
{
    EXPECT_EQ(logOf("vqbPlaySound('beep.wav');"), std::vector<std::string>{});

    wavrel::ISoundEngine* sound = wavrel::createSoundEngine(wavrel::EOD_NULL, 0, nullptr, wavrel::WAVREL_SDK_VERSION);
    ASSERT_NE(sound, nullptr);
    CSpidermonkeyScriptEngine* player = new CSpidermonkeyScriptEngine(Device, sound, true, true, false);
    EXPECT_TRUE(player->executeCode("vqbPlaySound('beep.wav');"));
    // The null driver plays nothing, but the file became a source of the engine.
    EXPECT_NE(sound->findSource("beep.wav", false), nullptr);
    player->drop();
    sound->drop();
}

// Scripts that play sounds through the software mixer, which the tests run themselves, here a
// streamed Ogg Vorbis file of 12 seconds.
class PlayedSounds : public MaterialAndFileNatives
{
protected:
    PlayedSounds()
        : Sound(new wavrel_test::TestSoftwareEngine()), Player(new CSpidermonkeyScriptEngine(Device, Sound, true, true, false)),
          File((Folder.path() / "long.ogg").string()), Play("vqbPlaySound(" + quoted(File) + ");"),
          Memory(Player->getDocumentMemory())
    {
        const wavrel::s32 rate = 22050;
        const std::string ogg =
            wavrel_test::encodeOgg(1, rate, 12 * rate, [](wavrel::s32 frame, wavrel::s32) { return std::sin(frame * 0.05f) / 2; });
        Folder.writeFile("long.ogg", bytesOf(ogg));
    }
    ~PlayedSounds() override
    {
        Player->drop();
        Sound->drop();
    }

    bool playing() { return Sound->isFilePlaying(File.c_str()); }

    // Mixes on a thread of its own until nothing plays.
    void mixToTheEnd()
    {
        std::thread([this] {
            std::vector<wavrel::s16> out(2 * 44100);
            for (int second = 0; second < 60 && playing(); ++second) {
                Sound->mixFrames(out.data(), 44100);
                Sound->update();
            }
        }).join();
    }

    // Whether the script's call ends with the error ("" for none); the log tells the error it
    // ended with.
    bool failsWith(const std::string& call, const std::string& error)
    {
        Log.Lines.clear();
        return Player->executeCode(("var error = ''; try { " + call + " } catch (e) { error = String(e); }"
                                    "if (error !== " + quoted(error) + ") throw new Error(error);")
                                       .c_str());
    }

    ScratchFolder Folder;
    wavrel_test::TestSoftwareEngine* Sound;
    CSpidermonkeyScriptEngine* Player;
    const std::string File;
    const std::string Play;
    CDocumentMemory& Memory;
};

// The decoder's and the file's buffers count with the rest from the start of the play until
// its end, which the mixer's thread reaches. (The first play adds the file's source, which the
// sound engine keeps.)
TEST_F(PlayedSounds, WhatASoundTakesCountsForTheDocumentUntilItEnds)
{
    ASSERT_TRUE(Player->executeCode(Play.c_str()));
    Sound->stopAll();
    const u64 idle = Memory.held();
    ASSERT_TRUE(Player->executeCode(Play.c_str()));
    ASSERT_TRUE(playing());
    EXPECT_GT(Memory.held(), idle + (64u << 10));
    mixToTheEnd();
    EXPECT_FALSE(playing());
    EXPECT_EQ(Memory.held(), idle);
}

// Past a bound the call fails and nothing starts: when the document's natives are past theirs,
// when the play takes them past it, or when the sounds hold as many files as they may. (The
// first refusal of each kind leaves its log line remembered, and the file's source made; a
// stopped sound leaves its engine at the engine's next update.)
TEST_F(PlayedSounds, APlayPastABoundFailsAndStartsNothing)
{
    const std::string pastMemory = "Error: vqbPlaySound: what natives hold for the scripts would pass 64 MB";
    const std::string playPastMemory =
        "Error: vqbPlaySound: playing \"" + File + "\", what natives hold for the scripts would pass 64 MB";
    const struct
    {
        const char* Bound;
        s64 Room;
        wavrel::s32 Files;
        std::string Failure;
    } cases[] = {
        {"the natives are past theirs", -1, 256, pastMemory},
        {"the play takes them past it", 16 << 10, 256, playPastMemory},
        {"no file is left", 64 << 20, 0, "Error: vqbPlaySound: the sounds hold as many files open as they may"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bound);
        const s64 filler = std::max<s64>(static_cast<s64>(Memory.bound() - Memory.held()) - c.Room, 0);
        Memory.addMeasured(filler);
        wavrel::CStdioFileReader::setOpenFileBound(c.Files);
        EXPECT_TRUE(failsWith(Play, c.Failure)) << ::testing::PrintToString(Log.Lines);
        Sound->update();
        const u64 before = Memory.held();
        EXPECT_TRUE(failsWith(Play, c.Failure)) << ::testing::PrintToString(Log.Lines);
        Sound->update();
        EXPECT_FALSE(playing());
        EXPECT_EQ(Memory.held(), before);
        Memory.addMeasured(-filler);
        wavrel::CStdioFileReader::setOpenFileBound(256);
    }
    EXPECT_TRUE(failsWith(Play, "")) << ::testing::PrintToString(Log.Lines);
    EXPECT_TRUE(playing());
}

// A module or Ogg Vorbis file that the room the natives have left could not hold, its samples or
// decoding tables with what the library keeps beside them in small blocks, is refused before the
// library reads it, on every system: the call fails naming the file and nothing plays. A module
// whose header claims more than its file could give, or a tempo the library cannot play, is not
// read at all, nor is an Ogg file that holds no Vorbis stream: the call fails naming the file and
// why. One that the room holds plays. The
// process's peak stays near where it was.
TEST_F(PlayedSounds, ASoundFileClaimingMoreThanTheRoomIsRefusedBeforeItsDecoderAllocates)
{
    const auto failure = [this](const char* name, const std::string& why) {
        return "Error: vqbPlaySound: playing \"" + (Folder.path() / name).string() + "\", " + why;
    };
    const std::string pastBound = "what natives hold for the scripts would pass 64 MB";
    const std::string lyingSample = "the module is refused: a sample claims more than its file holds";
    std::string tempoZero = wavrel_test::s3mModule(4000, 4000);
    tempoZero[0x32] = '\0';
    const struct
    {
        const char* Claim;
        const char* Name;
        std::string Bytes;
        s64 Room;
        std::string Failure;
        bool Plays;
    } cases[] = {
        {"almost 2 GB in 648 bytes", "lying.xm", wavrel_test::xmModule(0x7FFFFFF0u), 64 << 20,
         failure("lying.xm", lyingSample), false},
        {"almost 2 GB in 272 bytes", "lying.s3m", wavrel_test::s3mModule(0x7FFFFFF0u), 64 << 20,
         failure("lying.s3m", lyingSample), false},
        {"a tempo of 0", "still.s3m", tempoZero, 64 << 20,
         failure("still.s3m", "the module is refused: its tempo cannot be played"), false},
        {"48 MB, 24 MB held, 4 MB of room", "lying.xm", wavrel_test::xmModule(48u << 20, 24u << 20), 4 << 20,
         failure("lying.xm", pastBound), false},
        {"4 KB, all held, 64 KB of room", "short.s3m", wavrel_test::s3mModule(4000, 4000), 64 << 10,
         failure("short.s3m", pastBound), false},
        {"1 MB, all held", "long.xm", wavrel_test::xmModule(1u << 20, 1u << 20), 64 << 20, "", true},
        {"4 KB, all held", "short.s3m", wavrel_test::s3mModule(4000, 4000), 64 << 20, "", true},
        {"400 MB of residues in a file of 1 KB", "lying.ogg", wavrel_test::claimingOgg(16, 16, 64), 64 << 20,
         failure("lying.ogg", pastBound), false},
        {"a 12-second tone", "long.ogg", slurp(File), 64 << 20, "", true},
        {"a page marker and nothing more", "markers.ogg", std::string(16 << 10, 'S').replace(0, 4, "OggS"), 64 << 20,
         failure("markers.ogg", "the Ogg Vorbis file is refused: it holds no Vorbis stream"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Claim);
        Folder.writeFile(c.Name, bytesOf(c.Bytes));
        const std::string module = (Folder.path() / c.Name).string();
        const s64 filler = std::max<s64>(static_cast<s64>(Memory.bound() - Memory.held()) - c.Room, 0);
        Memory.addMeasured(filler);
        resetPeakResident();
        const long peakBefore = peakResidentKilobytes();
        EXPECT_TRUE(failsWith("vqbPlaySound(" + quoted(module) + ");", c.Failure)) << ::testing::PrintToString(Log.Lines);
        EXPECT_LT(peakResidentKilobytes() - peakBefore, 32 * 1024);
        EXPECT_EQ(Sound->isFilePlaying(module.c_str()), c.Plays);
        Sound->stopAll();
        Sound->update();
        Memory.addMeasured(-filler);
    }
}

// What a call throws, as a string, or its result.
std::string outcomeOf(const std::string& call)
{
    return "(function() { try { return " + call + "; } catch (e) { return String(e); } })()";
}

// A picture that one statement could not hold is refused as a script error that says why,
// before it is decoded: its header asks for 4096 x 4096 pixels, or 60000 x 60000, past what
// any picture may take, also as a material's texture.
TEST_F(MaterialAndFileNatives, APictureOneStatementCannotHoldIsRefusedBeforeItIsDecoded)
{
    ScratchFolder folder;
    for (const char* side : {"4096", "60000"}) {
        folder.writeFile("large.ppm", bytesOf(std::string("P6\n") + side + " " + side + "\n255\n"));
        const std::string picture = quoted(folder.path() / "large.ppm");
        const struct
        {
            std::string Call;
            const char* Native;
        } cases[] = {
            {"vqbLoadTexture(" + picture + ")", "vqbLoadTexture"},
            {"vqbSetSceneNodeMaterialProperty(b, 0, 'Texture1', " + picture + ")", "vqbSetSceneNodeMaterialProperty"},
        };
        for (const auto& refused : cases) {
            SCOPED_TRACE(refused.Call + " of " + side);
            EXPECT_TRUE(holds(outcomeOf(refused.Call) + " === 'Error: " + refused.Native +
                              ": the picture is larger than one statement may allocate (24 MB)'"));
        }
    }
}

// A mesh whose load the bound has no room for is refused before the loader builds its frames
// (forty frames of twenty triangles take 86 KB): the call fails naming the file and the node
// keeps its mesh; with room the mesh loads.
TEST_F(MaterialAndFileNatives, AMeshLoadedPastTheBoundIsRefusedNamingItsFile)
{
    scenetest::MD2Model model = scenetest::triangleMD2(std::vector<std::string>(40, "run"), std::vector<f32>(40, 0.f));
    for (u32 copy = 1; copy < 20; ++copy)
        model.triangles.insert(model.triangles.end(), {0, 1, 2, 0, 1, 2});
    ScratchFolder folder;
    folder.writeFile("ship.md2", scenetest::buildMD2(model));
    scene::SMesh* empty = new scene::SMesh();
    scene::IMeshSceneNode* ship = Device->getSceneManager()->addMeshSceneNode(empty);
    empty->drop();
    ship->setName("ship");
    EXPECT_TRUE(Engine->executeCode("var ship = vqbGetSceneNodeFromName('ship');"));
    const std::string file = quoted(folder.path() / "ship.md2");
    const std::string set = "vqbSetSceneNodeProperty(ship, 'Mesh', " + file + ")";
    CDocumentMemory& holdings = Engine->getDocumentMemory();
    const s64 filler = static_cast<s64>(holdings.bound() - holdings.held()) - (16 << 10);
    holdings.addMeasured(filler);
    EXPECT_TRUE(holds(outcomeOf(set) + " === 'Error: vqbSetSceneNodeProperty: loading \"' + " + file
                      + " + '\", what natives hold for the scripts would pass 64 MB'"));
    EXPECT_EQ(ship->getMesh(), empty);

    holdings.addMeasured(-filler);
    EXPECT_TRUE(holds(outcomeOf(set) + " === undefined"));
    ASSERT_EQ(ship->getMesh()->getMeshBufferCount(), 1u);
    EXPECT_EQ(ship->getMesh()->getMeshBuffer(0)->getVertexCount(), 60u);
}

// A file whose text the scripts could never keep is refused as a script error that says why,
// before its text is read (the call asks the C++ allocation functions for little, where a read
// took the file's size): its characters are told from its size and its mark, so 8 MB of bytes
// in UTF-16 are read. The files hold "A" and are sparse after it (nothing more is written), so
// a text that is read is "A".
TEST_F(MaterialAndFileNatives, AFileWhoseTextTheScriptsCouldNeverKeepIsRefusedBeforeItIsRead)
{
    struct SFile
    {
        const char* Name;
        std::vector<u8> Start;
        std::uintmax_t Size;
        const char* Outcome;
    };
    const char* const refused =
        "'Error: vqbReadFileContent: the file\\'s text is longer than the scripts may keep (8 MB)'";
    const SFile files[] = {
        {"8 MB", {'A'}, 8u << 20, refused},
        {"2 MB", {'A'}, 2u << 20, "'A'"},
        {"8 MB of UTF-16", {0xFF, 0xFE, 'A', 0}, 2 + (16u << 20), refused},
        {"8 MB of bytes in UTF-16", {0xFF, 0xFE, 'A', 0}, 8u << 20, "'A'"},
        {"8 MB of UTF-32", {0xFF, 0xFE, 0, 0, 'A', 0, 0, 0}, 4 + (32u << 20), refused},
    };
    ScratchFolder folder;
    for (const SFile& file : files) {
        SCOPED_TRACE(file.Name);
        folder.writeFile(file.Name, file.Start);
        std::filesystem::resize_file(folder.path() / file.Name, file.Size);
        AllocatedBytes = 0;
        allocationsOf([&] {
            EXPECT_TRUE(holds(outcomeOf("vqbReadFileContent(" + quoted(folder.path() / file.Name) + ")") + " === " +
                              file.Outcome));
        });
        EXPECT_LT(AllocatedBytes, 1 << 20);
    }
}

// The text goes straight into the script's string: reading 6 MB asks the C++ allocation
// functions for little, where reading the file, narrowing it and copying it each took 6 MB.
TEST_F(MaterialAndFileNatives, AFileIsHeldOnceAsItIsRead)
{
    ScratchFolder folder;
    folder.writeFile("six.txt", std::vector<u8>(6u << 20, 'x'));
    AllocatedBytes = 0;
    allocationsOf([&] {
        EXPECT_TRUE(holds("(function() { var text = vqbReadFileContent(" + quoted(folder.path() / "six.txt") +
                          "); return text.length === 6 * 1024 * 1024 && text.lastIndexOf('x') === text.length - 1;"
                          " })()"));
    });
    EXPECT_LT(AllocatedBytes, 1 << 20);
}

TEST_F(MaterialAndFileNatives, TextFilesRoundTripSingleByteTextUnderLatin1Names)
{
    ScratchFolder folder;
    const std::string note = quoted(folder.path() / "note.txt");
    ASSERT_TRUE(Engine->executeCode(("vqbWriteFileContent(" + note + ", 'caf\\u00e9');").c_str()));
    EXPECT_EQ(slurp(folder.path() / "note.txt"), "caf\xE9");
    EXPECT_TRUE(holds("vqbReadFileContent(" + note + ") === 'caf\\u00e9'"));

    // The name's é is one Latin-1 character in script and UTF-8 on disk.
    ASSERT_TRUE(Engine->executeCode(("vqbWriteFileContent(" + quoted(folder.path() / "d") + " + '\\u00e9', 'x');").c_str()));
    EXPECT_EQ(slurp(folder.path() / std::filesystem::u8path("d\xC3\xA9")), "x");
    EXPECT_TRUE(holds("vqbReadFileContent(" + quoted(folder.path() / "d") + " + '\\u00e9') === 'x'"));

    EXPECT_TRUE(holds("vqbReadFileContent(" + quoted(folder.path() / "none.txt") + ") === undefined"));
}

// What a failed write logs: its one line names the file and, last, the system's reason.
struct SWriteFailure
{
    std::string Line;
    std::string Reason;
};

bool isLineOf(const std::string& line, const SWriteFailure& failure)
{
    return line.compare(0, failure.Line.size(), failure.Line) == 0
        && line.find(failure.Reason, failure.Line.size()) != std::string::npos;
}

// The content of a regular file, else "".
std::string contentOf(const std::string& path)
{
    return std::filesystem::is_regular_file(path) ? slurp(path) : "";
}

// A write that is not made whole returns false and logs one line with the file and the
// system's reason. A file it would have replaced keeps its content and its folder gains no
// file; what is no regular file is never replaced.
TEST_F(MaterialAndFileNatives, AFailedWriteReturnsFalseWithTheFileAndTheReasonAndKeepsTheFile)
{
    ScratchFolder folder;
    folder.writeFile("kept/kept.txt", bytesOf("EARLIER"));
    const std::string kept = (folder.path() / "kept" / "kept.txt").string();
    const std::string missing = (folder.path() / "missing" / "note.txt").string();
    const std::string cannotWrite = "Could not write file content: cannot write ";
#ifdef _WIN32
    const std::string noFolder = "";
#else
    const std::string noFolder = std::strerror(ENOENT);
#endif
    struct SCase
    {
        const char* Name;
        std::string Target;
        SWriteFailure Failure;
        // Sets the cause up before the write (true) and takes it away after it (false).
        std::function<void(bool)> Cause;
    };
    const auto noCause = [](bool) {};
    std::vector<SCase> cases = {
        {"a missing folder", missing,
         {cannotWrite + missing + ": cannot create " + missing + ".", ".writing: " + noFolder}, noCause},
        {"a folder", folder.path().string(), {cannotWrite + folder.path().string() + ": it is not a regular file", ""},
         noCause},
    };
#ifndef _WIN32
    const rlimit unlimited = [] {
        rlimit limit;
        getrlimit(RLIMIT_FSIZE, &limit);
        return limit;
    }();
    void (*handler)(int) = SIG_DFL;
    cases.push_back({"a file-size limit", kept, {cannotWrite + kept + ": " + std::strerror(EFBIG), ""},
                     [unlimited, &handler](bool on) {
                         // Ignored, the signal lets the write fail with its error.
                         rlimit limit = unlimited;
                         limit.rlim_cur = on ? 4096 : unlimited.rlim_cur;
                         if (on)
                             handler = std::signal(SIGXFSZ, SIG_IGN);
                         ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limit));
                         if (!on)
                             std::signal(SIGXFSZ, handler);
                     }});
    cases.push_back({"a full device", "/dev/full", {cannotWrite + "/dev/full: " + std::strerror(ENOSPC), ""}, noCause});
    cases.push_back({"a read-only system file", "/proc/version", {cannotWrite + "/proc/version: it is read-only", ""},
                     noCause});
    // Root writes anywhere: the write is made as nobody then.
    const std::string unwritable = (folder.path() / "kept").string();
    cases.push_back({"an unwritable folder", kept,
                     {cannotWrite + kept + ": cannot create " + kept + ".",
                      ".writing: " + std::string(std::strerror(EACCES))},
                     [unwritable](bool on) {
                         const bool asNobody = getuid() == 0;
                         EXPECT_EQ(0, !on && asNobody ? seteuid(0) : 0);
                         EXPECT_EQ(0, chmod(unwritable.c_str(), on ? 0555 : 0755));
                         EXPECT_EQ(0, on && asNobody ? seteuid(65534) : 0);
                     }});
#endif
    const std::string longText(64 * 1024, 'x');
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string before = contentOf(c.Target);
        const std::filesystem::file_status status = std::filesystem::status(c.Target);
        c.Cause(true);
        const std::vector<std::string> lines
            = logOf("var written = vqbWriteFileContent(" + quoted(c.Target) + ", '" + longText + "');");
        c.Cause(false);
        EXPECT_TRUE(holds("written === false"));
        ASSERT_EQ(1u, lines.size());
        EXPECT_TRUE(isLineOf(lines[0], c.Failure)) << lines[0];
        EXPECT_EQ(before, contentOf(c.Target));
        EXPECT_EQ(status.type(), std::filesystem::status(c.Target).type());
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(folder.path() / "kept"),
                               std::filesystem::directory_iterator()));
}

#ifndef _WIN32
// A written file is replaced whole, through a link that stays one; a pipe and a device are
// written in place and stay what they are. Each write returns true and logs nothing.
TEST_F(MaterialAndFileNatives, AWholeWriteReturnsTrueAndLeavesPipesAndDevicesWhatTheyAre)
{
    ScratchFolder folder;
    folder.writeFile("target.txt", bytesOf("EARLIER"));
    const std::filesystem::path link = folder.path() / "link.txt";
    std::filesystem::create_symlink("target.txt", link);
    const std::filesystem::path pipe = folder.path() / "pipe";
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    // The reader is there before the write, which then does not wait.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    for (const std::filesystem::path& target : {link, pipe, std::filesystem::path("/dev/null")}) {
        SCOPED_TRACE(target.string());
        const std::filesystem::file_type type = std::filesystem::symlink_status(target).type();
        EXPECT_EQ(std::vector<std::string>{},
                  logOf("var written = vqbWriteFileContent(" + quoted(target) + ", 'NEW TEXT');"));
        EXPECT_TRUE(holds("written === true"));
        EXPECT_EQ(type, std::filesystem::symlink_status(target).type());
    }
    EXPECT_EQ("NEW TEXT", slurp(folder.path() / "target.txt"));
    char piped[16] = {};
    EXPECT_EQ(8, read(reader, piped, sizeof(piped)));
    EXPECT_STREQ("NEW TEXT", piped);
    close(reader);
}
#endif

TEST_F(MaterialAndFileNatives, TheWorkingDirectoryFollowsWindowsNamesAndIsLogged)
{
    ScratchFolder folder(true);
    folder.makeFolder("Sub/Inner");
    EXPECT_EQ(logOf("vqbSetWorkingDirectory('SUB\\\\inner');"),
              std::vector<std::string>{"Set working directory to: SUB\\inner"});
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), folder.path() / "Sub" / "Inner"));
    EXPECT_EQ(logOf("vqbSetWorkingDirectory('nowhere');"),
              std::vector<std::string>{"Could not set working directory to: nowhere"});
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), folder.path() / "Sub" / "Inner"));
}

TEST_F(MaterialAndFileNatives, SystemRunsTheCommandAndWaitsForIt)
{
    ScratchFolder folder(true);
    EXPECT_EQ(logOf("system('echo ran>out.txt');"), std::vector<std::string>{});
    const std::string written = slurp(folder.path() / "out.txt");
    EXPECT_TRUE(written == "ran\n" || written == "ran\r\n") << written;
}

// What the Vorbis library keeps while a file plays, with the sound around it, stays within what
// the file's headers reckon, which its owner's room is asked for before the library reads them.
TEST_F(PlayedSounds, WhatAnOggVorbisPlayTakesStaysWithinWhatItsHeadersReckon)
{
    for (const wavrel::s32 channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const wavrel::s32 rate = 44100;
        const std::string ogg =
            wavrel_test::encodeOgg(channels, rate, 3 * rate, [](wavrel::s32 frame, wavrel::s32) { return std::sin(frame * 0.05f) / 2; });
        const std::string name = "tone" + std::to_string(channels) + ".ogg";
        Folder.writeFile(name, bytesOf(ogg));
        wavrel::IByteReader* reader = new wavrel::CMemoryFileReader(ogg.data(), static_cast<wavrel::s32>(ogg.size()), name.c_str(), false);
        const s64 reckoned = wavrel::checkOggClaims(reader).LibraryBytes;
        reader->drop();
        const u64 idle = Memory.held();
        EXPECT_TRUE(failsWith("vqbPlaySound(" + quoted(Folder.path() / name) + ");", ""));
        u64 peak = Memory.held();
        std::vector<wavrel::s16> out(2 * 4410);
        for (int piece = 0; piece < 20; ++piece) {
            Sound->mixFrames(out.data(), 4410);
            peak = std::max(peak, Memory.held());
        }
        EXPECT_GT(peak, idle + (64u << 10));
        EXPECT_LE(peak, idle + static_cast<u64>(reckoned));
        Sound->stopAll();
        Sound->update();
    }
}

} // namespace
