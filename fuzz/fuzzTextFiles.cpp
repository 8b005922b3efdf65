#include "fuzz/fuzzTextFiles.h"

#include "engine/io/CNarrowTextReader.h"
#include "engine/io/IReadFile.h"

#include <climits>
#include <cstdlib>
#include <vector>

namespace tarn {
namespace fuzz {

void fuzzTextFiles(const u8* data, std::size_t size)
{
    if (size > INT_MAX)
        return;
    io::IReadFile* file = io::createMemoryReadFile(const_cast<u8*>(data), static_cast<s32>(size), "text.txt", false);
    io::CNarrowTextReader reader(file);
    // Exactly the room the reader asked for, so that a write past it is caught.
    std::vector<c8> text(reader.maxLength());
    const s32 length = reader.read(text.data());
    if (length > static_cast<s32>(reader.maxLength()))
        std::abort();
    file->drop();
}

} // namespace fuzz
} // namespace tarn
