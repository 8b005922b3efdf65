#include "sound/formatRefusals.h"

namespace wavrel {

namespace {

thread_local SFormatRefusals Refusals = {0, nullptr, nullptr};

} // namespace

const SSoundFormat MODULE_FORMAT = {"Module file", "the module"};
const SSoundFormat OGG_VORBIS_FORMAT = {"Ogg Vorbis file", "the Ogg Vorbis file"};

void refuseFormat(const SSoundFormat& format, const c8* reason)
{
    Refusals = {Refusals.Count + 1, &format, reason};
}

SFormatRefusals formatRefusals()
{
    return Refusals;
}

} // namespace wavrel
