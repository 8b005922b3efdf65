// A grabbed sound engine that copies grab it again, for the actions that play or stop
// sounds.
#ifndef PLAYER_ACTIONS_S_VQ_SOUND_ENGINE_REFERENCE_H
#define PLAYER_ACTIONS_S_VQ_SOUND_ENGINE_REFERENCE_H

#include "sound/ISoundEngine.h"

struct SVQSoundEngineReference
{
    explicit SVQSoundEngineReference(wavrel::ISoundEngine* engine) : Engine(engine) { grab(); }
    SVQSoundEngineReference(const SVQSoundEngineReference& other) : Engine(other.Engine) { grab(); }
    SVQSoundEngineReference& operator=(const SVQSoundEngineReference&) = delete;
    ~SVQSoundEngineReference()
    {
        if (Engine)
            Engine->drop();
    }

    wavrel::ISoundEngine* get() const { return Engine; }

private:
    void grab()
    {
        if (Engine)
            Engine->grab();
    }

    wavrel::ISoundEngine* Engine;
};

#endif // PLAYER_ACTIONS_S_VQ_SOUND_ENGINE_REFERENCE_H
