// The part all built-in loaders share: a stream of one class over the reader, or null when
// that stream cannot open the data.
#ifndef TARN_SOUND_T_STREAM_LOADER_H
#define TARN_SOUND_T_STREAM_LOADER_H

#include "sound/IPcmStream.h"

#include <cstring>

namespace wavrel {

// TStream is constructed over a reader and tells with isOpen whether it understood it.
template <class TStream>
class TStreamLoader : public IPcmStreamLoader
{
public:
    IPcmStream* createAudioStream(IByteReader* reader) override
    {
        TStream* stream = new TStream(reader);
        if (stream->isOpen())
            return stream;
        stream->drop();
        return nullptr;
    }

protected:
    static bool contains(const c8* name, const c8* part)
    {
        return name && std::strstr(name, part) != nullptr;
    }
};

} // namespace wavrel

#endif // TARN_SOUND_T_STREAM_LOADER_H
