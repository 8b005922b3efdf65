// A folder of the benchmark program's own for the files it makes: made anew under the system's
// temporary folder with a name no other folder has (mkdtemp), so that two copies of a program
// at once, or a folder left by a run that was stopped, share nothing; removed with its contents
// when the object goes. main makes it before the benchmarks run, and ends when it cannot.
#ifndef TARN_BENCH_PROGRAM_FOLDER_H
#define TARN_BENCH_PROGRAM_FOLDER_H

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace tarn {
namespace bench {

class CProgramFolder
{
public:
    // The folder's name starts with name (the program's); when it cannot be made, a line on the
    // standard error says why.
    explicit CProgramFolder(const char* name)
    {
        std::error_code error;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        if (error) {
            std::fprintf(stderr, "%s: no temporary folder: %s\n", name, error.message().c_str());
            return;
        }
        std::string pattern = (temporary / (std::string(name) + ".XXXXXX")).string();
        if (!mkdtemp(&pattern[0])) {
            std::fprintf(stderr, "%s: cannot make a folder under %s: %s\n", name, temporary.string().c_str(),
                         std::strerror(errno));
            return;
        }
        Path = pattern;
        current() = this;
    }

    ~CProgramFolder()
    {
        if (current() == this)
            current() = nullptr;
        std::error_code ignored;
        if (made())
            std::filesystem::remove_all(Path, ignored);
    }

    CProgramFolder(const CProgramFolder&) = delete;
    CProgramFolder& operator=(const CProgramFolder&) = delete;

    bool made() const { return !Path.empty(); }

    const std::filesystem::path& path() const { return Path; }

    // The folder that main made, for the benchmarks, which Google Benchmark calls without
    // arguments.
    static const std::filesystem::path& ofProgram() { return current()->Path; }

private:
    static CProgramFolder*& current()
    {
        static CProgramFolder* folder = nullptr;
        return folder;
    }

    std::filesystem::path Path;
};

} // namespace bench
} // namespace tarn

#endif // TARN_BENCH_PROGRAM_FOLDER_H
