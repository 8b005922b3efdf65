// Stops every sound of the sound engine (stop mode 0; other modes do nothing).
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_STOP_SOUND_H
#define PLAYER_ACTIONS_C_VQ_ACTION_STOP_SOUND_H

#include "player/actions/CVQActionBase.h"
#include "player/actions/SVQSoundEngineReference.h"

class CVQActionStopSound : public CVQActionBase<CVQActionStopSound, EACT_STOP_SOUND>
{
public:
    // Grabs the sound engine when not null.
    explicit CVQActionStopSound(wavrel::ISoundEngine* soundEngine) : SoundEngine(soundEngine) {}

    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    // Stop mode.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    tarn::s32 StopMode = 0;

private:
    SVQSoundEngineReference SoundEngine;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_STOP_SOUND_H
