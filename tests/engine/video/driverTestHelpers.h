// Shared pieces of the driver tests: a null driver over a real file system, a log
// recorder, a scratch folder and image files made with the engine's own writers.
#ifndef TARN_TESTS_VIDEO_DRIVER_TEST_HELPERS_H
#define TARN_TESTS_VIDEO_DRIVER_TEST_HELPERS_H

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/IFileSystem.h"
#include "engine/video/CImage.h"
#include "engine/video/CNullDriver.h"
#include "tests/engine/video/imageTestFiles.h"
#include "tests/engine/video/logRecorder.h"

namespace tarn {
namespace testing {

inline Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// A fresh folder under the temporary folder, removed with its contents.
class CScratchFolder
{
public:
    CScratchFolder()
    {
        static int counter = 0;
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        Path = std::filesystem::temp_directory_path()
               / ("tarn-driver-" + std::to_string(stamp) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(Path);
    }

    ~CScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }

    std::string file(const std::string& name) const { return (Path / name).string(); }

    void write(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream out(file(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    }

    std::filesystem::path Path;
};

// A null driver with its file system, both dropped at the end.
class NullDriverFixture : public ::testing::Test
{
protected:
    NullDriverFixture()
        : FileSystem(io::createFileSystem()),
          Driver(static_cast<video::CNullDriver*>(video::createNullDriver(FileSystem, {640, 480})))
    {
    }

    ~NullDriverFixture() override
    {
        Driver->drop();
        FileSystem->drop();
    }

    // An image file of the given format written by the driver's writers, filled with colour.
    Bytes imageFile(const c8* extension, s32 width, s32 height, u32 colour = 0xFF336699)
    {
        video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, {width, height});
        image->fill(video::SColor(colour));
        CMemoryWriteFile* file = new CMemoryWriteFile((std::string("image.") + extension).c_str());
        EXPECT_TRUE(Driver->writeImageToFile(image, file));
        const Bytes bytes = file->Data;
        file->drop();
        image->drop();
        return bytes;
    }

    // A memory file holding a copy of bytes; the caller drops it.
    io::IReadFile* memoryFile(const Bytes& bytes, const c8* name)
    {
        u8* copy = new u8[bytes.size() + 1];
        std::copy(bytes.begin(), bytes.end(), copy);
        return FileSystem->createMemoryReadFile(copy, (s32)bytes.size(), name, true);
    }

    io::IFileSystem* FileSystem;
    video::CNullDriver* Driver;
};

} // namespace testing
} // namespace tarn

#endif // TARN_TESTS_VIDEO_DRIVER_TEST_HELPERS_H
