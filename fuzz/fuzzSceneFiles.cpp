#include "fuzz/fuzzSceneFiles.h"

#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/CNullDriver.h"

#include <cstring>

namespace tarn {
namespace fuzz {

namespace {

// Takes whatever is written and keeps nothing.
class CDiscardingWriteFile : public io::IWriteFile
{
public:
    s32 write(const void*, u32 sizeToWrite) override
    {
        Position += sizeToWrite;
        return static_cast<s32>(sizeToWrite);
    }
    bool seek(s32, bool) override { return false; }
    s32 getPos() const override { return static_cast<s32>(Position); }
    const c8* getFileName() const override { return "fuzz out.xml"; }

private:
    u32 Position = 0;
};

} // namespace

void fuzzSceneFiles(const u8* data, std::size_t size)
{
    io::IFileSystem* fileSystem = io::createFileSystem();
    video::IVideoDriver* driver = video::createNullDriver(fileSystem, core::dimension2d<s32>(320, 240));
    scene::ISceneManager* manager = scene::createSceneManager(driver, fileSystem, nullptr, nullptr);

    u8* copy = new u8[size + 1];
    if (size)
        std::memcpy(copy, data, size);
    io::IReadFile* file = io::createMemoryReadFile(copy, static_cast<s32>(size), "fuzz scene.xml", true);
    manager->loadScene(file);
    file->drop();

    CDiscardingWriteFile* out = new CDiscardingWriteFile();
    manager->saveScene(out);
    out->drop();

    manager->drop();
    driver->drop();
    fileSystem->drop();
}

} // namespace fuzz
} // namespace tarn
