// A file system and a null driver on it, for the benchmarks that draw without a window.
#ifndef TARN_BENCH_NULL_DRIVER_FIXTURE_H
#define TARN_BENCH_NULL_DRIVER_FIXTURE_H

#include "engine/io/IFileSystem.h"
#include "engine/video/CNullDriver.h"

namespace tarn {
namespace bench {

class CNullDriverFixture
{
public:
    explicit CNullDriverFixture(const core::dimension2d<s32>& screenSize)
        : FileSystem(io::createFileSystem()), Driver(video::createNullDriver(FileSystem, screenSize))
    {
    }

    ~CNullDriverFixture()
    {
        Driver->drop();
        FileSystem->drop();
    }

    CNullDriverFixture(const CNullDriverFixture&) = delete;
    CNullDriverFixture& operator=(const CNullDriverFixture&) = delete;

    io::IFileSystem* FileSystem;
    video::IVideoDriver* Driver;
};

} // namespace bench
} // namespace tarn

#endif // TARN_BENCH_NULL_DRIVER_FIXTURE_H
