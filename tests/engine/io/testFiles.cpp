#include "tests/engine/io/testFiles.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>

namespace tarn {
namespace test {

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

ScratchFolder::ScratchFolder(bool enterIt) : Entered(enterIt)
{
    static std::atomic<int> counter(0);
    static const unsigned int run = std::random_device()();
    Path = std::filesystem::temp_directory_path()
         / ("tarn_io_test_" + std::to_string(run) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(Path);
    std::filesystem::create_directories(Path);
    if (Entered) {
        PreviousWorkingFolder = std::filesystem::current_path();
        std::filesystem::current_path(Path);
    }
}

ScratchFolder::~ScratchFolder()
{
    if (Entered)
        std::filesystem::current_path(PreviousWorkingFolder);
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
}

void ScratchFolder::writeFile(const std::string& name, const Bytes& bytes) const
{
    const std::filesystem::path file = Path / std::filesystem::u8path(name);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void ScratchFolder::makeFolder(const std::string& name) const
{
    std::filesystem::create_directories(Path / std::filesystem::u8path(name));
}

Bytes readRest(io::IReadFile* file)
{
    Bytes result;
    u8 chunk[256];
    for (s32 n = file->read(chunk, sizeof(chunk)); n > 0; n = file->read(chunk, sizeof(chunk)))
        result.insert(result.end(), chunk, chunk + n);
    return result;
}

Bytes readAll(io::IReadFile* file)
{
    file->seek(0);
    return readRest(file);
}

std::string takeContents(io::IReadFile* file)
{
    if (!file)
        return "<none>";
    const Bytes bytes = readAll(file);
    file->drop();
    return std::string(bytes.begin(), bytes.end());
}

} // namespace test
} // namespace tarn
