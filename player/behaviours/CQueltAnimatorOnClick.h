// Runs its action list when the left mouse button is released over its node. The trigger
// registers for events on its first frame, records the time and position of each release,
// and tests the latest one on the next frame: a release counts for 1499 ms of real time.
// A release is dropped when its node is hidden at that moment or during the next frame.
//
// The hit test: hotspots by the rectangle their image is drawn in, 2D overlays and on-screen
// controls by their screen rectangle, edges included; other nodes by the ray
// from the active camera through the pointer, against their bounding box or (for authored
// meshes) their front-facing triangles, optionally rejected when world geometry is nearer.
#ifndef PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ON_CLICK_H
#define PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ON_CLICK_H

#include "engine/core/line3d.h"
#include "engine/core/position2d.h"
#include "player/behaviours/CQueltActionTrigger.h"
#include "player/behaviours/IQueltWorldSelectorUser.h"

namespace tarn {
namespace scene {

class CQueltAnimatorOnClick : public CQueltActionTrigger, public IQueltWorldSelectorUser
{
public:
    // Registers at once when given both a node and a scene manager.
    CQueltAnimatorOnClick(ISceneManager* sceneManager, ISceneNode* node = nullptr);
    ~CQueltAnimatorOnClick() override;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override;
    // Records left-button releases; never consumes the event.
    bool OnEvent(const SEvent& event) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    // Used only to reject occluded hits.
    void setWorldTriangleSelector(ITriangleSelector* selector) override;
    ITriangleSelector* getWorldTriangleSelector() const override { return WorldSelector; }
    // Stores the node; registers for events when given one, unregisters when given null.
    virtual void setNode(ISceneNode* node);

    bool getBoundingBoxTestOnly() const { return BoundingBoxTestOnly; }
    void setBoundingBoxTestOnly(bool boxOnly) { BoundingBoxTestOnly = boxOnly; }
    bool getNoClickWhenOccluded() const { return NoClickWhenOccluded; }
    void setNoClickWhenOccluded(bool rejectOccluded) { NoClickWhenOccluded = rejectOccluded; }

    // Whether the screen point p lies on the node, with this trigger's settings.
    bool isNodeHit(ISceneNode* node, const core::position2d<s32>& p);
    // Whether the world-space ray hits the node; outDistance, when given, receives the
    // distance from the ray's start to the hit. An authored mesh without triangle selector
    // gets one on its first test; one whose selector or pick the owner of the calling thread's
    // allocations has no room for is not hit, and is tested again on the next call.
    static bool isNodeHitByRay(ISceneManager* sceneManager, ISceneNode* node, const core::line3df& ray, bool boxOnly,
                               bool rejectOccluded, ITriangleSelector* worldSelector, f32* outDistance = nullptr);
    // Distance from the segment's start to the first front-facing world triangle on it; a
    // huge distance when nothing is hit or there is no world selector.
    static f32 getWorldCollisionDistance(ISceneManager* sceneManager, const core::line3df& segment,
                                         ITriangleSelector* worldSelector);

protected:
    ISceneNode* Node;
    bool Registered;
    u32 ClickTime;
    // The scene's frame number when the release came.
    u32 ClickFrame;
    core::position2d<s32> ClickPosition;
    bool BoundingBoxTestOnly;
    bool NoClickWhenOccluded;
    ITriangleSelector* WorldSelector;
};

} // namespace scene
} // namespace tarn

#endif // PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ON_CLICK_H
