#include "sound/CDirectSampleProvider.h"

namespace wavrel {

CDirectSampleProvider::CDirectSampleProvider(IPcmStream* stream) : Stream(stream)
{
    if (Stream)
        Stream->grab();
}

CDirectSampleProvider::~CDirectSampleProvider()
{
    if (Stream)
        Stream->drop();
}

s32 CDirectSampleProvider::readFrames(void* buffer, s32 frames, f32)
{
    return Stream ? Stream->readFrames(buffer, frames) : 0;
}

bool CDirectSampleProvider::setPosition(s32 frame)
{
    return Stream && Stream->setPosition(frame);
}

} // namespace wavrel
