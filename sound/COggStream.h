// Decodes Ogg Vorbis files of 1 or 2 channels through vorbisfile, as 16-bit samples.
#ifndef TARN_SOUND_C_OGG_STREAM_H
#define TARN_SOUND_C_OGG_STREAM_H

#include "sound/CReaderStream.h"

struct OggVorbis_File;

namespace wavrel {

// What vorbisfile reads of the reader: its bytes before End.
struct SReaderPart
{
    IByteReader* Reader;
    s64 End;
};

class COggStream : public CReaderStream
{
public:
    // Grabs the reader and opens its played links (see checkOggClaims) with vorbisfile; data
    // vorbisfile refuses (or with more than 2 channels), a file whose headers checkOggClaims
    // refuses, or one whose allocation owner has no room for what vorbisfile would keep for it,
    // leaves the stream without reader (isOpen is false). Such data that begins with a page
    // marker is counted as a refused Ogg Vorbis file (see formatRefusals).
    explicit COggStream(IByteReader* reader);
    ~COggStream() override;

    bool setPosition(s32 frame) override;
    s32 readFrames(void* buffer, s32 frames) override;

private:
    // Why the data was refused; null when it opened.
    const c8* open();
    // Whether the data begins with a page marker; leaves the reader anywhere.
    bool beginsWithPage();
    // Whether the link being decoded still has the stream's channel count and rate.
    bool currentLinkMatchesFormat();

    OggVorbis_File* File;
    SReaderPart Played;
};

} // namespace wavrel

#endif // TARN_SOUND_C_OGG_STREAM_H
