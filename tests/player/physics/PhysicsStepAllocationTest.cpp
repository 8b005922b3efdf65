// Stepping allocates nothing of its own: the contact records live on the stack and the
// body list is only read. ODE's triangle-mesh collider grows its caches (through operator
// new) as contacts first appear, so counting starts once the bodies rest.
#include "tests/player/physics/physicsTestSupport.h"
#include "tests/support/allocationCounting.h"

using namespace tarn;
using namespace physicstest;

namespace {

typedef PhysicsFixture PhysicsStepAllocation;

TEST_F(PhysicsStepAllocation, StepsAllocateNothing)
{
    setFloors({0.0f});
    for (s32 i = 0; i < 20; ++i) {
        const core::vector3df position(static_cast<f32>(i % 5) * 3.0f - 6.0f, 2.0f + static_cast<f32>(i), 0.0f);
        addBody(i % 5, position, core::vector3df(1, 2, 1));
    }
    Simulation->getBody(4)->applyMovementForce(core::vector3df(1, 0, 0), core::vector3df(), 1.0f);
    for (u32 frame = 0; frame < 30; ++frame)
        stepAfter(50);

    tarn::test::Allocations = 0;
    tarn::test::CountAllocations = true;
    for (u32 frame = 0; frame < 20; ++frame)
        stepAfter(50);
    tarn::test::CountAllocations = false;
    EXPECT_EQ(tarn::test::Allocations, 0);
    EXPECT_EQ(Simulation->getStepCount(), 1u + 49u * 3u);
}

} // namespace
