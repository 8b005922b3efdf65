// Listing the folders of a zip archive: an archive of 100,000 stored entries in 1,000
// folders of 100, its entries spread over the archive (every folder's entries interleaved
// with the others'). Listing every folder once against mounting the archive from a file on
// disk (the reader made over the opened file, which reads every local header); the ratio line
// says how many mounts a listing of every folder costs.
#include <benchmark/benchmark.h>

#include "bench/programFolder.h"
#include "bench/ratioReporter.h"
#include "engine/io/CZipReader.h"
#include "tests/engine/io/archiveBuilders.h"
#include "tests/engine/io/testFiles.h"

#include <fstream>
#include <string>

using namespace tarn;

namespace {

const u32 FolderCount = 1000;
const u32 EntriesPerFolder = 100;

std::string folderName(u32 folder)
{
    return "folder" + std::to_string(folder);
}

const test::Bytes& archiveBytes()
{
    static const test::Bytes bytes = [] {
        test::ZipBuilder builder;
        for (u32 entry = 0; entry < EntriesPerFolder; ++entry)
            for (u32 folder = 0; folder < FolderCount; ++folder)
                builder.add(folderName(folder) + "/entry" + std::to_string(entry) + ".txt", "",
                            test::ZipBuilder::STORED);
        return builder.build();
    }();
    return bytes;
}

// The archive in the program's folder, written once; empty when it cannot be written.
std::string archivePath()
{
    static const std::string path = [] {
        const std::filesystem::path file = bench::CProgramFolder::ofProgram() / "folders.zip";
        const test::Bytes& bytes = archiveBytes();
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        return out ? file.string() : std::string();
    }();
    return path;
}

io::CZipReader* mountArchive()
{
    io::IReadFile* file = io::createReadFile(archivePath().c_str());
    io::CZipReader* reader = new io::CZipReader(file, true, true);
    if (file)
        file->drop();
    return reader;
}

void BM_MountZipArchive(benchmark::State& state)
{
    if (archivePath().empty()) {
        state.SkipWithError("the archive cannot be written");
        return;
    }
    for (auto _ : state) {
        io::CZipReader* reader = mountArchive();
        if (reader->getEntryCount() != FolderCount * EntriesPerFolder)
            state.SkipWithError("the archive lost entries");
        reader->drop();
    }
}
BENCHMARK(BM_MountZipArchive)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_ListEveryZipFolder(benchmark::State& state)
{
    io::CZipReader* reader = mountArchive();
    std::vector<std::string> folders;
    for (u32 folder = 0; folder < FolderCount; ++folder)
        folders.push_back(folderName(folder));
    for (auto _ : state) {
        u32 listed = 0;
        for (const std::string& folder : folders)
            listed += reader->listFolder(folder.c_str()).size();
        if (listed != FolderCount * EntriesPerFolder)
            state.SkipWithError("a folder lost entries");
    }
    reader->drop();
}
BENCHMARK(BM_ListEveryZipFolder)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const tarn::bench::CProgramFolder folder("tarn_zip_folder_bench");
    if (!folder.made())
        return 1;
    return tarn::bench::runWithRatios(argc, argv,
                                      {{"BM_ListEveryZipFolder", "BM_MountZipArchive",
                                        "listing every folder of a 100,000-entry zip archive / mounting it from disk"}});
}
