// What a tracker module's header claims, checked against the file before the module library
// reads it: the library allocates each sample at the length its header claims, whatever the
// file holds, and divides by the tempo it claims.
#ifndef TARN_SOUND_MODULE_CLAIMS_H
#define TARN_SOUND_MODULE_CLAIMS_H

#include "sound/IByteReader.h"

namespace wavrel {

// False for an XM module whose tempo is 0 or past 255, or one of whose samples claims more than twice the
// file's bytes (the most that 4-bit packed samples give), or an IT module whose tempo is 0 or one of whose samples claims more
// samples than the file's bytes (8 times as many where compressed); true for a module within
// that, and for other formats, whose samples are not looked at. Leaves the reader's position
// anywhere.
bool moduleClaimsFitFile(IByteReader* reader);

} // namespace wavrel

#endif // TARN_SOUND_MODULE_CLAIMS_H
