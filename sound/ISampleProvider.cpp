#include "sound/ISampleProvider.h"

#include "sound/CDirectSampleProvider.h"
#include "sound/CResamplingSampleProvider.h"

namespace wavrel {

ISampleProvider* createSampleProvider(s32 outputRate, IPcmStream* stream)
{
    if (stream)
        return new CResamplingSampleProvider(outputRate, stream);
    return new CDirectSampleProvider(nullptr);
}

} // namespace wavrel
