// Watches the distance between its node and the active camera or one chosen node, and runs
// its action list when the other one comes nearer than Distance ("Enters Radius") or goes
// to Distance or farther ("Leaves Radius"). The list runs for the other node. Only distance
// is tested, no geometry.
#ifndef PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ON_COLLIDE_H
#define PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ON_COLLIDE_H

#include "player/behaviours/CQueltActionTrigger.h"

namespace tarn {
namespace scene {

class CQueltAnimatorOnCollide : public CQueltActionTrigger
{
public:
    enum E_TRIGGERED_WHEN
    {
        ETW_ENTERS_RADIUS = 0,
        ETW_LEAVES_RADIUS = 1
    };
    enum E_NEAR_TO_WHAT
    {
        ENTW_ACTIVE_CAMERA = 0,
        ENTW_SCENE_NODE = 1
    };

    explicit CQueltAnimatorOnCollide(ISceneManager* sceneManager);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    // The clone keeps this trigger's scene manager.
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;
    // A circle of the trigger distance around the node.
    void drawInEditor(video::IVideoDriver* driver, ISceneNode* node, video::SColor colour) override;

    s32 getTriggeredWhen() const { return TriggeredWhen; }
    void setTriggeredWhen(s32 triggeredWhen) { TriggeredWhen = triggeredWhen; }
    s32 getNearToWhat() const { return NearToWhat; }
    void setNearToWhat(s32 nearToWhat) { NearToWhat = nearToWhat; }
    f32 getDistance() const { return Distance; }
    void setDistance(f32 distance) { Distance = distance; }
    s32 getOtherNodeId() const { return OtherNodeId; }
    void setOtherNodeId(s32 id) { OtherNodeId = id; }

private:
    // The active camera or the chosen node; null when there is none.
    ISceneNode* findOther() const;

    s32 TriggeredWhen;
    s32 NearToWhat;
    f32 Distance;
    s32 OtherNodeId;
    bool WasNear;
};

} // namespace scene
} // namespace tarn

#endif // PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ON_COLLIDE_H
