#include "player/nodes/CQuelt3DSoundSceneNode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CAllocationOwner.h"
#include "engine/core/tarnMath.h"
#include "engine/core/tarnRandom.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/queltNodeAttributes.h"
#include "player/nodes/soundFileNameAttribute.h"
#include "sound/ISound.h"
#include "sound/ISoundEngine.h"
#include "sound/wavrel.h"

using namespace tarn;

namespace {

const c8* const PLAY_MODE_NAMES[] = {"nothing", "random", "looping", "play_once", nullptr};
const f32 BOX_HALF_SIZE = 2.5f;
const f32 ICON_SIDE = 6.f;
const video::SColor ICON_COLOUR(0x80FFFFFF);
const video::SColor RADIUS_COLOUR(0x7F808080);
// The maximum distance that a radius read from the attributes comes with.
const f32 ATTRIBUTE_MAX_DISTANCE = 10000000.f;
// Automatic streaming.
const s32 STREAM_MODE = 0;
// The wait after a start whose decoder found no room for the file: opening the file again
// costs as much as the first time.
const u32 ROOMLESS_RETRY_MS = 1000;

wavrel::vector3df toSoundVector(const core::vector3df& v)
{
    return wavrel::vector3df(v.X, v.Y, v.Z);
}

} // namespace

CQuelt3DSoundSceneNode::CQuelt3DSoundSceneNode(wavrel::ISoundEngine* soundEngine, scene::ISceneNode* parent,
                                               scene::ISceneManager* manager, s32 id)
    : scene::ISceneNode(parent, manager, id),
      Box(-BOX_HALF_SIZE, -BOX_HALF_SIZE, -BOX_HALF_SIZE, BOX_HALF_SIZE, BOX_HALF_SIZE, BOX_HALF_SIZE),
      SoundEngine(soundEngine), CurrentSound(nullptr), MinDistance(100.f), MaxDistance(-1.f), PlayMode(EPM_LOOPING),
      NextPlayTime(0), SoundFlag(false), MaxTimeMsInterval(5000), MinTimeMsInterval(1000), PlayCount(0),
      Volume(1.f), PlayAs2D(false), SoundOwner(core::CAllocationOwner::current()), FileFailed(false), NextTryTime(0),
      EditorIcon("~default_sound.png")
{
    AutomaticCulling = scene::EAC_OFF;
    if (SoundEngine)
        SoundEngine->grab();
}

CQuelt3DSoundSceneNode::~CQuelt3DSoundSceneNode()
{
    releaseSound();
    if (SoundEngine)
        SoundEngine->drop();
}

scene::E_SCENE_NODE_TYPE CQuelt3DSoundSceneNode::getType() const
{
    return static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_3D_SOUND);
}

void CQuelt3DSoundSceneNode::releaseSound()
{
    if (!CurrentSound)
        return;
    CurrentSound->stop();
    CurrentSound->drop();
    CurrentSound = nullptr;
}

void CQuelt3DSoundSceneNode::stopSound()
{
    PlayMode = EPM_NOTHING;
    PlayCount = 0;
    releaseSound();
}

void CQuelt3DSoundSceneNode::setSoundFileName(const core::stringc& name)
{
    if (name != SoundFileName)
        FileFailed = false;
    SoundFileName = name;
}

void CQuelt3DSoundSceneNode::setDistances(f32 minDistance, f32 maxDistance)
{
    MinDistance = minDistance;
    MaxDistance = maxDistance;
    if (!CurrentSound)
        return;
    if (minDistance > 0)
        CurrentSound->setMinDistance(minDistance);
    if (maxDistance > 0)
        CurrentSound->setMaxDistance(maxDistance);
}

// Started paused and tracked, so that the settings apply before it is heard.
wavrel::ISound* CQuelt3DSoundSceneNode::playFile(bool looping)
{
    if (PlayAs2D)
        return SoundEngine->playFile(SoundFileName.c_str(), looping, true, true, STREAM_MODE, false);
    return SoundEngine->playFileAt(SoundFileName.c_str(), toSoundVector(getAbsolutePosition()), looping, true, true,
                                   STREAM_MODE, false);
}

// What the sound allocates, here and while it plays, counts for its owner; a sound of no one's
// counts for whomever the calling thread's allocations are for. A sound whose decoder found no
// room for it is refused as one that comes while the owner has none, and tried again a second
// later; a file that failed otherwise fails at once until it changes, so that its open (and
// the line the sound library logs for it) does not come again every frame.
CQuelt3DSoundSceneNode::E_START CQuelt3DSoundSceneNode::startSound(bool looping, u32 timeMs)
{
    if (SoundFileName.size() == 0 || !SoundEngine || FileFailed)
        return ES_FAILED;
    if (!wavrel::maySoundStart(SoundOwner) || timeMs < NextTryTime)
        return ES_REFUSED;
    const core::CAllocationOwner allocating(SoundOwner ? SoundOwner : core::CAllocationOwner::current());
    const u64 refusedBefore = core::CAllocationOwner::refusals();
    CurrentSound = playFile(looping);
    if (!CurrentSound) {
        if (core::CAllocationOwner::refusals() != refusedBefore) {
            NextTryTime = timeMs + ROOMLESS_RETRY_MS;
            return ES_REFUSED;
        }
        FileFailed = true;
        return ES_FAILED;
    }
    CurrentSound->setVolume(Volume);
    if (MinDistance > 0)
        CurrentSound->setMinDistance(MinDistance);
    if (MaxDistance > 0)
        CurrentSound->setMaxDistance(MaxDistance);
    CurrentSound->setPaused(false);
    return ES_STARTED;
}

void CQuelt3DSoundSceneNode::onAnimate(u32 timeMs)
{
    ISceneNode::onAnimate(timeMs);
    if (CurrentSound && !PlayAs2D)
        CurrentSound->setPosition(toSoundVector(getAbsolutePosition()));

    switch (PlayMode) {
    case EPM_RANDOM:
        playRandomly(timeMs);
        break;
    case EPM_LOOPING:
        // A file that cannot be played is given up after the first try.
        if (!CurrentSound && startSound(true, timeMs) == ES_FAILED && SoundFileName.size() > 0)
            stopSound();
        break;
    case EPM_PLAY_ONCE:
        playOnce(timeMs);
        break;
    default:
        break;
    }
}

// A refused start is no try.
void CQuelt3DSoundSceneNode::playOnce(u32 timeMs)
{
    if (PlayCount != 0)
        return;
    const E_START start = startSound(false, timeMs);
    if (start == ES_REFUSED)
        return;
    ++PlayCount;
    if (start == ES_FAILED)
        stopSound();
}

// A finished sound sets the next start a random pause later; a refused start is tried again
// in a later frame.
void CQuelt3DSoundSceneNode::playRandomly(u32 timeMs)
{
    if (CurrentSound) {
        if (!CurrentSound->isFinished())
            return;
        CurrentSound->drop();
        CurrentSound = nullptr;
        const s64 range = std::max<s64>(static_cast<s64>(MaxTimeMsInterval) - MinTimeMsInterval, 2);
        NextPlayTime = static_cast<u32>(runtimeRandom() % range + MinTimeMsInterval) + timeMs;
        return;
    }
    if (NextPlayTime == 0 || timeMs > NextPlayTime)
        startSound(false, timeMs);
}

void CQuelt3DSoundSceneNode::remove(scene::ISceneChangeListener* listener)
{
    PlayCount = 0;
    releaseSound();
    ISceneNode::remove(listener);
}

void CQuelt3DSoundSceneNode::onRegisterSceneNode()
{
    if (IsVisible && DebugDataVisible)
        SceneManager->registerForPass(this, scene::ERP_TRANSPARENT);
    EditorIcon.loadOnce(SceneManager);
    if (IsVisible)
        ISceneNode::onRegisterSceneNode();
}

void CQuelt3DSoundSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    scene::ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!driver || !camera)
        return;
    EditorIcon.draw(driver, *camera, getAbsolutePosition(), ICON_SIDE, ICON_COLOUR);
    if (PlayAs2D || !(DebugDataVisible & scene::EDD_WIRE_OVERLAY))
        return;
    video::SMaterial plain;
    plain.Lighting = false;
    driver->setMaterial(plain);
    drawHorizontalCircle(driver, getAbsolutePosition(), MinDistance, RADIUS_COLOUR);
}

scene::ISceneNode* CQuelt3DSoundSceneNode::clone(scene::ISceneNode* newParent, scene::ISceneManager* newManager,
                                                 scene::ISceneChangeListener* /*listener*/)
{
    CQuelt3DSoundSceneNode* copy = new CQuelt3DSoundSceneNode(SoundEngine, newParent ? newParent : Parent,
                                                              newManager ? newManager : SceneManager, ID);
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        copy->SoundFileName = SoundFileName;
        copy->MinDistance = MinDistance;
        copy->MaxDistance = MaxDistance;
        copy->Box = Box;
        copy->PlayMode = PlayMode;
        copy->NextPlayTime = NextPlayTime;
        copy->SoundFlag = SoundFlag;
        copy->MaxTimeMsInterval = MaxTimeMsInterval;
        copy->MinTimeMsInterval = MinTimeMsInterval;
        copy->PlayAs2D = PlayAs2D;
        copy->Volume = Volume;
    });
}

void CQuelt3DSoundSceneNode::serialize(CQueltSerializer* writer)
{
    writer->writeBox3df(Box);
    writer->writeSoundFileReference(SoundFileName);
    writer->writeF32(MinDistance);
    writer->writeF32(MaxDistance);
    writer->writeS32(PlayMode);
    writer->writeBool(SoundFlag);
    writer->writeS32(MaxTimeMsInterval);
    writer->writeS32(MinTimeMsInterval);
    writer->writeF32(Volume);
    writer->writeBool(PlayAs2D);
    writer->writeS32(0);
}

void CQuelt3DSoundSceneNode::deserialize(CQueltDeserializer* reader)
{
    reader->readBox3df(Box);
    reader->readFileName(SoundFileName);
    MinDistance = reader->readF32();
    MaxDistance = reader->readF32();
    PlayMode = reader->readS32();
    SoundFlag = reader->readBool();
    MaxTimeMsInterval = reader->readS32();
    MinTimeMsInterval = reader->readS32();
    Volume = reader->readF32();
    PlayAs2D = reader->readBool();
    reader->readS32();
}

void CQuelt3DSoundSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    if (!out || wantsEngineForm(options))
        return;
    serializeCommonAttributes(this, out);
    addSoundFileNameAttribute(out, SoundFileName, SoundEngine);
    out->addInt("Volume", core::truncateToS32(Volume * 100.f));
    out->addEnum("PlayMode", PlayMode >= EPM_NOTHING && PlayMode <= EPM_PLAY_ONCE ? PLAY_MODE_NAMES[PlayMode] : "",
                 PLAY_MODE_NAMES);
    out->addBool("PlayAs2D", PlayAs2D);
    if (!PlayAs2D)
        out->addFloat("3DRadius", MinDistance);
    if (PlayMode == EPM_RANDOM) {
        out->addInt("MinTimeMsInterval", MinTimeMsInterval);
        out->addInt("MaxTimeMsInterval", MaxTimeMsInterval);
    }
}

// A change of file, mode or 2D setting stops the sound; it starts again in the next frame.
void CQuelt3DSoundSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    if (!in || wantsEngineForm(options))
        return;
    deserializeCommonAttributes(this, in);
    const core::stringc fileName = in->getAttributeAsString("SoundFileName");
    const s32 storedMode = in->getAttributeAsEnumeration("PlayMode", PLAY_MODE_NAMES);
    const s32 playMode = storedMode < 0 ? PlayMode : storedMode;
    const bool as2D = in->getAttributeAsBool("PlayAs2D");
    const f32 oldVolume = Volume;
    if (in->existsAttribute("Volume"))
        Volume = core::clamp(static_cast<f32>(in->getAttributeAsInt("Volume")) / 100.f, 0.f, 1.f);
    if (!as2D && in->existsAttribute("3DRadius"))
        setDistances(in->getAttributeAsFloat("3DRadius"), ATTRIBUTE_MAX_DISTANCE);
    if (in->existsAttribute("MinTimeMsInterval"))
        MinTimeMsInterval = in->getAttributeAsInt("MinTimeMsInterval");
    if (in->existsAttribute("MaxTimeMsInterval"))
        MaxTimeMsInterval = in->getAttributeAsInt("MaxTimeMsInterval");

    if (std::fabs(Volume - oldVolume) > 0.000001f && CurrentSound)
        CurrentSound->setVolume(Volume);
    if (playMode == PlayMode && fileName == SoundFileName && as2D == PlayAs2D)
        return;
    stopSound();
    // A script's change makes the sound the document's.
    if (const u32 owner = core::CAllocationOwner::current())
        SoundOwner = owner;
    NextPlayTime = 0;
    NextTryTime = 0;
    FileFailed = false;
    SoundFileName = fileName;
    PlayMode = playMode;
    PlayAs2D = as2D;
}
