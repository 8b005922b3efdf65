// What a tracker module's header claims, checked against the file before the module library
// reads it: the library allocates each sample at the length its header claims, whatever the
// file holds, and divides by the tempo it claims. The header also tells what the library will
// keep for the module, most of it in blocks too small to be refused one by one.
#ifndef TARN_SOUND_MODULE_CLAIMS_H
#define TARN_SOUND_MODULE_CLAIMS_H

#include "sound/IByteReader.h"
#include "sound/libraryClaims.h"

namespace wavrel {

// The module formats, each known by its signature: "Extended Module: " (XM), "IMPM" (IT) and
// "SCRM" (S3M) in their headers, and a MOD module's tag after its 31 samples' records ("M.K.",
// "M!K!", "M&K!", "FLT4", "FLT8", "CD81", "OKTA", "OCTA", "<n>CHN", "<nn>CH", "<nn>CN").
enum E_MODULE_KIND
{
    EMK_NONE = 0,
    EMK_MOD,
    EMK_XM,
    EMK_S3M,
    EMK_IT
};

struct SModuleClaims : SLibraryClaims
{
    E_MODULE_KIND Kind;
};

// The module kind of the file's signature; a file without one is no module, and nothing more is
// read of it. Refuses a module whose header counts more samples, instruments, patterns or (S3M)
// orders than the library reads (256), and: an XM module whose tempo is 0 or past 255, or one of
// whose samples claims more than twice the file's bytes (the most that 4-bit packed samples
// give); an IT module whose tempo is 0, one of whose samples claims more samples than the file's
// bytes (8 times as many where compressed), or one of whose samples is compressed in stereo (the
// library ends the process there); an S3M module whose tempo is 0, whose parts lie past the
// file's end or one of whose samples claims more than the file holds after its data's start; a
// MOD module tagged "FLT8" (the library crashes reading it). Another MOD module is refused
// nothing and reckoned from the file's size. Leaves the reader's position
// anywhere. What the library keeps: the samples as it stores them, the patterns' entries
// (bounded by the file's bytes where the header does not tell them), the records of the samples,
// instruments and patterns, and an allowance for playing the module.
SModuleClaims checkModuleClaims(IByteReader* reader);

} // namespace wavrel

#endif // TARN_SOUND_MODULE_CLAIMS_H
