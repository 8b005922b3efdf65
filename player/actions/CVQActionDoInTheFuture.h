// Hides, shows or toggles a node as MakeSceneNodeInvisible does, but keeps naming the same
// node in a clone's copy.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_DO_IN_THE_FUTURE_H
#define PLAYER_ACTIONS_C_VQ_ACTION_DO_IN_THE_FUTURE_H

#include "player/actions/SVQVisibilityChange.h"

class CVQActionDoInTheFuture : public CVQActionVisibilityBase<CVQActionDoInTheFuture, EACT_DO_IN_THE_FUTURE>
{
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_DO_IN_THE_FUTURE_H
