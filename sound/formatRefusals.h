// The files that a built-in stream refused although they bear its format's signature: the
// loader choice tries no other stream on such a file, and says why it was refused.
#ifndef TARN_SOUND_FORMAT_REFUSALS_H
#define TARN_SOUND_FORMAT_REFUSALS_H

#include "sound/wavrelTypes.h"

namespace wavrel {

struct SSoundFormat
{
    // As a log line begins ("Module file") and as a sentence names it ("the module").
    const c8* Name;
    const c8* Noun;
};

extern const SSoundFormat MODULE_FORMAT;
extern const SSoundFormat OGG_VORBIS_FORMAT;

struct SFormatRefusals
{
    u64 Count;
    // Both null before the first.
    const SSoundFormat* LastFormat;
    const c8* LastReason;
};

// Counts a refusal on the calling thread; the reason is a text that lives as long as the program.
void refuseFormat(const SSoundFormat& format, const c8* reason);

// How many files of their own format the streams refused on the calling thread, and the last.
SFormatRefusals formatRefusals();

} // namespace wavrel

#endif // TARN_SOUND_FORMAT_REFUSALS_H
