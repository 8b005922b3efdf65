// Copies of the behaviours that hold their node: a copy belongs to the node it is cloned
// onto, never to its source's node, which may be gone by then.
#include <gtest/gtest.h>

#include "engine/scene/ISceneManager.h"
#include "player/behaviours/CQueltAnimatorGameAI.h"
#include "tests/player/behaviours/movementTestSupport.h"

#include <functional>

using namespace tarn;
using namespace behaviourtest;

namespace {

class ClonedBehaviours : public MovementSceneTest
{
};

// The source node goes before its copy is cloned again. A copy bound to its own node moves
// it in its first frame: the collision behaviours pull it down.
TEST_F(ClonedBehaviours, ACopyOfACopyBelongsToItsOwnNode)
{
    struct Case
    {
        const char* behaviour;
        std::function<scene::ISceneNodeAnimator*(scene::ISceneNode*)> create;
        bool falls;
    };
    const Case cases[] = {
        {"game actor",
         [this](scene::ISceneNode* node) { return new scene::CQueltAnimatorGameAI(Manager, World, node); }, false},
        {"collision behaviour",
         [this](scene::ISceneNode* node) {
             return new scene::CQueltAnimatorCollisionResponse(Manager, World, node, core::vector3df(6.f, 12.f, 6.f),
                                                               core::vector3df(0.f, -1.f, 0.f),
                                                               core::vector3df(0.f, 3.f, 0.f), 0.0005f);
         },
         true},
        {"engine collision animator",
         [this](scene::ISceneNode* node) { return Manager->createCollisionResponseAnimator(World, node); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        scene::ISceneNode* source = Manager->addEmptySceneNode();
        source->setPosition(core::vector3df(0.f, 100.f, 0.f));
        scene::ISceneNodeAnimator* behaviour = c.create(source);
        source->addAnimator(behaviour);
        behaviour->drop();
        scene::ISceneNode* first = source->clone();
        source->remove();

        scene::ISceneNode* second = first->clone();
        ASSERT_EQ(second->getAnimators().size(), 1u);
        step(second);
        if (c.falls) {
            EXPECT_LT(second->getPosition().Y, 100.f);
        }
        first->remove();
        second->remove();
    }
}

} // namespace
