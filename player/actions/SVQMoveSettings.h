// What the position and camera-target actions share: how the target point is chosen, the
// moved node and the node a target may be relative to, the vector, and whether the move is
// animated and for how long. An animated move is handed to a fly-straight behaviour.
#ifndef PLAYER_ACTIONS_S_VQ_MOVE_SETTINGS_H
#define PLAYER_ACTIONS_S_VQ_MOVE_SETTINGS_H

#include "engine/core/vector3d.h"
#include "player/actions/SVQNodeReference.h"

// The first three are the camera-target action's too.
enum E_POSITION_CHANGE
{
    EPC_SET_FIXED = 0,
    EPC_MOVE_BY = 1,
    EPC_SET_RELATIVE_TO_NODE = 2,
    EPC_MOVE_FACING = 3,
    EPC_SET_RANDOM_IN_AREA = 4,
    EPC_SET_RELATIVE_TO_IMPACT = 5
};

struct SVQMoveSettings
{
    // E_POSITION_CHANGE; other values keep the target where it starts.
    tarn::s32 PositionType = EPC_SET_FIXED;
    SVQNodeReference Node;
    SVQNodeReference Relative;
    tarn::core::vector3df Vector;
    bool Animated = false;
    tarn::s32 TimeMs = 1000;

    // The relative node's position plus the vector; target when there is no relative node.
    tarn::core::vector3df relativeTarget(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager,
                                         const tarn::core::vector3df& target) const;
    // Both the moved node's and the relative node's.
    void replaceId(tarn::s32 oldId, tarn::s32 newId)
    {
        Node.replaceId(oldId, newId);
        Relative.replaceId(oldId, newId);
    }
    // True when the move takes time: animated, with a time above 0.
    bool takesTime() const { return Animated && TimeMs > 0; }
    // Adds a fly-straight behaviour to the node that moves its position, or with
    // moveCameraTarget a camera's target, from start to target in the time, then goes.
    void addFlight(tarn::scene::ISceneNode* node, const tarn::core::vector3df& start,
                   const tarn::core::vector3df& target, bool moveCameraTarget) const;

    // The "Set position type" enumeration: literalCount literals from the position action's.
    void serializeTypeAttribute(tarn::io::IAttributes* out, tarn::u32 literalCount) const;
    void deserializeTypeAttribute(tarn::io::IAttributes* in, tarn::u32 literalCount);
    // The vector from "Vector", else from "Position"; false, leaving it, when both are missing.
    bool deserializeVectorAttribute(tarn::io::IAttributes* in);
    // "Relative to which SceneNode" (only for type 2), "Move Animated" and, when animated,
    // "Time to move (ms)"; read back, a missing reference or time leaves its value and a
    // negative time reads as 0.
    void serializeTimingAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager) const;
    void deserializeTimingAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager);
    // Payload end: bool relative current node, s32 relative node id, s32 animated word (1 or
    // 0) and, when animated, s32 time. A word without its lowest bit reads no time and
    // leaves Animated as it is.
    void writeTiming(CQueltSerializer* writer) const;
    void readTiming(CQueltDeserializer* reader);
};

#endif // PLAYER_ACTIONS_S_VQ_MOVE_SETTINGS_H
