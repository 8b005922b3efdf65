// A behaviour that picks or collides against the scene's world geometry: the player hands it
// the world collision selector of the scene when it enters the scene.
#ifndef PLAYER_BEHAVIOURS_I_QUELT_WORLD_SELECTOR_USER_H
#define PLAYER_BEHAVIOURS_I_QUELT_WORLD_SELECTOR_USER_H

namespace tarn {
namespace scene {
class ITriangleSelector;
} // namespace scene
} // namespace tarn

class IQueltWorldSelectorUser
{
public:
    // Grabs the new selector and drops the old one; null clears it.
    virtual void setWorldTriangleSelector(tarn::scene::ITriangleSelector* selector) = 0;
    virtual tarn::scene::ITriangleSelector* getWorldTriangleSelector() const = 0;

protected:
    ~IQueltWorldSelectorUser() = default;
};

#endif // PLAYER_BEHAVIOURS_I_QUELT_WORLD_SELECTOR_USER_H
