#include "player/actions/CVQActionStopSound.h"

#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

using namespace tarn;

void CVQActionStopSound::execute(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager)
{
    if (currentNode && sceneManager && SoundEngine.get() && StopMode == 0)
        SoundEngine.get()->stopAll();
}

void CVQActionStopSound::serialize(CQueltSerializer* writer)
{
    writer->writeS32(StopMode);
}

void CVQActionStopSound::deserialize(CQueltDeserializer* reader)
{
    StopMode = reader->readS32();
}
