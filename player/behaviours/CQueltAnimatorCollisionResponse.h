// Lets a node (a character or a camera) walk on and collide with the scene's world geometry:
// it falls faster the longer it falls (up to five seconds' worth), jumps with a push that
// fades out, ignores its own triangles in the world, keeps a camera's view direction (not
// its target under the model-viewer behaviour) and can tilt the node to the slope under it.
#ifndef PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_COLLISION_RESPONSE_H
#define PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_COLLISION_RESPONSE_H

#include "engine/scene/nodes/CCollisionResponseBase.h"
#include "player/behaviours/IQueltAnimationDrawerSupport.h"
#include "player/document/IQueltSerializationSupport.h"

namespace tarn {
namespace scene {

class CQueltAnimatorCollisionResponse : public CCollisionResponseBase,
                                        public IQueltSerializationSupport,
                                        public IQueltAnimationDrawerSupport
{
public:
    // The world selector is grabbed; node, when given, is the node to animate.
    CQueltAnimatorCollisionResponse(ISceneManager* sceneManager, ITriangleSelector* world, ISceneNode* node,
                                    const core::vector3df& size, const core::vector3df& gravity,
                                    const core::vector3df& relativePosition, f32 slidingSpeed);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    // The clone belongs to node and uses newManager, or this behaviour's manager when it is
    // null.
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override;
    // The next frame binds the node again.
    void restart() override;

    // Pushes the node up against the gravity for jumpSpeed * 100 ms, unless a jump is under way.
    void jump(f32 jumpSpeed) override;
    void setSlidingSpeed(f32 slidingSpeed) { SlidingSpeed = slidingSpeed; }

    bool getEnableInclination() const { return EnableInclination; }
    void setEnableInclination(bool enable) { EnableInclination = enable; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;
    // Three ellipses of the ellipsoid's size around its centre.
    void drawInEditor(video::IVideoDriver* driver, ISceneNode* node, video::SColor colour) override;

protected:
    bool isCameraNode(ISceneNode* node) const override;

private:
    // The downward pull of this frame, with the jump push taken off.
    core::vector3df pullOfFrame(f32 frameMs, u32 timeMs);
    // Slides the ellipsoid through the world and places the node; nothing without a collision manager.
    void collide(const core::vector3df& move, const core::vector3df& pull, u32 timeMs);
    // Pitches and rolls the node to the triangle it stands on.
    void incline(const core::triangle3df& ground);
    bool hasModelViewer() const;

    bool EnableInclination;
    u32 FallStartTime;
    f32 JumpTime;
};

} // namespace scene
} // namespace tarn

#endif // PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_COLLISION_RESPONSE_H
