#include "fuzz/fuzzSettingsRecord.h"

#include "engine/io/IReadFile.h"
#include "player/shell/SPlayerSettingsTrailer.h"
#include "player/shell/programImage.h"
#include "player/shell/publishedSection.h"

#include <climits>
#include <string>
#include <vector>

namespace tarn {
namespace fuzz {

namespace {

// Reads the window to its end, then once more from its middle.
void readWindow(io::IReadFile* window)
{
    u8 buffer[256];
    window->seek(0);
    while (window->read(buffer, sizeof(buffer)) > 0) {
    }
    window->seek(window->getSize() / 2);
    window->read(buffer, sizeof(buffer));
}

} // namespace

void fuzzSettingsRecord(const u8* data, std::size_t size)
{
    if (size > INT_MAX)
        return;
    io::IReadFile* file = io::createMemoryReadFile(const_cast<u8*>(data), static_cast<s32>(size), "runvale", false);
    SPlayerSettingsTrailer settings;
    readSettingsTrailer(file, settings);
    getLoadingScreenText(settings);
    if (io::IReadFile* window = createDocumentWindow(file, settings)) {
        readWindow(window);
        window->drop();
    }
    file->drop();
    // How far the program's image reaches as its headers say.
    u64 end = 0;
    programImageEnd(data, size, end);
    // The section that holds a Windows program's document, looked for, taken out and added.
    SPublishedSection section;
    findPublishedSection(data, size, section);
    std::vector<char> program(data, data + size);
    removePublishedSection(program);
    std::string error;
    addPublishedSection(program, size, error);
}

} // namespace fuzz
} // namespace tarn
