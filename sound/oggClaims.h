// What an Ogg Vorbis file's headers claim, checked before the Vorbis library reads it: the
// library keeps each stream's headers unpacked (for every chained link it opens), builds decoding tables
// as large as its codebooks and residues claim, and most of it in blocks too small to be refused
// one by one.
#ifndef TARN_SOUND_OGG_CLAIMS_H
#define TARN_SOUND_OGG_CLAIMS_H

#include "sound/IByteReader.h"
#include "sound/libraryClaims.h"

namespace wavrel {

// The most chained links played, and so reckoned: the library reads and keeps every link's
// headers when it opens a file, which a long chain would make a long wait.
constexpr s32 MOST_PLAYED_LINKS = 32;

struct SOggClaims : SLibraryClaims
{
    // The file's bytes before the first link that is not played: the whole file where every
    // link plays (2^31 - 1 for a reader that cannot seek, whose size may be unknown). The links
    // played are the leading ones, at most MOST_PLAYED_LINKS, whose Vorbis stream has the first
    // one's channels and rate.
    s64 PlayedBytes;
};

// Reads the pages the library reads to open the file's played links (each whole within the
// file, with a right checksum, sought as the Ogg library seeks them): each chained link's headers
// at its start, the pages near the file's end, and those a bisection meets between two links;
// and reckons each played link's Vorbis stream from its three headers. Refuses a file whose first
// Vorbis stream has more than 2 channels, one of whose codebooks uses more entries than the
// library can sort on its stack, one with more than a few page markers that begin no page where
// it is read, or one with a megabyte without pages where the library seeks the last page of it
// or of a link, all of which would hold the library long. A reader that cannot seek is not read:
// only the decoding of a stream of 2 channels of the largest blocks is reckoned, and the whole
// file is played. Leaves the reader at its start. What the library keeps: the headers of every
// played link's Vorbis stream unpacked (their codebooks, floors, residues, mappings and
// comments), the largest stream's decoding tables and buffers, and the Ogg pages and packets it
// holds.
SOggClaims checkOggClaims(IByteReader* reader);

} // namespace wavrel

#endif // TARN_SOUND_OGG_CLAIMS_H
