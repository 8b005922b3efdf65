// Helpers of the motion behaviour tests: frames of the behaviour scene at chosen virtual
// times and behaviours from the factory attached to nodes.
#ifndef TESTS_PLAYER_BEHAVIOURS_MOTION_TEST_SUPPORT_H
#define TESTS_PLAYER_BEHAVIOURS_MOTION_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include "engine/core/tarnTimer.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourFactory.h"
#include "tests/player/behaviours/behaviourTestSupport.h"

namespace behaviourtest {

inline void expectNear(const core::vector3df& expected, const core::vector3df& actual, f32 tolerance = 0.01f)
{
    EXPECT_NEAR(expected.X, actual.X, tolerance);
    EXPECT_NEAR(expected.Y, actual.Y, tolerance);
    EXPECT_NEAR(expected.Z, actual.Z, tolerance);
}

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
