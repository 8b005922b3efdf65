#include "fuzz/fuzzFolderReader.h"

#include "player/tools/documentFolder.h"

#include <algorithm>

namespace tarn {
namespace fuzz {

void fuzzFolderReader(const u8* data, std::size_t size)
{
    static const char* const NAMES[] = {"document.xml", "scenes/a.xml", "scenes/b.xml", "files/a.ppm",
                                        "script.js",    "a.obj",        "files/b.wav",  "files/c"};
    FolderFiles folder;
    const u8* end = data + size;
    for (const char* name : NAMES) {
        const u8* cut = std::find(data, end, 0);
        folder[name].assign(data, cut);
        data = cut == end ? end : cut + 1;
    }
    SFolderLimits limits;
    limits.MaxFileBytes = 1 << 20;
    limits.MaxTotalBytes = 4 << 20;
    limits.MaxFiles = 64;
    limits.MaxNodes = 512;
    limits.MaxDepth = 32;
    std::vector<u8> document;
    std::string error;
    packFolder(memoryFolderReader(folder), document, error, limits);
}

} // namespace fuzz
} // namespace tarn
