#include "player/memory/libraryProcessors.h"

#include "player/memory/librarySlots.h"

#include <unistd.h>

namespace tarn {

namespace {

long oneProcessorSysconf(int name)
{
    return name == _SC_NPROCESSORS_CONF || name == _SC_NPROCESSORS_ONLN ? 1 : sysconf(name);
}

} // namespace

bool tellLibraryOfOneProcessor(const char* libraryName)
{
    const librarySlots::SReplacement replacement = librarySlots::entry("sysconf", oneProcessorSysconf);
    return librarySlots::redirect(libraryName, &replacement, 1);
}

} // namespace tarn
