// The sound engine: plays sources in 2D and 3D, keeps the table of named sources, the
// listener and the stream loaders. Create it with createSoundEngine (wavrel.h).
#ifndef TARN_SOUND_I_SOUND_ENGINE_H
#define TARN_SOUND_I_SOUND_ENGINE_H

#include "sound/IPcmStream.h"
#include "sound/ISoundSource.h"

namespace wavrel {

class CSampleData;

// Option bits of createSoundEngine.
enum E_ENGINE_OPTION_FLAGS
{
    MULTI_THREADED = 0x01,           // own update thread; update() then does nothing
    MUTE_WHEN_UNFOCUSED = 0x02,
    LOAD_PLUGINS = 0x04,             // load the "wvp" plug-ins of the program's and working folder
    USE_3D_BUFFERS = 0x08,
    DEBUG_OUTPUT_TO_DEBUGGER = 0x10,
    DEBUG_OUTPUT_TO_STDOUT = 0x20,
    LINEAR_ROLLOFF = 0x40
};

// The device objects of the output driver, for plug-ins.
struct SDriverObjects
{
    void* DirectSound = nullptr;
    void* DirectSound8 = nullptr;
    void* WaveOut = nullptr;
    void* Reserved1 = nullptr;
    void* Reserved2 = nullptr;
};

class ISoundEngine : public virtual ICountedObject
{
public:
    virtual const c8* getDriverName() = 0;

    // The play operations return a sound (grabbed for the caller) when track, startPaused
    // or enableEffects is set, otherwise null while the sound plays on by itself.
    virtual ISound* playSource(ISoundSource* source, bool loop, bool startPaused, bool track,
                               bool enableEffects) = 0;
    virtual ISound* playFile(const c8* fileName, bool loop, bool startPaused, bool track,
                             s32 streamMode, bool enableEffects) = 0;
    virtual ISound* playSourceAt(ISoundSource* source, const vector3df& position, bool loop,
                                 bool startPaused, bool track, bool enableEffects) = 0;
    virtual ISound* playFileAt(const c8* fileName, const vector3df& position, bool loop,
                               bool startPaused, bool track, s32 streamMode,
                               bool enableEffects) = 0;
    virtual void stopAll() = 0;
    virtual void setAllPaused(bool paused) = 0;

    // Source table: sorted by name (byte order, case-sensitive); names are unique. The
    // table owns its sources; the results are not grabbed.
    virtual ISoundSource* getSourceAt(s32 index) = 0;
    virtual ISoundSource* findSource(const c8* name, bool addIfMissing) = 0;
    virtual s32 getSourceCount() = 0;
    virtual ISoundSource* addFileSource(const c8* fileName, s32 streamMode, bool preload) = 0;
    virtual ISoundSource* addMemorySource(const void* data, s32 size, const c8* name,
                                          bool copyMemory) = 0;
    virtual ISoundSource* addPcmSource(void* data, s32 size, const c8* name,
                                       const SPcmFormat& format, bool copyMemory) = 0;
    virtual ISoundSource* addAliasSource(ISoundSource* source, const c8* aliasName) = 0;
    virtual void removeSourceNamed(const c8* name) = 0;
    virtual void removeSource(ISoundSource* source) = 0;
    virtual void removeAllSources() = 0;

    virtual void setMasterVolume(f32 volume) = 0;
    virtual f32 getMasterVolume() = 0;
    // The velocity is not used.
    virtual void setListener(const vector3df& position, const vector3df& lookDirection,
                             const vector3df& velocity, const vector3df& upVector) = 0;
    virtual void update() = 0;
    virtual bool isSourcePlaying(ISoundSource* source) = 0;
    virtual bool isFilePlaying(const c8* name) = 0;
    // Grabs the loader; the last one added is asked first.
    virtual void addStreamLoader(IPcmStreamLoader* loader) = 0;
    virtual bool isMultiThreaded() = 0;
    virtual void addFileFactory(IByteReaderFactory* factory) = 0;
    virtual void setDefaultMinDistance(f32 distance) = 0;
    virtual f32 getDefaultMinDistance() = 0;
    virtual void setDefaultMaxDistance(f32 distance) = 0;
    virtual f32 getDefaultMaxDistance() = 0;
    virtual void setRolloffFactor(f32 factor) = 0;
    virtual void setDopplerParameters(f32 dopplerFactor, f32 distanceFactor) = 0;
    // Loads the plug-ins of one folder; false when the folder cannot be entered.
    virtual bool loadPlugins(const c8* folder) = 0;
    virtual SDriverObjects* getDriverObjects() = 0;
    virtual ISound* playMusic(const c8* fileName) = 0;
    virtual void* getReservedObject(s32 index) = 0;
    virtual void setSpareFactor(f32 factor) = 0;
    virtual f32 getSpareFactor() = 0;

    // Driver hooks.
    virtual ISound* createBufferedSound(CSampleData* sampleData, ISoundSource* source, bool loop,
                                        bool is3D, f32 minDistance, f32 maxDistance,
                                        bool enableEffects) = 0;
    virtual ISound* createStreamedSound(IPcmStream* stream, ISoundSource* source, bool loop,
                                        bool is3D, f32 minDistance, f32 maxDistance,
                                        bool enableEffects) = 0;
    virtual bool isDriverInitialised() = 0;
    virtual void onSourceRemoved(ISoundSource* source) = 0;
    virtual void updateDriver() = 0;
    virtual void updateSounds() = 0;
};

} // namespace wavrel

#endif // TARN_SOUND_I_SOUND_ENGINE_H
