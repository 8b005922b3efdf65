// Hides, shows or toggles a node; a clone's copy of it names the clone.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_MAKE_SCENE_NODE_INVISIBLE_H
#define PLAYER_ACTIONS_C_VQ_ACTION_MAKE_SCENE_NODE_INVISIBLE_H

#include "player/actions/SVQVisibilityChange.h"

class CVQActionMakeSceneNodeInvisible
    : public CVQActionVisibilityBase<CVQActionMakeSceneNodeInvisible, EACT_MAKE_SCENE_NODE_INVISIBLE>
{
public:
    void replaceSceneNodeId(tarn::s32 oldId, tarn::s32 newId) override { Change.Node.replaceId(oldId, newId); }
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_MAKE_SCENE_NODE_INVISIBLE_H
