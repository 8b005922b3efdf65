// The engine's fly-circle movement as a behaviour: stored in documents as centre, axis,
// radius and speed; the editor shows its circle.
#ifndef PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_FLY_CIRCLE_H
#define PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_FLY_CIRCLE_H

#include "engine/scene/nodes/CSceneNodeAnimatorFlyCircle.h"
#include "player/behaviours/IQueltAnimationDrawerSupport.h"
#include "player/document/IQueltSerializationSupport.h"

namespace tarn {
namespace scene {

class CQueltAnimatorFlyCircle : public CSceneNodeAnimatorFlyCircle,
                                public IQueltSerializationSupport,
                                public IQueltAnimationDrawerSupport
{
public:
    CQueltAnimatorFlyCircle(u32 timeMs, const core::vector3df& center, f32 radius, f32 speed,
                            const core::vector3df& direction);

    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override;

    // Center, Direction, Radius, Speed.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    void drawInEditor(video::IVideoDriver* driver, ISceneNode* node, video::SColor colour) override;
};

} // namespace scene
} // namespace tarn

#endif // PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_FLY_CIRCLE_H
