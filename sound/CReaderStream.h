// The part the file decoders share: the reader they hold and the format they found in it.
#ifndef TARN_SOUND_C_READER_STREAM_H
#define TARN_SOUND_C_READER_STREAM_H

#include "sound/IPcmStream.h"

namespace wavrel {

class CReaderStream : public IPcmStream
{
public:
    // False when the data was refused; the stream then holds no reader.
    bool isOpen() const { return Reader != nullptr; }

    SPcmFormat getFormat() override { return Format; }
    bool isSeekable() override { return true; }

protected:
    // Grabs the reader.
    explicit CReaderStream(IByteReader* reader) : Reader(reader) { Reader->grab(); }
    ~CReaderStream() override
    {
        if (Reader)
            Reader->drop();
    }

    // Lets the reader go after the data was refused.
    void releaseReader()
    {
        Reader->drop();
        Reader = nullptr;
    }

    IByteReader* Reader;
    SPcmFormat Format;
};

} // namespace wavrel

#endif // TARN_SOUND_C_READER_STREAM_H
