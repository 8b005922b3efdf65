// Plays a sound known to the sound engine by name: in 2D, or at a 3D position that may be
// relative to a scene node. A sound read from a document plays once: the looped setting is
// not part of the payload.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_PLAY_SOUND_H
#define PLAYER_ACTIONS_C_VQ_ACTION_PLAY_SOUND_H

#include "engine/core/tarnString.h"
#include "engine/core/vector3d.h"
#include "player/actions/CVQActionBase.h"
#include "player/actions/SVQNodeReference.h"
#include "player/actions/SVQSoundEngineReference.h"

class CVQActionPlaySound : public CVQActionBase<CVQActionPlaySound, EACT_PLAY_SOUND>
{
public:
    // Grabs the sound engine when not null.
    explicit CVQActionPlaySound(wavrel::ISoundEngine* soundEngine) : SoundEngine(soundEngine) {}

    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;
    void replaceSceneNodeId(tarn::s32 oldId, tarn::s32 newId) override { Relative.replaceId(oldId, newId); }
    // Reserved word, sound file reference, minimum and maximum distance, volume, 2D flag,
    // relative node reference, 3D position.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    // "Relative to which SceneNode".
    SVQNodeReference Relative;
    // The sound's position, or its offset from the relative node.
    tarn::core::vector3df Position;
    // "3DRadius"; set on the sound only when greater than 0.
    tarn::f32 MinDistance = 100.0f;
    // Set on the sound only when greater than 0; it has no attribute.
    tarn::f32 MaxDistance = -1.0f;
    bool Looped = false;
    // 0 to 1.
    tarn::f32 Volume = 1.0f;
    bool PlayAs2D = true;
    tarn::core::stringc FileName;

private:
    wavrel::ISound* play(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager);

    SVQSoundEngineReference SoundEngine;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_PLAY_SOUND_H
