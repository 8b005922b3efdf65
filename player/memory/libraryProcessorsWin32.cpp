#include "player/memory/libraryProcessors.h"

#include "player/memory/librarySlots.h"

#include <windows.h>

namespace tarn {

namespace {

void WINAPI oneProcessorSystemInfo(LPSYSTEM_INFO info)
{
    GetSystemInfo(info);
    info->dwNumberOfProcessors = 1;
}

} // namespace

bool tellLibraryOfOneProcessor(const char* libraryName)
{
    const librarySlots::SReplacement replacement = librarySlots::entry("GetSystemInfo", oneProcessorSystemInfo);
    return librarySlots::redirect(libraryName, &replacement, 1);
}

} // namespace tarn
