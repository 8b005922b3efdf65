#include "fuzz/fuzzArchiveReaders.h"

#include "engine/io/CPakReader.h"
#include "engine/io/CZipReader.h"

#include <climits>
#include <initializer_list>

namespace tarn {
namespace fuzz {

namespace {

void readThrough(io::IReadFile* file)
{
    if (!file)
        return;
    u8 buffer[4096];
    file->seek(0);
    while (file->read(buffer, sizeof(buffer)) > 0) {
    }
    file->seek(file->getSize() / 2);
    file->read(buffer, sizeof(buffer));
    file->drop();
}

template <class TReader>
void readEveryEntry(io::IReadFile* archive, bool ignoreCase, bool ignorePaths)
{
    archive->seek(0);
    TReader* reader = new TReader(archive, ignoreCase, ignorePaths);
    for (u32 i = 0; i < reader->getEntryCount(); ++i)
        readThrough(reader->openEntry(static_cast<s32>(i)));
    readThrough(reader->openFile("a/B.txt"));
    for (const c8* folder : { "", "a", "scripts/" }) {
        const core::array<core::stringc> names = reader->listFolder(folder);
        for (u32 i = 0; i < names.size(); ++i)
            readThrough(reader->openFile(names[i].c_str()));
    }
    reader->drop();
}

} // namespace

void fuzzArchiveReaders(const u8* data, std::size_t size)
{
    if (size > INT_MAX)
        return;
    io::IReadFile* archive = io::createMemoryReadFile(const_cast<u8*>(data), static_cast<s32>(size), "fuzz", false);
    for (bool ignore : { true, false }) {
        readEveryEntry<io::CZipReader>(archive, ignore, ignore);
        readEveryEntry<io::CPakReader>(archive, ignore, ignore);
    }
    archive->drop();
}

} // namespace fuzz
} // namespace tarn
