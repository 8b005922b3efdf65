#include "sound/CModuleStream.h"

#include "sound/formatRefusals.h"
#include "sound/moduleClaims.h"

#include <dumb.h>

#include <climits>

namespace wavrel {

namespace {

constexpr s32 MODULE_RATE = 44100;
constexpr s32 MODULE_CHANNELS = 2;
// DUMB measures time in 65536ths of a second.
constexpr s64 DUMB_TIME_UNITS = 65536;
// Frames rendered per DUMB call, which allocates a mixing buffer of that length.
constexpr s32 FRAMES_PER_PIECE = 4096;
// The length is measured in pieces of 4 seconds, for at most two hours. DUMB's own
// run-through has no limit and never returns for a module that never comes to its loop
// point.
constexpr long MEASURE_PIECE = 4 * DUMB_TIME_UNITS;
constexpr s64 MAX_MEASURED_LENGTH = 2 * 60 * 60 * DUMB_TIME_UNITS;
// What opening measures: up to the forced streaming threshold's length (2 MB of frames),
// enough to choose between streaming and decoding whole. Playing a module through costs up to
// half a second a module, which many modules opened in one frame would multiply.
constexpr s64 OPENING_MEASURED_LENGTH = 12 * DUMB_TIME_UNITS;

// DUMB's view of the reader.

int skipCallback(void* file, long bytes)
{
    if (bytes < 0 || bytes > INT_MAX)
        return -1;
    return static_cast<IByteReader*>(file)->seek(static_cast<s32>(bytes), true) ? 0 : -1;
}

int getByteCallback(void* file)
{
    u8 byte = 0;
    return static_cast<IByteReader*>(file)->read(&byte, 1) == 1 ? byte : -1;
}

long getBytesCallback(char* buffer, long bytes, void* file)
{
    if (bytes <= 0)
        return 0;
    const s32 wanted = bytes > INT_MAX ? INT_MAX : static_cast<s32>(bytes);
    return static_cast<IByteReader*>(file)->read(buffer, wanted);
}

void closeCallback(void*)
{
}

DUMBFILE_SYSTEM READER_FILE_SYSTEM = {nullptr, skipCallback, getByteCallback, getBytesCallback,
                                      closeCallback};

typedef DUH* (*ModuleReader)(DUMBFILE*);

} // namespace

CModuleStream::CModuleStream(IByteReader* reader)
    : Reader(reader), Module(nullptr), Renderer(nullptr)
{
    Format.ChannelCount = MODULE_CHANNELS;
    Format.SampleRate = MODULE_RATE;
    Format.SampleType = EST_SIGNED_16_BIT;
    Reader->grab();

    Module = readModule();
    if (!Module)
        return;
    startRenderer();
    Format.FrameCount = toFrames(measureLength(OPENING_MEASURED_LENGTH));
}

s32 CModuleStream::measureFrameCount()
{
    if (Format.FrameCount < 0 && Module)
        return toFrames(measureLength(MAX_MEASURED_LENGTH));
    return Format.FrameCount;
}

s32 CModuleStream::toFrames(s64 length)
{
    const s64 frames = length > 0 ? length * MODULE_RATE / DUMB_TIME_UNITS : length;
    return frames <= INT_MAX ? static_cast<s32>(frames) : -1;
}

CModuleStream::~CModuleStream()
{
    endRenderer();
    if (Module)
        unload_duh(Module);
    Reader->drop();
}

// What the library keeps for the module is mostly in blocks too small to be refused one by one
// (some it uses unchecked), so its owner's room is asked for all of it first. Only the library's
// reader of the module's signature reads it: its MOD reader takes any file as a module of 15
// samples.
DUH* CModuleStream::readModule()
{
    const SModuleClaims claims = checkModuleClaims(Reader);
    if (claims.Kind == EMK_NONE)
        return nullptr;
    if (const c8* refusal = claims.refusal()) {
        refuseFormat(MODULE_FORMAT, refusal);
        return nullptr;
    }
    // In the order of the kinds.
    const ModuleReader readers[] = {dumb_read_mod_quick, dumb_read_xm_quick, dumb_read_s3m_quick, dumb_read_it_quick};
    Reader->seek(0, false);
    DUMBFILE* file = dumbfile_open_ex(Reader, &READER_FILE_SYSTEM);
    DUH* module = file ? readers[claims.Kind - EMK_MOD](file) : nullptr;
    if (file)
        dumbfile_close(file);
    if (!module)
        refuseFormat(MODULE_FORMAT, "the module library cannot read it");
    return module;
}

s64 CModuleStream::measureLength(s64 limit)
{
    DUH_SIGRENDERER* measuring = duh_start_sigrenderer(Module, 0, 1, 0);
    if (!measuring)
        return 0;
    // Stops where DUMB's own run-through stops.
    DUMB_IT_SIGRENDERER* module = duh_get_it_sigrenderer(measuring);
    dumb_it_set_loop_callback(module, dumb_it_callback_terminate, nullptr);
    dumb_it_set_xm_speed_zero_callback(module, dumb_it_callback_terminate, nullptr);
    s64 length = 0;
    for (;;) {
        // Without sample buffers DUMB only advances the module.
        const long piece =
            duh_sigrenderer_generate_samples(measuring, 0.0f, 1.0f, MEASURE_PIECE, nullptr);
        length += piece > 0 ? piece : 0;
        if (piece < MEASURE_PIECE)
            break;
        if (length >= limit) {
            length = -1;
            break;
        }
    }
    duh_end_sigrenderer(measuring);
    return length;
}

void CModuleStream::startRenderer()
{
    Renderer = duh_start_sigrenderer(Module, 0, MODULE_CHANNELS, 0);
    // Ask DUMB to stop at the first loop point, so the module plays once.
    if (Renderer)
        dumb_it_set_loop_callback(duh_get_it_sigrenderer(Renderer), dumb_it_callback_terminate,
                                  nullptr);
}

void CModuleStream::endRenderer()
{
    if (Renderer)
        duh_end_sigrenderer(Renderer);
    Renderer = nullptr;
}

bool CModuleStream::setPosition(s32 frame)
{
    if (frame > 0 || !Module)
        return false;
    endRenderer();
    startRenderer();
    return true;
}

s32 CModuleStream::readFrames(void* buffer, s32 frames)
{
    if (!Renderer || frames <= 0)
        return 0;
    s16* out = static_cast<s16*>(buffer);
    s32 delivered = 0;
    while (delivered < frames) {
        const s32 piece = frames - delivered < FRAMES_PER_PIECE ? frames - delivered
                                                                : FRAMES_PER_PIECE;
        const s32 rendered = static_cast<s32>(duh_render(
            Renderer, 16, 0, 1.0f, static_cast<float>(DUMB_TIME_UNITS) / MODULE_RATE, piece,
            out + static_cast<size_t>(delivered) * MODULE_CHANNELS));
        delivered += rendered > 0 ? rendered : 0;
        if (rendered < piece)
            break;
    }
    return delivered;
}

} // namespace wavrel
