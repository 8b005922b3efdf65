#include "engine/io/CFileWait.h"
#include "engine/io/CReadFile.h"
#include "engine/io/CWriteFile.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"
#include "tests/engine/io/testFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarn {
namespace test {
namespace {

// 2000 bytes whose value is the low byte of their position.
class UnderlyingFile : public ::testing::Test
{
protected:
    UnderlyingFile() : Data(2000)
    {
        std::iota(Data.begin(), Data.end(), 0);
        File = io::createMemoryReadFile(Data.data(), static_cast<s32>(Data.size()), "data", false);
    }
    ~UnderlyingFile() override { File->drop(); }

    io::IReadFile* windowAt(s32 start, s32 size)
    {
        File->seek(start);
        return io::createLimitReadFile("window", File, size);
    }

    Bytes Data;
    io::IReadFile* File;
};

TEST_F(UnderlyingFile, WindowReportsItsAreaAndStopsReadsAtItsEnd)
{
    io::IReadFile* window = windowAt(1000, 100);
    EXPECT_EQ(window->getPos(), 0);
    EXPECT_EQ(window->getSize(), 100);
    EXPECT_STREQ(window->getFileName(), "window");

    u8 buffer[150] = {};
    EXPECT_EQ(window->read(buffer, 150), 100);
    EXPECT_EQ(buffer[0], 1000 & 0xFF);
    EXPECT_EQ(buffer[99], 1099 & 0xFF);
    EXPECT_EQ(window->read(buffer, 150), 0);

    EXPECT_TRUE(window->seek(100));
    EXPECT_FALSE(window->seek(101));
    EXPECT_EQ(window->getPos(), 100);

    ASSERT_TRUE(window->seek(80));
    EXPECT_TRUE(window->seek(50, true));
    EXPECT_EQ(window->getPos(), 100);
    window->drop();
}

TEST_F(UnderlyingFile, WindowOverWindowReadsTheOuterBytesAndKeepsTheOuterEnd)
{
    io::IReadFile* outer = windowAt(1000, 45);
    ASSERT_TRUE(outer->seek(40));
    io::IReadFile* inner = io::createLimitReadFile("inner", outer, 10);

    u8 buffer[10] = {};
    EXPECT_EQ(inner->read(buffer, 10), 5); // the outer window ends after its byte 44
    EXPECT_EQ(buffer[0], 1040 & 0xFF);
    EXPECT_EQ(buffer[4], 1044 & 0xFF);
    inner->drop();
    outer->drop();
}

TEST_F(UnderlyingFile, WindowsShareTheUnderlyingPosition)
{
    io::IReadFile* a = windowAt(0, 10);
    io::IReadFile* b = windowAt(10, 10);
    ASSERT_TRUE(b->seek(0));
    EXPECT_EQ(a->getPos(), 10);
    u8 buffer[4];
    EXPECT_EQ(a->read(buffer, 4), 0);
    b->drop();
    a->drop();
}

TEST_F(UnderlyingFile, WindowRefusesPositionsBeforeItsStart)
{
    io::IReadFile* low = windowAt(0, 10);
    io::IReadFile* high = windowAt(10, 10);

    // The shared position now lies below the high window: it must not hand out the
    // low window's bytes.
    ASSERT_TRUE(low->seek(2));
    u8 buffer[4] = {};
    EXPECT_EQ(high->read(buffer, 4), 0);

    ASSERT_TRUE(high->seek(3));
    EXPECT_FALSE(high->seek(-1));
    EXPECT_FALSE(high->seek(-4, true));
    EXPECT_EQ(high->getPos(), 3);
    EXPECT_TRUE(high->seek(-3, true));
    EXPECT_EQ(high->getPos(), 0);
    high->drop();
    low->drop();
}

TEST(MemoryReadFile, ReadsAndSeeksWithinItsLength)
{
    u8 data[10] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    io::IReadFile* file = io::createMemoryReadFile(data, 10, "memory", false);
    ASSERT_TRUE(file->seek(8));
    u8 buffer[5] = {};
    EXPECT_EQ(file->read(buffer, 5), 2);
    EXPECT_EQ(buffer[1], 9);
    EXPECT_EQ(file->read(buffer, 5), 0);

    EXPECT_TRUE(file->seek(10));
    EXPECT_FALSE(file->seek(11));
    EXPECT_FALSE(file->seek(-1));
    EXPECT_FALSE(file->seek(-11, true));
    EXPECT_EQ(file->getPos(), 10);
    EXPECT_TRUE(file->seek(-10, true));
    EXPECT_EQ(file->getPos(), 0);
    EXPECT_EQ(file->getSize(), 10);
    EXPECT_STREQ(file->getFileName(), "memory");
    file->drop();
}

TEST(MemoryReadFile, OwnsItsBufferWhenAskedTo)
{
    u8* data = new u8[3] { 7, 8, 9 };
    io::IReadFile* file = io::createMemoryReadFile(data, 3, "owned", true);
    EXPECT_EQ(readAll(file), (Bytes { 7, 8, 9 }));
    file->drop(); // the sanitizer reports a leak or a mismatched delete otherwise
}

TEST(DiskFiles, MissingOrUnnamedFilesDoNotOpen)
{
    ScratchFolder folder;
    EXPECT_EQ(io::createReadFile(""), nullptr);
    EXPECT_EQ(io::createReadFile(static_cast<const c8*>(nullptr)), nullptr);
    EXPECT_EQ(io::createReadFile((folder.path() / "missing").string().c_str()), nullptr);
    EXPECT_EQ(io::createReadFile(folder.path().string().c_str()), nullptr); // a folder
    EXPECT_EQ(io::createWriteFile(static_cast<const c8*>(nullptr), false), nullptr);
    EXPECT_EQ(io::createWriteFile((folder.path() / "no/such/folder/x").string().c_str(), false), nullptr);
}

// Files that are no regular files, each of which opens or reads only when its other end acts, and
// a device that reads at once.
struct SNoRegularFiles
{
#ifdef _WIN32
    SNoRegularFiles()
        : Pipe("\\\\.\\pipe\\tarn-io-" + std::to_string(GetCurrentProcessId())),
          Server(CreateNamedPipeA(Pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT,
                                  PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr)),
          Names{Pipe, "NUL", "CON"}, Device("NUL")
    {
    }
    ~SNoRegularFiles() { CloseHandle(Server); }

    const std::string Pipe;
    const HANDLE Server;
#else
    explicit SNoRegularFiles(const ScratchFolder& folder)
        : Unwritten((folder.path() / "unwritten").string()), Written((folder.path() / "written").string()),
          Names{Unwritten, Written, "/dev/zero", "/dev/null"}, Device("/dev/null")
    {
        mkfifo(Unwritten.c_str(), 0600);
        mkfifo(Written.c_str(), 0600);
        Writer = open(Written.c_str(), O_RDWR);
    }
    ~SNoRegularFiles() { close(Writer); }

    const std::string Unwritten;
    const std::string Written;
    int Writer = -1;
#endif
    const std::vector<std::string> Names;
    const std::string Device;
};

// Where no file may wait, what is no regular file is refused as it opens, without waiting for
// its other end: a FIFO that nobody writes or one whose writer never writes, devices (on Windows
// a named pipe, NUL and CON). The file system finds none of them, and the refusal hook is told
// of each by its name. A regular file opens as ever, and where files may wait a device opens
// again.
TEST(DiskFiles, WhereNoFileMayWaitWhatIsNoRegularFileIsRefusedAtOnce)
{
    static std::vector<std::string> told;
    ScratchFolder folder;
    folder.writeFile("plain.bin", bytesOf("plain"));
#ifdef _WIN32
    const SNoRegularFiles refused;
#else
    const SNoRegularFiles refused(folder);
#endif
    io::IFileSystem* fileSystem = io::createFileSystem();
    io::setFileWaitAllowance([] { return false; });
    io::setFileRefusalHook([](const c8* name) { told.push_back(name); });
    // The pipe is refused, as the reason tells.
    errno = 0;
    EXPECT_EQ(io::createReadFile(refused.Names[0].c_str()), nullptr);
    EXPECT_EQ(errno, EPERM);
    for (const std::string& name : refused.Names) {
        SCOPED_TRACE(name);
        told.clear();
        EXPECT_EQ(io::createReadFile(name.c_str()), nullptr);
        EXPECT_EQ(told, std::vector<std::string>{name});
        EXPECT_FALSE(fileSystem->existFile(name.c_str()));
    }
    told.clear();
    EXPECT_EQ(takeContents(io::createReadFile((folder.path() / "plain.bin").string().c_str())), "plain");
    EXPECT_EQ(io::createReadFile(folder.path().string().c_str()), nullptr);
    EXPECT_EQ(io::createReadFile((folder.path() / "missing.bin").string().c_str()), nullptr);
    EXPECT_EQ(told, std::vector<std::string>{});
    io::setFileRefusalHook(nullptr);
    io::setFileWaitAllowance(nullptr);
    EXPECT_EQ(takeContents(io::createReadFile(refused.Device.c_str())), "");
    fileSystem->drop();
}

TEST(DiskFiles, WrittenBytesReadBack)
{
    ScratchFolder folder;
    const std::string name = (folder.path() / "data.bin").string();
    io::IWriteFile* out = io::createWriteFile(name.c_str(), false);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->write("abcdef", 6), 6);
    EXPECT_EQ(out->getPos(), 6);
    EXPECT_STREQ(out->getFileName(), name.c_str());
    out->drop();

    io::IReadFile* in = io::createReadFile(name.c_str());
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->getSize(), 6);
    EXPECT_STREQ(in->getFileName(), name.c_str());
    ASSERT_TRUE(in->seek(2));
    EXPECT_EQ(readRest(in), bytesOf("cdef"));
    EXPECT_FALSE(in->seek(-1));
    in->drop();
}

TEST(DiskFiles, AppendStartsAtZeroButWritesAtTheEnd)
{
    ScratchFolder folder;
    folder.writeFile("log.txt", Bytes(20, 'x'));
    const std::string name = (folder.path() / "log.txt").string();

    io::IWriteFile* out = io::createWriteFile(name.c_str(), true);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->getPos(), 0);
    out->write("!", 1);
    out->drop();

    io::IReadFile* in = io::createReadFile(name.c_str());
    Bytes expected(20, 'x');
    expected.push_back('!');
    EXPECT_EQ(readAll(in), expected);
    in->drop();
}

TEST(DiskFiles, WideNamesNarrowByLowByteWhenReadingAndToUtf8WhenWriting)
{
    ScratchFolder folder;
    const std::string asciiFolder = folder.path().string();
    const std::wstring wide = std::wstring(asciiFolder.begin(), asciiFolder.end()) + L"/caf\u00e9.txt";

    io::CWriteFile* out = new io::CWriteFile(wide.c_str(), false);
    ASSERT_TRUE(out->isOpen());
    EXPECT_EQ(std::string(out->getFileName()), asciiFolder + "/caf\xC3\xA9.txt");
    out->drop();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(asciiFolder + "/caf\xC3\xA9.txt")));

    io::CReadFile* in = new io::CReadFile(wide.c_str());
    ASSERT_TRUE(in->isOpen());
    EXPECT_EQ(std::string(in->getFileName()), asciiFolder + "/caf\xE9.txt");
    EXPECT_EQ(std::wstring(in->getFileNameW()), wide);
    in->drop();
}

} // namespace
} // namespace test
} // namespace tarn
