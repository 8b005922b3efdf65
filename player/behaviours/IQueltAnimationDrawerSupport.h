// How a behaviour shows itself in the scene editor; the player never draws behaviours.
#ifndef PLAYER_BEHAVIOURS_I_QUELT_ANIMATION_DRAWER_SUPPORT_H
#define PLAYER_BEHAVIOURS_I_QUELT_ANIMATION_DRAWER_SUPPORT_H

#include "engine/video/SColor.h"

namespace tarn {
namespace scene {
class ISceneNode;
} // namespace scene
namespace video {
class IVideoDriver;
} // namespace video
} // namespace tarn

class IQueltAnimationDrawerSupport
{
public:
    // Draws nothing unless the behaviour has a shape to show.
    virtual void drawInEditor(tarn::video::IVideoDriver* driver, tarn::scene::ISceneNode* node,
                              tarn::video::SColor colour)
    {
        (void)driver;
        (void)node;
        (void)colour;
    }

protected:
    // Behaviours are destroyed through their reference count, never through this interface.
    ~IQueltAnimationDrawerSupport() = default;
};

#endif // PLAYER_BEHAVIOURS_I_QUELT_ANIMATION_DRAWER_SUPPORT_H
