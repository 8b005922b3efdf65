#include "sound/CSoundEngine.h"

#include "engine/core/CAllocationOwner.h"
#include "sound/CAliasSoundSource.h"
#include "sound/CMemorySoundSource.h"
#include "sound/CModuleLoader.h"
#include "sound/COggLoader.h"
#include "sound/CPcmSoundSource.h"
#include "sound/CPluginLoader.h"
#include "sound/CSound.h"
#include "sound/CStdioFileReader.h"
#include "sound/CWavLoader.h"
#include "sound/formatRefusals.h"
#include "sound/wavrelLog.h"
#include "sound/wavrelPlatform.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace wavrel {

namespace {

constexpr s32 UPDATE_PERIOD_MS = 50;
constexpr f32 MAX_ROLLOFF_FACTOR = 10.0f;

// Sounds keep at most a quarter of the descriptors the process may have, and at most this
// many, so that the program's own files always find one.
constexpr s32 MAX_SOUND_FILES = 256;

s32 soundFileBound()
{
    return std::min(std::max(platform::openFileLimit() / 4, 1), MAX_SOUND_FILES);
}

// The order of the source table: bytes compared as signed characters, a prefix first.
bool nameLess(const c8* a, const c8* b)
{
    for (;; ++a, ++b) {
        const signed char ca = static_cast<signed char>(*a);
        const signed char cb = static_cast<signed char>(*b);
        if (ca != cb)
            return ca < cb;
        if (ca == 0)
            return false;
    }
}

// Whether a sound may start for the owner the calling thread allocates for.
bool callerHasRoom()
{
    using tarn::core::CAllocationOwner;
    return CAllocationOwner::hasRoom(CAllocationOwner::current(), 0);
}

std::string lowerCased(const c8* text)
{
    std::string result(text ? text : "");
    for (c8& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<c8>(c - 'A' + 'a');
    return result;
}

} // namespace

CSoundEngine::CSoundEngine(IFileAccess* fileAccess, u32 options)
    : Options(options), FileAccess(fileAccess), MasterVolume(1.0f), SpareFactor(1.0f),
      DefaultMinDistance(1.0f), DefaultMaxDistance(1000000000.0f), RolloffFactor(1.0f),
      WorkerRunning(false), StopRequested(false), RemovalDepth(0),
      UpdatePeriodMs(UPDATE_PERIOD_MS), Mutex(nullptr), Logger(nullptr)
{
    FileAccess->grab();
    ListenerPosition.store(vector3df());
    ListenerLookDirection.store(vector3df());
    ListenerUpVector.store(vector3df(0.0f, 1.0f, 0.0f));

    Logger = acquireProcessLogger();
    if (Options & DEBUG_OUTPUT_TO_DEBUGGER)
        setDebuggerOutput(true);
    setStandardOutput((Options & DEBUG_OUTPUT_TO_STDOUT) != 0);
    const std::string banner = std::string("Wavrel 3D Sound Engine version ") + WAVREL_SDK_VERSION;
    logMessage(banner.c_str(), nullptr, ELL_INFORMATION);

    Mutex = createMutex();
    CStdioFileReader::setOpenFileBound(soundFileBound());
    registerBuiltInLoaders();

    if (Options & LOAD_PLUGINS) {
        CPluginLoader* loader = new CPluginLoader(FileAccess, this);
        loader->scanProgramAndWorkingFolders();
        loader->drop();
    }
}

CSoundEngine::~CSoundEngine()
{
    stopUpdateThread();
    for (IPcmStreamLoader* loader : Loaders)
        loader->drop();
    Loaders.clear();
    removeAllSources();
    FileAccess->drop();
    Mutex->drop();
    releaseProcessLogger(Logger);
}

void CSoundEngine::destroy()
{
    stopUpdateThread();
    delete this;
}

void CSoundEngine::startUpdateThread()
{
    if (!isMultiThreaded() || UpdateThread.joinable() || StopRequested)
        return;
    UpdateThread = std::thread(&CSoundEngine::run, this, nullptr);
    platform::raiseThreadPriority(UpdateThread);
}

void CSoundEngine::stopUpdateThread()
{
    {
        std::lock_guard<std::mutex> guard(WakeMutex);
        StopRequested = true;
    }
    WakeCondition.notify_all();
    if (UpdateThread.joinable())
        UpdateThread.join();
}

void CSoundEngine::run(void*)
{
    WorkerRunning = true;
    std::unique_lock<std::mutex> wakeLock(WakeMutex);
    while (!StopRequested) {
        wakeLock.unlock();
        updateDriver();
        wakeLock.lock();
        WakeCondition.wait_for(wakeLock, std::chrono::milliseconds(UpdatePeriodMs),
                               [this] { return StopRequested.load(); });
    }
    WorkerRunning = false;
}

// ---------------------------------------------------------------------------------------
// Play core

ISound* CSoundEngine::playSource(ISoundSource* source, bool loop, bool startPaused, bool track,
                                 bool enableEffects)
{
    return playCore(source, nullptr, loop, startPaused, track, enableEffects);
}

ISound* CSoundEngine::playSourceAt(ISoundSource* source, const vector3df& position, bool loop,
                                   bool startPaused, bool track, bool enableEffects)
{
    return playCore(source, &position, loop, startPaused, track, enableEffects);
}

ISound* CSoundEngine::playFile(const c8* fileName, bool loop, bool startPaused, bool track,
                               s32 streamMode, bool enableEffects)
{
    return playNamedFile(fileName, nullptr, loop, startPaused, track, streamMode, enableEffects);
}

ISound* CSoundEngine::playFileAt(const c8* fileName, const vector3df& position, bool loop,
                                 bool startPaused, bool track, s32 streamMode,
                                 bool enableEffects)
{
    return playNamedFile(fileName, &position, loop, startPaused, track, streamMode,
                         enableEffects);
}

ISound* CSoundEngine::playNamedFile(const c8* fileName, const vector3df* position, bool loop,
                                    bool startPaused, bool track, s32 streamMode,
                                    bool enableEffects)
{
    // A refused start adds no source either.
    if (!callerHasRoom())
        return nullptr;
    ISoundSource* source = lookUpSource(fileName, true, streamMode);
    if (!source)
        return nullptr;
    return playCore(source, position, loop, startPaused, track, enableEffects);
}

ISound* CSoundEngine::playCore(ISoundSource* source, const vector3df* position, bool loop,
                               bool startPaused, bool track, bool enableEffects)
{
    if (!source || StopRequested || !callerHasRoom())
        return nullptr;
    SMutexGuard guard(Mutex);

    const f32 maxDistance = source->getDefaultMaxDistance();
    const f32 minDistance = source->getDefaultMinDistance();
    ISound* created = source->createSound(FileAccess, loop, position != nullptr, enableEffects,
                                          minDistance, maxDistance);
    if (!created)
        return nullptr;
    // Every driver's sounds derive from the sound base; anything else cannot be played.
    CSound* sound = dynamic_cast<CSound*>(created);
    if (!sound) {
        created->drop();
        return nullptr;
    }
    if (position) {
        sound->setIs3D(true);
        sound->setPosition(*position);
    }
    sound->setVolume(source->getDefaultVolume());
    tickSound(sound);
    if (!startPaused)
        sound->setPaused(false);
    PlayingSounds.push_back(sound);

    if (!(track || startPaused || enableEffects))
        return nullptr;
    sound->grab();
    return sound;
}

void CSoundEngine::tickSound(ISound* sound)
{
    sound->updateTick(MasterVolume, ListenerPosition.load(), ListenerLookDirection.load(),
                      ListenerUpVector.load(), (Options & LINEAR_ROLLOFF) != 0, RolloffFactor);
}

// ---------------------------------------------------------------------------------------
// Stopping and the finished sounds

void CSoundEngine::stopSound(ISound* sound)
{
    sound->driverStop();
    if (static_cast<CSound*>(sound)->hasStopReceiver())
        FinishedSounds.push_back(sound);
    else
        sound->drop();
}

void CSoundEngine::tellFinishedSounds()
{
    const bool sourceRemoved = RemovalDepth > 0;
    // A receiver may stop further sounds; those are appended and told in this walk too.
    while (!FinishedSounds.empty()) {
        ISound* sound = FinishedSounds.front();
        FinishedSounds.pop_front();
        static_cast<CSound*>(sound)->tellStopReceiver(sourceRemoved);
        sound->drop();
    }
}

void CSoundEngine::stopAll()
{
    SMutexGuard guard(Mutex);
    std::list<ISound*> stopping;
    stopping.swap(PlayingSounds);
    for (ISound* sound : stopping)
        stopSound(sound);
    tellFinishedSounds();
}

void CSoundEngine::setAllPaused(bool paused)
{
    SMutexGuard guard(Mutex);
    for (ISound* sound : PlayingSounds)
        sound->setPaused(paused);
}

bool CSoundEngine::isSourcePlaying(ISoundSource* source)
{
    SMutexGuard guard(Mutex);
    return std::any_of(PlayingSounds.begin(), PlayingSounds.end(),
                       [source](ISound* sound) { return sound->getSource() == source; });
}

bool CSoundEngine::isFilePlaying(const c8* name)
{
    if (!name)
        return false;
    SMutexGuard guard(Mutex);
    const std::string wanted(name);
    return std::any_of(PlayingSounds.begin(), PlayingSounds.end(), [&wanted](ISound* sound) {
        return sound->getSource() && wanted == sound->getSource()->getName();
    });
}

// ---------------------------------------------------------------------------------------
// Updates

void CSoundEngine::update()
{
    if (!isMultiThreaded())
        updateDriver();
}

void CSoundEngine::updateDriver()
{
    SMutexGuard guard(Mutex);
    updateSounds();
    tellFinishedSounds();
}

void CSoundEngine::updateSounds()
{
    for (auto it = PlayingSounds.begin(); it != PlayingSounds.end();) {
        ISound* sound = *it;
        if (sound->hasDriverStopped()) {
            it = PlayingSounds.erase(it);
            stopSound(sound);
        } else {
            tickSound(sound);
            ++it;
        }
    }
}

void CSoundEngine::setMasterVolume(f32 volume)
{
    SMutexGuard guard(Mutex);
    if (volume == MasterVolume)
        return;
    MasterVolume = volume;
    if (!isMultiThreaded())
        update();
}

void CSoundEngine::setListener(const vector3df& position, const vector3df& lookDirection,
                               const vector3df&, const vector3df& upVector)
{
    ListenerPosition.store(position);
    ListenerLookDirection.store(lookDirection);
    ListenerUpVector.store(upVector);
}

void CSoundEngine::setDefaultMinDistance(f32 distance)
{
    if (distance >= 0.0f)
        DefaultMinDistance = distance;
}

void CSoundEngine::setDefaultMaxDistance(f32 distance)
{
    if (distance > 0.0f)
        DefaultMaxDistance = distance;
}

void CSoundEngine::setRolloffFactor(f32 factor)
{
    SMutexGuard guard(Mutex);
    RolloffFactor = std::min(std::max(factor, 0.0f), MAX_ROLLOFF_FACTOR);
}

ISound* CSoundEngine::playMusic(const c8*)
{
    logMessage("playMusic() is not implemented in this version, yet. Sorry", nullptr,
               ELL_INFORMATION);
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Source table

size_t CSoundEngine::lowerBoundOfName(const c8* name) const
{
    const auto it = std::lower_bound(
        Sources.begin(), Sources.end(), name,
        [](CFileSoundSource* source, const c8* key) { return nameLess(source->getName(), key); });
    return static_cast<size_t>(it - Sources.begin());
}

CFileSoundSource* CSoundEngine::findSourceNamed(const c8* name) const
{
    const size_t index = lowerBoundOfName(name);
    if (index < Sources.size() && !nameLess(name, Sources[index]->getName()))
        return Sources[index];
    return nullptr;
}

void CSoundEngine::insertSource(CFileSoundSource* source)
{
    Sources.insert(Sources.begin() + static_cast<std::ptrdiff_t>(lowerBoundOfName(source->getName())),
                   source);
}

ISoundSource* CSoundEngine::lookUpSource(const c8* name, bool addIfMissing, s32 streamMode)
{
    if (!name)
        return nullptr;
    if (CFileSoundSource* found = findSourceNamed(name))
        return found;
    if (!addIfMissing)
        return nullptr;
    CFileSoundSource* source = new CFileSoundSource(name, streamMode, this);
    insertSource(source);
    return source;
}

bool CSoundEngine::isNewSourceName(const c8* name) const
{
    if (!findSourceNamed(name))
        return true;
    logMessage("Cannot add sound source, it exists already", name, ELL_INFORMATION);
    return false;
}

ISoundSource* CSoundEngine::getSourceAt(s32 index)
{
    if (index < 0 || index >= getSourceCount())
        return nullptr;
    return Sources[static_cast<size_t>(index)];
}

ISoundSource* CSoundEngine::findSource(const c8* name, bool addIfMissing)
{
    return lookUpSource(name, addIfMissing, ESM_AUTOMATIC);
}

ISoundSource* CSoundEngine::addFileSource(const c8* fileName, s32 streamMode, bool preload)
{
    if (!fileName || !isNewSourceName(fileName))
        return nullptr;
    CFileSoundSource* source = new CFileSoundSource(fileName, streamMode, this);
    insertSource(source);
    if (preload && streamMode != ESM_STREAMING)
        source->prepareSampleData(FileAccess);
    return source;
}

ISoundSource* CSoundEngine::addMemorySource(const void* data, s32 size, const c8* name,
                                            bool copyMemory)
{
    if (!name || !isNewSourceName(name))
        return nullptr;
    if (!data || size <= 0) {
        logMessage("Cannot add sound source from empty memory", name, ELL_INFORMATION);
        return nullptr;
    }
    CFileSoundSource* source = new CMemorySoundSource(data, size, name, this, copyMemory);
    insertSource(source);
    return source;
}

ISoundSource* CSoundEngine::addPcmSource(void* data, s32 size, const c8* name,
                                         const SPcmFormat& format, bool copyMemory)
{
    if (!name || !isNewSourceName(name))
        return nullptr;
    if (!data || size <= 0) {
        logMessage("Cannot add sound source from empty memory", name, ELL_INFORMATION);
        return nullptr;
    }
    CFileSoundSource* source = new CPcmSoundSource(data, size, name, format, this, copyMemory);
    insertSource(source);
    return source;
}

ISoundSource* CSoundEngine::addAliasSource(ISoundSource* target, const c8* aliasName)
{
    if (!target || !aliasName || !isNewSourceName(aliasName))
        return nullptr;
    CFileSoundSource* source = new CAliasSoundSource(target, aliasName, this);
    insertSource(source);
    return source;
}

void CSoundEngine::releaseSource(CFileSoundSource* source)
{
    onSourceRemoved(source);
    source->detachEngine();
    source->drop();
}

void CSoundEngine::removeSourceNamed(const c8* name)
{
    ISoundSource* source = name ? findSourceNamed(name) : nullptr;
    if (!source) {
        logMessage("Cannot find sound source to remove", name, ELL_INFORMATION);
        return;
    }
    removeSource(source);
}

void CSoundEngine::removeSource(ISoundSource* source)
{
    if (!source)
        return;
    SMutexGuard guard(Mutex);
    for (auto it = PlayingSounds.begin(); it != PlayingSounds.end();) {
        ISound* sound = *it;
        if (sound->getSource() == source) {
            it = PlayingSounds.erase(it);
            stopSound(sound);
        } else {
            ++it;
        }
    }
    ++RemovalDepth;
    tellFinishedSounds();
    --RemovalDepth;

    const auto found = std::find(Sources.begin(), Sources.end(), source);
    if (found != Sources.end()) {
        CFileSoundSource* removed = *found;
        Sources.erase(found);
        releaseSource(removed);
    }
}

void CSoundEngine::removeAllSources()
{
    // The update thread reads the removal depth when it tells finished sounds, so the whole
    // removal holds the lock.
    SMutexGuard guard(Mutex);
    ++RemovalDepth;
    stopAll();
    std::vector<CFileSoundSource*> removed;
    removed.swap(Sources);
    for (CFileSoundSource* source : removed)
        releaseSource(source);
    --RemovalDepth;
}

// ---------------------------------------------------------------------------------------
// Loaders, files and plug-ins

void CSoundEngine::addStreamLoader(IPcmStreamLoader* loader)
{
    if (!loader)
        return;
    loader->grab();
    Loaders.push_back(loader);
}

void CSoundEngine::registerBuiltInLoaders()
{
    // The last one registered is asked first: modules, then Ogg Vorbis, then WAV.
    IPcmStreamLoader* const loaders[] = {new CWavLoader(), new COggLoader(), new CModuleLoader()};
    for (IPcmStreamLoader* loader : loaders) {
        addStreamLoader(loader);
        loader->drop();
    }
}

void CSoundEngine::addFileFactory(IByteReaderFactory* factory)
{
    FileAccess->addFileFactory(factory);
}

bool CSoundEngine::loadPlugins(const c8* folder)
{
    CPluginLoader* loader = new CPluginLoader(FileAccess, this);
    const bool entered = loader->scanFolder(folder);
    loader->drop();
    return entered;
}

IPcmStream* CSoundEngine::openAudioStream(IByteReader* reader)
{
    const std::string name = lowerCased(reader->getFileName());
    const u64 refusalsBefore = formatRefusals().Count;
    // First the loaders that claim the name, then the others; the newest loader first. A file
    // that a stream refused as one of its own format is given to no other.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = Loaders.rbegin(); it != Loaders.rend(); ++it) {
            if ((pass == 0) != (*it)->acceptsFileName(name.c_str()))
                continue;
            if (IPcmStream* stream = (*it)->createAudioStream(reader))
                return stream;
            reader->seek(0, false);
            const SFormatRefusals refusals = formatRefusals();
            if (refusals.Count != refusalsBefore) {
                logMessage((std::string(refusals.LastFormat->Name) + " refused, " + refusals.LastReason).c_str(),
                           name.c_str(), ELL_INFORMATION);
                return nullptr;
            }
        }
    }
    const bool mp3 = name.find(".mp3") != std::string::npos;
    logMessage(mp3 ? "Could not open audio stream for sound file (maybe the Wavrel mp3 plugin "
                     "is missing?)"
                   : "Could not open audio stream for sound file",
               name.c_str(), ELL_INFORMATION);
    return nullptr;
}

} // namespace wavrel
