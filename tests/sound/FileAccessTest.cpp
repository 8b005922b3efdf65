#include "sound/CFileAccess.h"
#include "sound/CMemoryFileReader.h"
#include "tests/sound/SoundTestSupport.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

using namespace wavrel;
using namespace wavrel_test;

namespace {

std::string allBytesOf(IByteReader* reader)
{
    std::string bytes(static_cast<size_t>(reader->getSize()), '\0');
    bytes.resize(static_cast<size_t>(reader->read(&bytes[0], reader->getSize())));
    return bytes;
}

// Serves the files of a map; null for any other name.
class MapFactory : public IByteReaderFactory
{
public:
    IByteReader* createFileReader(const c8* fileName) override
    {
        ++Requests;
        const auto it = Files.find(fileName);
        if (it == Files.end())
            return nullptr;
        return new CMemoryFileReader(it->second.data(), static_cast<s32>(it->second.size()),
                                     fileName, false);
    }
    std::map<std::string, std::string> Files;
    int Requests = 0;
};

// A file access object working in a scratch folder.
class FileAccess : public ::testing::Test
{
protected:
    void SetUp() override { std::filesystem::current_path(Folder.Path); }
    void TearDown() override { Access->drop(); }

    ScratchFolder Folder;
    CFileAccess* Access = new CFileAccess();
};

TEST_F(FileAccess, FactoriesComeFirstAndFallBackToTheDisk)
{
    Folder.writeFile("hidden.tone", "disk");
    Folder.writeFile("plain.tone", "plain");

    MapFactory* factory = new MapFactory();
    factory->Files["hidden.tone"] = "from factory";
    Access->addFileFactory(factory);
    factory->drop();

    IByteReader* hidden = Access->createFileReader("hidden.tone");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(allBytesOf(hidden), "from factory");
    hidden->drop();

    IByteReader* plain = Access->createFileReader("plain.tone");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(allBytesOf(plain), "plain");
    EXPECT_STREQ(plain->getFileName(), "plain.tone");
    plain->drop();

    EXPECT_EQ(Access->createFileReader("missing.tone"), nullptr);
    EXPECT_EQ(factory->Requests, 3);
}

TEST_F(FileAccess, WindowsStyleNamesResolveWithoutRegardToCase)
{
    Folder.writeFile("Sound/Effects/Shot.tone", "bang");
    for (const char* name : {"Sound\\Effects\\Shot.tone", "sound\\EFFECTS\\shot.TONE",
                             "SOUND/effects/Shot.tone"}) {
        IByteReader* reader = Access->createFileReader(name);
        ASSERT_NE(reader, nullptr) << name;
        EXPECT_EQ(allBytesOf(reader), "bang");
        EXPECT_STREQ(reader->getFileName(), name);
        reader->drop();
        EXPECT_TRUE(Access->existFile(name)) << name;
    }
    const std::string absolute = (Folder.Path / "SOUND" / "effects" / "SHOT.tone").string();
    EXPECT_TRUE(Access->existFile(absolute.c_str()));
    EXPECT_FALSE(Access->existFile("sound\\effects\\missing.tone"));
    EXPECT_TRUE(Access->changeWorkingDirectoryTo("SOUND\\Effects"));
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(),
                                            Folder.Path / "Sound" / "Effects"));
}

TEST_F(FileAccess, FoldersAndPaths)
{
    Folder.writeFile("a.tone", "1234");
    EXPECT_FALSE(Access->existFile(Folder.Path.string().c_str())) << "a folder is no file";
    EXPECT_TRUE(Access->createDirectory("made"));
    EXPECT_TRUE(Access->createDirectory("made")) << "existing folder";
    EXPECT_TRUE(std::filesystem::is_directory(Folder.Path / "made"));
    EXPECT_STREQ(Access->getWorkingDirectory(), Folder.Path.string().c_str());
    EXPECT_FALSE(Access->changeWorkingDirectoryTo("nowhere"));

    const struct
    {
        const char* Path;
        const char* Dir;
        const char* Base;
    } cases[] = {
        {"C:\\games\\sound\\shot.wav", "C:\\games\\sound\\", "shot.wav"},
        {"/usr/lib/wvp_ogg.so", "/usr/lib/", "wvp_ogg.so"},
        {"C:shot.wav", "C:", "shot.wav"},
        {"shot.wav", "", "shot.wav"},
        {"sound/", "sound/", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(Access->getFileDir(c.Path), c.Dir) << c.Path;
        EXPECT_STREQ(Access->getFileBasename(c.Path), c.Base) << c.Path;
    }

    IFileList* list = Access->createFileList();
    std::map<std::string, std::pair<std::string, bool>> entries;
    for (s32 i = 0; i < list->getFileCount(); ++i)
        entries[list->getFileName(i)] = {list->getFullFileName(i), list->isDirectory(i)};
    EXPECT_EQ(entries["a.tone"].first, Folder.Path.string() + "/a.tone");
    EXPECT_FALSE(entries["a.tone"].second);
    EXPECT_TRUE(entries["made"].second);
    EXPECT_EQ(entries.count(".."), 1u);
    EXPECT_EQ(list->getFileName(-1), nullptr);
    EXPECT_EQ(list->getFullFileName(list->getFileCount()), nullptr);
    EXPECT_FALSE(list->isDirectory(list->getFileCount()));
    list->drop();
}

#ifndef _WIN32
// Opening a FIFO that nobody writes, or a device, would wait: neither is a file, and the
// answer comes at once.
TEST_F(FileAccess, FifosAndDevicesAreNoFilesAndAreRefusedWithoutWaiting)
{
    ASSERT_EQ(0, mkfifo((Folder.Path / "pipe").c_str(), 0600));
    for (const char* name : {"pipe", "/dev/null", "/dev/zero"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Access->existFile(name));
        EXPECT_EQ(Access->createFileReader(name), nullptr);
    }
}
#else
// A named pipe, the console and the null device are no files either, though they open at once.
TEST_F(FileAccess, PipesAndDevicesAreNoFiles)
{
    const std::string pipe = "\\\\.\\pipe\\wavrel-sound-" + std::to_string(GetCurrentProcessId());
    const HANDLE server = CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT,
                                           PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    for (const std::string& name : {pipe, std::string("NUL"), std::string("CON")}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Access->existFile(name.c_str()));
        EXPECT_EQ(Access->createFileReader(name.c_str()), nullptr);
    }
    CloseHandle(server);
}
#endif

// Names are UTF-8 on every platform: a folder in CJK letters, a file in Latin letters.
TEST_F(FileAccess, NamesInAnyLettersAreUTF8)
{
    const std::string folder = "\xE6\xBC\x94\xE7\xA4\xBA";
    const std::string file = "caf\xC3\xA9.tone";
    std::filesystem::create_directories(Folder.Path / std::filesystem::u8path(folder));
    std::ofstream(Folder.Path / std::filesystem::u8path(folder + "/" + file), std::ios::binary) << "bang";

    IByteReader* reader = Access->createFileReader((folder + "\\" + file).c_str());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(allBytesOf(reader), "bang");
    reader->drop();
    ASSERT_TRUE(Access->changeWorkingDirectoryTo(folder.c_str()));
    EXPECT_EQ(Access->getWorkingDirectory(), (Folder.Path / std::filesystem::u8path(folder)).u8string());
    IFileList* list = Access->createFileList();
    std::vector<std::string> names;
    for (s32 i = 0; i < list->getFileCount(); ++i)
        names.push_back(list->getFileName(i));
    EXPECT_NE(std::find(names.begin(), names.end(), file), names.end());
    list->drop();
}

TEST(MemoryFileReader, StaysInsideItsBlock)
{
    const char data[] = "0123456789";
    CMemoryFileReader* reader = new CMemoryFileReader(data, 10, "mem", false);
    char buffer[16] = {};
    EXPECT_EQ(reader->read(buffer, 4), 4);
    EXPECT_TRUE(reader->seek(2, true));
    EXPECT_EQ(reader->getPosition(), 6);
    EXPECT_EQ(reader->read(buffer, 16), 4);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(reader->read(buffer, 1), 0);
    EXPECT_TRUE(reader->seek(10, false)) << "the end itself is a position";
    EXPECT_FALSE(reader->seek(11, false));
    EXPECT_FALSE(reader->seek(-1, false));
    EXPECT_FALSE(reader->seek(-11, true));
    EXPECT_FALSE(reader->seek(0x7FFFFFFF, true));
    EXPECT_EQ(reader->getPosition(), 10);
    reader->drop();
}

} // namespace
