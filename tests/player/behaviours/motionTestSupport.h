// Helpers of the motion behaviour tests: frames of the behaviour scene at chosen virtual
// times and behaviours from the factory attached to nodes.
#ifndef TESTS_PLAYER_BEHAVIOURS_MOTION_TEST_SUPPORT_H
#define TESTS_PLAYER_BEHAVIOURS_MOTION_TEST_SUPPORT_H

#include "engine/core/tarnTimer.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourFactory.h"
#include "tests/player/behaviours/behaviourTestSupport.h"
#include "tests/player/document/documentTestSupport.h"

namespace behaviourtest {

class MotionSceneTest : public BehaviourSceneTest
{
protected:
    // One frame of the scene at the virtual time.
    void at(u32 virtualMs)
    {
        setVirtualTime(virtualMs);
        Manager->drawAll();
    }

    // A behaviour of the type from the factory, held by the node.
    template <class TBehaviour>
    TBehaviour* attachMotion(scene::ISceneNode* node, s32 type)
    {
        TBehaviour* behaviour = dynamic_cast<TBehaviour*>(createBehaviorAnimator(type, Manager, nullptr, nullptr));
        node->addAnimator(behaviour);
        behaviour->drop();
        return behaviour;
    }
};

} // namespace behaviourtest

#endif // TESTS_PLAYER_BEHAVIOURS_MOTION_TEST_SUPPORT_H
