// Helpers for the io tests: a scratch folder on disk and whole-file reads.
#ifndef TARN_TESTS_IO_TEST_FILES_H
#define TARN_TESTS_IO_TEST_FILES_H

#include "engine/core/tarnString.h"
#include "engine/io/IReadFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tarn {
namespace test {

typedef std::vector<u8> Bytes;

inline std::string narrow(const core::stringc& s)
{
    return s.c_str();
}

Bytes bytesOf(const std::string& text);

// A fresh folder under the system's temporary folder, removed again with its contents.
// With enterIt the working folder moves into it for the object's lifetime.
class ScratchFolder
{
public:
    explicit ScratchFolder(bool enterIt = false);
    ~ScratchFolder();

    const std::filesystem::path& path() const { return Path; }

    // Writes bytes to the relative name (UTF-8), creating its folders.
    void writeFile(const std::string& name, const Bytes& bytes) const;
    void makeFolder(const std::string& name) const;

private:
    std::filesystem::path Path;
    std::filesystem::path PreviousWorkingFolder;
    bool Entered;
};

// Everything from the file's current position to its end.
Bytes readRest(io::IReadFile* file);

// The position-0 contents of the file.
Bytes readAll(io::IReadFile* file);

// The file's contents as text, "<none>" for a null file; drops the file.
std::string takeContents(io::IReadFile* file);


} // namespace test
} // namespace tarn

#endif // TARN_TESTS_IO_TEST_FILES_H
