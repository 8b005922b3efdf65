// The engine base every output driver derives from: source table, play core, playing and
// finished sound lists, listener, stream loaders and the update thread. Drivers add the
// device, the creation of their sounds and their part of updateDriver.
//
// Threads: with MULTI_THREADED an update thread calls updateDriver every 50 ms. It is
// started by the driver factory once the driver object is complete and stopped and joined
// before any destructor runs. The engine lock (recursive) guards the sound lists, every
// sound's state, the master volume, the rolloff factor and every driver update. The source
// table is for the program's thread only.
#ifndef TARN_SOUND_C_SOUND_ENGINE_H
#define TARN_SOUND_C_SOUND_ENGINE_H

#include "sound/IMutex.h"
#include "sound/ILogger.h"
#include "sound/ISoundEngine.h"
#include "sound/IThreadTask.h"

#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wavrel {

class CFileSoundSource;

class CSoundEngine : public ISoundEngine, public IThreadTask
{
public:
    // Grabs the file access object. Does not start the update thread.
    CSoundEngine(IFileAccess* fileAccess, u32 options);
    ~CSoundEngine() override;

    const c8* getDriverName() override { return "Unknown"; }
    ISound* playSource(ISoundSource* source, bool loop, bool startPaused, bool track,
                       bool enableEffects) override;
    ISound* playFile(const c8* fileName, bool loop, bool startPaused, bool track, s32 streamMode,
                     bool enableEffects) override;
    ISound* playSourceAt(ISoundSource* source, const vector3df& position, bool loop,
                         bool startPaused, bool track, bool enableEffects) override;
    ISound* playFileAt(const c8* fileName, const vector3df& position, bool loop, bool startPaused,
                       bool track, s32 streamMode, bool enableEffects) override;
    void stopAll() override;
    void setAllPaused(bool paused) override;
    ISoundSource* getSourceAt(s32 index) override;
    ISoundSource* findSource(const c8* name, bool addIfMissing) override;
    s32 getSourceCount() override { return static_cast<s32>(Sources.size()); }
    ISoundSource* addFileSource(const c8* fileName, s32 streamMode, bool preload) override;
    ISoundSource* addMemorySource(const void* data, s32 size, const c8* name,
                                  bool copyMemory) override;
    ISoundSource* addPcmSource(void* data, s32 size, const c8* name, const SPcmFormat& format,
                               bool copyMemory) override;
    ISoundSource* addAliasSource(ISoundSource* source, const c8* aliasName) override;
    void removeSourceNamed(const c8* name) override;
    void removeSource(ISoundSource* source) override;
    void removeAllSources() override;
    void setMasterVolume(f32 volume) override;
    f32 getMasterVolume() override { return MasterVolume; }
    void setListener(const vector3df& position, const vector3df& lookDirection,
                     const vector3df& velocity, const vector3df& upVector) override;
    void update() override;
    bool isSourcePlaying(ISoundSource* source) override;
    bool isFilePlaying(const c8* name) override;
    void addStreamLoader(IPcmStreamLoader* loader) override;
    bool isMultiThreaded() override { return (Options & MULTI_THREADED) != 0; }
    void addFileFactory(IByteReaderFactory* factory) override;
    void setDefaultMinDistance(f32 distance) override;
    f32 getDefaultMinDistance() override { return DefaultMinDistance; }
    void setDefaultMaxDistance(f32 distance) override;
    f32 getDefaultMaxDistance() override { return DefaultMaxDistance; }
    void setRolloffFactor(f32 factor) override;
    void setDopplerParameters(f32, f32) override {}
    bool loadPlugins(const c8* folder) override;
    SDriverObjects* getDriverObjects() override { return &DriverObjects; }
    ISound* playMusic(const c8* fileName) override;
    void* getReservedObject(s32) override { return nullptr; }
    void setSpareFactor(f32 factor) override { SpareFactor = factor; }
    f32 getSpareFactor() override { return SpareFactor; }

    ISound* createBufferedSound(CSampleData*, ISoundSource*, bool, bool, f32, f32, bool) override
    {
        return nullptr;
    }
    ISound* createStreamedSound(IPcmStream*, ISoundSource*, bool, bool, f32, f32, bool) override
    {
        return nullptr;
    }
    bool isDriverInitialised() override { return true; }
    void onSourceRemoved(ISoundSource*) override {}
    void updateDriver() override;
    void updateSounds() override;

    // The update loop: updateDriver every update period until a stop is requested.
    void run(void* argument) override;

    // Starts the update thread when MULTI_THREADED is set and it is not running yet. Call
    // only once the driver object is complete.
    void startUpdateThread();

    // The engine lock, recursive.
    IMutex* getMutex() const { return Mutex; }

    IFileAccess* getFileAccess() const { return FileAccess; }

    // One tick of a sound with the engine's master volume, listener and rolloff settings;
    // call with the lock held.
    void tickSound(ISound* sound);

    // A stream over the reader from the first stream loader that takes it; null when none does,
    // logged: where a built-in stream refused a file of its own format (see formatRefusals), no
    // other loader is asked and the line says why. The caller owns the stream.
    IPcmStream* openAudioStream(IByteReader* reader);

protected:
    // Stops and joins the update thread, then destroys the engine, so that no driver update
    // runs on a half-destroyed object.
    void destroy() override;

    // Stops the update thread and waits for it; safe to call more than once.
    void stopUpdateThread();

    // The sounds in play, oldest first; read with the lock held.
    const std::list<ISound*>& getPlayingSounds() const { return PlayingSounds; }

    // Tells the stop receivers of the sounds stopped since the last call; with the lock held.
    void tellFinishedSounds();

    f32 getRolloffFactor() const { return RolloffFactor; }

    // The listener as the program last set it.
    vector3df getListenerPosition() const { return ListenerPosition.load(); }
    vector3df getListenerLookDirection() const { return ListenerLookDirection.load(); }
    vector3df getListenerUpVector() const { return ListenerUpVector.load(); }

    // Set on construction; drivers may clear USE_3D_BUFFERS while they are being built.
    u32 Options;
    SDriverObjects DriverObjects;

private:
    // The listener is written by the program without the lock and read by the update
    // thread; each component is atomic, so a tick may mix old and new components.
    struct SListenerVector
    {
        std::atomic<f32> X, Y, Z;
        void store(const vector3df& v) { X = v.X; Y = v.Y; Z = v.Z; }
        vector3df load() const { return vector3df(X, Y, Z); }
    };

    void registerBuiltInLoaders();

    ISound* playCore(ISoundSource* source, const vector3df* position, bool loop,
                     bool startPaused, bool track, bool enableEffects);
    ISound* playNamedFile(const c8* fileName, const vector3df* position, bool loop,
                          bool startPaused, bool track, s32 streamMode, bool enableEffects);

    // Binary search in the sorted table; the index where the name is or would go.
    size_t lowerBoundOfName(const c8* name) const;
    CFileSoundSource* findSourceNamed(const c8* name) const;
    ISoundSource* lookUpSource(const c8* name, bool addIfMissing, s32 streamMode);
    // Refuses a name already in the table (logged); false then.
    bool isNewSourceName(const c8* name) const;
    void insertSource(CFileSoundSource* source);
    void releaseSource(CFileSoundSource* source);

    void stopSound(ISound* sound);

    IFileAccess* FileAccess;
    std::vector<CFileSoundSource*> Sources; // sorted by name
    std::list<ISound*> PlayingSounds;
    std::list<ISound*> FinishedSounds;
    std::vector<IPcmStreamLoader*> Loaders;

    SListenerVector ListenerPosition;
    SListenerVector ListenerLookDirection;
    SListenerVector ListenerUpVector;

    f32 MasterVolume;
    f32 SpareFactor;
    f32 DefaultMinDistance;
    f32 DefaultMaxDistance;
    f32 RolloffFactor;

    std::atomic<bool> WorkerRunning;
    std::atomic<bool> StopRequested;
    s32 RemovalDepth;
    s32 UpdatePeriodMs;

    IMutex* Mutex;
    ILogger* Logger;

    std::thread UpdateThread;
    // Lets a stop request cut the sleep between two updates short.
    std::mutex WakeMutex;
    std::condition_variable WakeCondition;
};

} // namespace wavrel

#endif // TARN_SOUND_C_SOUND_ENGINE_H
