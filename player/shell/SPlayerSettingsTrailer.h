// The settings record that publishing appends as the last 307 bytes of the player program:
// where the appended document lies inside the file, how to create the window and device,
// and the colour and text of the loading screen. The player only reads it.
#ifndef TARN_PLAYER_SHELL_S_PLAYER_SETTINGS_TRAILER_H
#define TARN_PLAYER_SHELL_S_PLAYER_SETTINGS_TRAILER_H

#include "engine/core/tarnString.h"
#include "engine/core/tarnTypes.h"

#include <cstddef>

namespace tarn {
namespace io {
class IReadFile;
} // namespace io
} // namespace tarn

const tarn::u32 PLAYER_SETTINGS_MAGIC = 0x12349876;
const tarn::u32 PLAYER_SETTINGS_SIZE = 307;
const tarn::u32 PLAYER_LOADING_TEXT_SIZE = 255;

// The bytes as they lie on disk: packed, little-endian, read straight into memory.
#pragma pack(push, 1)
struct SPlayerSettingsTrailer
{
    tarn::u32 Magic;
    tarn::u32 DocumentOffset;
    tarn::u32 DocumentSize;
    tarn::s32 WindowWidth;
    tarn::s32 WindowHeight;
    tarn::u32 Reserved0;
    tarn::u8 Fullscreen;
    // A video::E_DRIVER_TYPE; signed, so 0xFF reads as -1.
    tarn::s8 DriverType;
    tarn::u8 StencilBuffer;
    tarn::u8 Vsync;
    // Depth bits come before colour bits on disk.
    tarn::u8 ZBufferBits;
    tarn::u8 ColorBits;
    tarn::u8 AntiAlias;
    tarn::u8 Reserved1;
    // ARGB colour that clears the loading screen.
    tarn::u32 LoadingColor;
    // UTF-8, zero-terminated unless it fills the field.
    tarn::c8 LoadingText[PLAYER_LOADING_TEXT_SIZE];
    tarn::u8 Reserved2[16];

    // Sets the fields a record without magic falls back to. Magic, the reserved word and
    // the loading text behind its first byte stay as they are.
    void setDefaults();

    bool hasMagic() const { return Magic == PLAYER_SETTINGS_MAGIC; }
};
#pragma pack(pop)

static_assert(sizeof(SPlayerSettingsTrailer) == PLAYER_SETTINGS_SIZE, "the record is 307 bytes");
static_assert(offsetof(SPlayerSettingsTrailer, Magic) == 0, "record layout");
static_assert(offsetof(SPlayerSettingsTrailer, DocumentOffset) == 4, "record layout");
static_assert(offsetof(SPlayerSettingsTrailer, DocumentSize) == 8, "record layout");
static_assert(offsetof(SPlayerSettingsTrailer, WindowWidth) == 12, "record layout");
static_assert(offsetof(SPlayerSettingsTrailer, WindowHeight) == 16, "record layout");
static_assert(offsetof(SPlayerSettingsTrailer, Reserved0) == 20, "record layout");
static_assert(offsetof(SPlayerSettingsTrailer, Fullscreen) == 24, "record layout");
static_assert(offsetof(SPlayerSettingsTrailer, DriverType) == 25, "record layout");
static_assert(offsetof(SPlayerSettingsTrailer, StencilBuffer) == 26, "record layout");
static_assert(offsetof(SPlayerSettingsTrailer, Vsync) == 27, "record layout");
static_assert(offsetof(SPlayerSettingsTrailer, ZBufferBits) == 28, "record layout");
static_assert(offsetof(SPlayerSettingsTrailer, ColorBits) == 29, "record layout");
static_assert(offsetof(SPlayerSettingsTrailer, AntiAlias) == 30, "record layout");
static_assert(offsetof(SPlayerSettingsTrailer, Reserved1) == 31, "record layout");
static_assert(offsetof(SPlayerSettingsTrailer, LoadingColor) == 32, "record layout");
static_assert(offsetof(SPlayerSettingsTrailer, LoadingText) == 36, "record layout");
static_assert(offsetof(SPlayerSettingsTrailer, Reserved2) == 291, "record layout");
#if defined(__BYTE_ORDER__) && defined(__ORDER_LITTLE_ENDIAN__)
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the record is read as little-endian memory");
#endif

// Reads the last 307 bytes of file into settings. A file shorter than the record, or a
// record without magic, leaves the defaults (see setDefaults). Does not keep the file.
void readSettingsTrailer(tarn::io::IReadFile* file, SPlayerSettingsTrailer& settings);

// A new window (reference count 1, named "archive") onto the document bytes that settings
// place inside file, whose first byte lies at fileOffset of the program file; null without
// magic, or when the range does not lie inside the file.
tarn::io::IReadFile* createDocumentWindow(tarn::io::IReadFile* file, const SPlayerSettingsTrailer& settings,
                                          tarn::u32 fileOffset = 0);

// The loading text as wide text: the field up to its zero (or its end) read as UTF-8, with
// every "$PROGRESS$" removed; empty when the bytes are no valid UTF-8.
tarn::core::string<wchar_t> getLoadingScreenText(const SPlayerSettingsTrailer& settings);

#endif // TARN_PLAYER_SHELL_S_PLAYER_SETTINGS_TRAILER_H
