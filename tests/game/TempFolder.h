#ifndef TARN_TESTS_GAME_TEMPFOLDER_H
#define TARN_TESTS_GAME_TEMPFOLDER_H

#include "tests/support/exitSweptFolders.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with its contents, also when the
// process exits while it stands.
class TempFolder
{
public:
    TempFolder()
    {
        std::random_device device;
        Path = std::filesystem::temp_directory_path() / ("game_test_" + std::to_string(device()));
        std::filesystem::create_directories(Path);
        exitSweptFolders::keep(Path);
    }

    ~TempFolder()
    {
        exitSweptFolders::remove(Path);
    }

    std::string file(const std::string& name) const { return (Path / name).string(); }

    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        const std::filesystem::path target = Path / name;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return target.string();
    }

    std::string write(const std::string& name, const std::string& text) const
    {
        return write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

    std::string read(const std::string& name) const
    {
        // Copied whole by the stream buffer: a published player runs to a hundred megabytes.
        std::ifstream in(Path / name, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    const std::filesystem::path& path() const { return Path; }

private:
    std::filesystem::path Path;
};

#endif // TARN_TESTS_GAME_TEMPFOLDER_H
