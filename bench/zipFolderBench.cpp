// Listing the folders of a zip archive: an archive of 100,000 stored entries in 1,000
// folders of 100, its entries spread over the archive (every folder's entries interleaved
// with the others'). Listing every folder once against mounting the archive from a file on
// disk (the reader made over the opened file, which reads every local header); the ratio line
// says how many mounts a listing of every folder costs.
#include <benchmark/benchmark.h>

#include "bench/ratioReporter.h"
#include "engine/io/CZipReader.h"
#include "tests/engine/io/archiveBuilders.h"
#include "tests/engine/io/testFiles.h"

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

// The archive in a scratch folder on disk, written once.
std::string archivePath()
{
    static const test::ScratchFolder folder;
    static const std::string path = [] {
        folder.writeFile("folders.zip", archiveBytes());
        return (folder.path() / "folders.zip").string();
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
    archivePath();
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
    return tarn::bench::runWithRatios(argc, argv,
                                      {{"BM_ListEveryZipFolder", "BM_MountZipArchive",
                                        "listing every folder of a 100,000-entry zip archive / mounting it from disk"}});
}
