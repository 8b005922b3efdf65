#include "player/shell/SPlayerSettingsTrailer.h"

#include "engine/io/IReadFile.h"
#include "engine/io/utfConversion.h"
#include "engine/video/EDriverTypes.h"

#include <cstring>
#include <vector>

using namespace tarn;

namespace {

const c8 PROGRESS_MARKER[] = "$PROGRESS$";

u32 loadingTextLength(const SPlayerSettingsTrailer& settings)
{
    const void* zero = std::memchr(settings.LoadingText, 0, PLAYER_LOADING_TEXT_SIZE);
    return zero ? static_cast<u32>(static_cast<const c8*>(zero) - settings.LoadingText) : PLAYER_LOADING_TEXT_SIZE;
}

} // namespace

void SPlayerSettingsTrailer::setDefaults()
{
    DocumentOffset = 0;
    DocumentSize = 0;
    WindowWidth = 640;
    WindowHeight = 480;
    Fullscreen = 0;
    DriverType = video::DRIVER_DIRECT3D9;
    StencilBuffer = 0;
    Vsync = 0;
    ZBufferBits = 16;
    ColorBits = 16;
    AntiAlias = 0;
    Reserved1 = 255;
    LoadingColor = 0;
    LoadingText[0] = 0;
    std::memset(Reserved2, 0, sizeof(Reserved2));
}

void readSettingsTrailer(io::IReadFile* file, SPlayerSettingsTrailer& settings)
{
    settings.setDefaults();
    const s32 size = file->getSize();
    if (size < static_cast<s32>(PLAYER_SETTINGS_SIZE) || !file->seek(size - static_cast<s32>(PLAYER_SETTINGS_SIZE)))
        return;

    // A short read must not leave half a record behind: read into a copy first.
    SPlayerSettingsTrailer record;
    if (file->read(&record, PLAYER_SETTINGS_SIZE) != static_cast<s32>(PLAYER_SETTINGS_SIZE))
        return;
    settings = record;
    if (!settings.hasMagic())
        settings.setDefaults();
}

io::IReadFile* createDocumentWindow(io::IReadFile* file, const SPlayerSettingsTrailer& settings, u32 fileOffset)
{
    if (!settings.hasMagic() || settings.DocumentOffset < fileOffset)
        return nullptr;
    const u32 start = settings.DocumentOffset - fileOffset;
    const u64 end = static_cast<u64>(start) + settings.DocumentSize;
    const s32 fileSize = file->getSize();
    if (fileSize < 0 || end > static_cast<u64>(fileSize))
        return nullptr;
    if (!file->seek(static_cast<s32>(start)))
        return nullptr;
    return io::createLimitReadFile("archive", file, static_cast<s32>(settings.DocumentSize));
}

core::stringw getLoadingScreenText(const SPlayerSettingsTrailer& settings)
{
    const u32 length = loadingTextLength(settings);
    std::vector<u16> units(length);
    const u8* source = reinterpret_cast<const u8*>(settings.LoadingText);
    u16* target = units.data();
    if (core::utf8ToUtf16(&source, source + length, &target, target + length, core::EUCM_STRICT) != core::EUCR_OK)
        return core::stringw();

    core::stringw text;
    for (const u16* unit = units.data(); unit != target; ++unit)
        text.append(static_cast<wchar_t>(*unit));
    text.replace(core::stringw(PROGRESS_MARKER), core::stringw());
    return text;
}
