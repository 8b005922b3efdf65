#include "player/actions/CVQActionPlaySound.h"

#include <algorithm>

#include "engine/core/CAllocationOwner.h"
#include "engine/core/tarnMath.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EDocumentChunk.h"
#include "player/nodes/soundFileNameAttribute.h"
#include "sound/ISound.h"

using namespace tarn;

namespace {

const char* const FILE_NAME_ATTRIBUTE = "SoundFileName";
const char* const SOUND_RELATIVE_ATTRIBUTE = "Relative to Scene Node";
const char* const RELATIVE_NODE_ATTRIBUTE = "Relative to which SceneNode";
// Automatic streaming.
const s32 STREAM_MODE = 0;

} // namespace

void CVQActionPlaySound::execute(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager)
{
    if (!currentNode || !sceneManager || !SoundEngine.get() || FileName.size() == 0)
        return;
    // Where allocations count for a document (a copy's behaviour acts), the sound starts only
    // while the document keeps no more than its bound, as a copy's sound node does.
    if (!core::CAllocationOwner::allows(0))
        return;
    wavrel::ISound* sound = play(currentNode, sceneManager);
    if (!sound)
        return;
    sound->setVolume(Volume);
    if (!PlayAs2D) {
        if (MinDistance > 0)
            sound->setMinDistance(MinDistance);
        if (MaxDistance > 0)
            sound->setMaxDistance(MaxDistance);
    }
    sound->setPaused(false);
    sound->drop();
}

// Started paused and tracked, so the settings apply before it is heard.
wavrel::ISound* CVQActionPlaySound::play(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager)
{
    if (PlayAs2D)
        return SoundEngine.get()->playFile(FileName.c_str(), Looped, true, true, STREAM_MODE, false);
    core::vector3df position = Position;
    if (scene::ISceneNode* node = Relative.resolve(currentNode, sceneManager))
        position += node->getAbsolutePosition();
    return SoundEngine.get()->playFileAt(FileName.c_str(), wavrel::vector3df(position.X, position.Y, position.Z),
                                         Looped, true, true, STREAM_MODE, false);
}

void CVQActionPlaySound::serializeAttributes(io::IAttributes* out, scene::ISceneManager* sceneManager,
                                             io::SAttributeExchangeOptions*) const
{
    addSoundFileNameAttribute(out, FileName, SoundEngine.get());
    out->addInt("Volume", core::truncateToS32(Volume * 100.0f));
    out->addBool("Looped", Looped);
    out->addBool("PlayAs2D", PlayAs2D);
    if (PlayAs2D)
        return;
    out->addFloat("3DRadius", MinDistance);
    out->addVector3d("3DPosition", Position);
    out->addBool(SOUND_RELATIVE_ATTRIBUTE, Relative.isSet());
    if (Relative.isSet())
        Relative.serializeAttribute(out, RELATIVE_NODE_ATTRIBUTE, sceneManager);
}

void CVQActionPlaySound::deserializeAttributes(io::IAttributes* in, scene::ISceneManager* sceneManager,
                                               io::SAttributeExchangeOptions*)
{
    FileName = in->getAttributeAsString(FILE_NAME_ATTRIBUTE);
    PlayAs2D = in->getAttributeAsBool("PlayAs2D");
    Looped = in->getAttributeAsBool("Looped");
    if (in->existsAttribute("Volume"))
        Volume = std::min(1.0f, std::max(0.0f, static_cast<f32>(in->getAttributeAsInt("Volume")) / 100.0f));
    if (PlayAs2D)
        return;
    if (in->existsAttribute("3DRadius"))
        MinDistance = in->getAttributeAsFloat("3DRadius");
    if (in->existsAttribute("3DPosition"))
        Position = in->getAttributeAsVector3d("3DPosition");
    if (!in->existsAttribute(SOUND_RELATIVE_ATTRIBUTE) || !in->getAttributeAsBool(SOUND_RELATIVE_ATTRIBUTE))
        return;
    if (in->existsAttribute(RELATIVE_NODE_ATTRIBUTE))
        Relative.deserializeAttribute(in, RELATIVE_NODE_ATTRIBUTE, sceneManager);
    else
        Relative = SVQNodeReference{-1, true};
}

void CVQActionPlaySound::serialize(CQueltSerializer* writer)
{
    writer->writeS32(0);
    writer->writeSoundFileReference(FileName);
    writer->writeF32(MinDistance);
    writer->writeF32(MaxDistance);
    writer->writeF32(Volume);
    writer->writeBool(PlayAs2D);
    Relative.write(writer);
    writer->writeVector3df(Position);
}

void CVQActionPlaySound::deserialize(CQueltDeserializer* reader)
{
    reader->readS32();
    reader->readFileName(FileName);
    MinDistance = reader->readF32();
    MaxDistance = reader->readF32();
    Volume = reader->readF32();
    PlayAs2D = reader->readBool();
    Relative.read(reader);
    reader->readVector3df(Position);
}
