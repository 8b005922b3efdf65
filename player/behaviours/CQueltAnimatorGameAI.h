// Makes its node a game actor: it has health and tags, can be shot, and, unless it is the
// player's own actor, looks for enemies (living actors whose tags hold the text it attacks)
// within its activation radius, walks to them and runs its attack list when one is in weapon
// range and in sight. Without an enemy it stands, patrols around its home or walks along a
// path node. It turns smoothly towards where it goes, plays stand, walk, attack and die
// animations on animated meshes, runs lists when it first notices an enemy, when hit and
// when it dies, and stops for good at health 0.
#ifndef PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_GAME_AI_H
#define PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_GAME_AI_H

#include "engine/core/line3d.h"
#include "engine/core/tarnString.h"
#include "engine/core/vector3d.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "player/behaviours/IQueltAnimationDrawerSupport.h"
#include "player/behaviours/IQueltWorldSelectorUser.h"
#include "player/document/IQueltSerializationSupport.h"

class IVQActionHandler;

namespace tarn {
namespace scene {

enum E_ACTOR_MODE
{
    EAM_PLAYER = 0,
    EAM_STAND_STILL = 1,
    EAM_RANDOM_PATROL = 2,
    EAM_FOLLOW_PATH = 3
};

class CQueltAnimatorGameAI : public ISceneNodeAnimator,
                             public IQueltSerializationSupport,
                             public IQueltAnimationDrawerSupport,
                             public IQueltWorldSelectorUser
{
public:
    // The action lists, in their stored order.
    enum E_ACTOR_LIST
    {
        EAL_ON_ATTACK = 0,
        EAL_ON_ACTIVATE,
        EAL_ON_HIT,
        EAL_ON_DIE,
        EAL_COUNT
    };
    // The animations, in their stored order.
    enum E_ACTOR_ANIMATION
    {
        EAA_STAND = 0,
        EAA_WALK,
        EAA_DIE,
        EAA_ATTACK,
        EAA_COUNT
    };

    // Takes the node at once when given one; the selector is grabbed.
    CQueltAnimatorGameAI(ISceneManager* sceneManager, ITriangleSelector* worldSelector = nullptr,
                         ISceneNode* node = nullptr);
    ~CQueltAnimatorGameAI() override;

    CQueltAnimatorGameAI(const CQueltAnimatorGameAI&) = delete;
    CQueltAnimatorGameAI& operator=(const CQueltAnimatorGameAI&) = delete;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override;
    // Forgets the node, so that the next frame takes it again; state and health stay.
    void restart() override;
    IVQAction* findActionByType(s32 type) override;
    void replaceSceneNodeId(s32 oldId, s32 newId) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    // The world geometry that blocks the line of sight.
    void setWorldTriangleSelector(ITriangleSelector* selector) override;
    ITriangleSelector* getWorldTriangleSelector() const override { return WorldSelector; }

    // Health drops by the damage (a negative damage heals), never below 0; the die list runs
    // when it reaches 0, else the hit list. Nothing for a null node or a dead actor.
    void takeDamage(s32 damage, ISceneNode* node);
    bool isAlive() const { return Health > 0; }
    s32 getHealth() const { return Health; }
    void setHealth(s32 health) { Health = health; }
    f32 getMovementSpeed() const { return MovementSpeed; }
    void setMovementSpeed(f32 speed) { MovementSpeed = speed; }
    // True only while the attack list runs.
    bool isExecutingAttack() const { return ExecutingAttack; }
    // From the actor's box centre to the attacked enemy's.
    const core::line3df& getShotLine() const { return ShotLine; }

    IVQActionHandler* getActionList(E_ACTOR_LIST which) const { return Lists[which]; }
    // Grabs the list and drops the held one; null removes it.
    void setActionList(E_ACTOR_LIST which, IVQActionHandler* list);

    // E_ACTOR_MODE.
    s32 Mode;
    // Units per second.
    f32 MovementSpeed;
    f32 ActivationRadius;
    bool CanFly;
    core::stringc Tags;
    core::stringc AttacksActorsWithTags;
    f32 PatrolRadius;
    s32 PatrolWaitTimeMs;
    s32 TurnTimeMs;
    // Degrees, for models that do not face +Z.
    core::vector3df AdditionalRotationForLooking;
    // A path node's id, or -1.
    s32 PathToFollow;
    core::stringc Animations[EAA_COUNT];

private:
    enum E_ACTOR_STATE
    {
        EAS_IDLE = 0,
        EAS_MOVING,
        EAS_ATTACKING,
        EAS_DEAD
    };

    void setNode(ISceneNode* node);
    // The path node's id from the chosen name, -1 when none matches.
    void readPathAttribute(io::IAttributes* in);
    void guessAnimationNames();
    void move(u32 timeMs, u32 elapsed, const core::vector3df& position);
    void attack(u32 timeMs, u32 elapsed, const core::vector3df& position);
    void idle(u32 timeMs, const core::vector3df& position);
    void patrol(u32 timeMs, const core::vector3df& position);
    void startAttack(u32 timeMs, ISceneNode* enemy, const core::vector3df& position);
    void startMoving(u32 timeMs, const core::vector3df& goal, const core::vector3df& position);
    // The range of the attack list's first Shoot action, else 1000.
    f32 getWeaponRange() const;
    // The nearest visible living actor that this one attacks, or null.
    ISceneNode* findTarget(u32 timeMs, const core::vector3df& position);
    void searchTarget(ISceneNode* node, const core::vector3df& position, f32& best, ISceneNode*& found) const;
    bool isInSight(ISceneNode* enemy) const;
    void turnTowards(u32 elapsedMs, core::vector3df direction, s32 durationMs);
    // The length of the animation in ms, 0 when none plays.
    s32 playAnimation(E_ACTOR_ANIMATION role);
    f32 getArrivalRadius() const;
    void runList(E_ACTOR_LIST which);
    bool isEnemy(ISceneNode* node) const;
    // The path node named by PathToFollow, or null.
    ISceneNode* findPath() const;

    ISceneManager* SceneManager;
    ISceneNode* Node;
    ITriangleSelector* WorldSelector;
    IVQActionHandler* Lists[EAL_COUNT];
    s32 Health;

    s32 State;
    u32 NextSearchTime;
    u32 LastPatrolTime;
    core::vector3df Goal;
    u32 PhaseStart;
    s32 PhaseElapsed;
    s32 PhaseLength;
    core::vector3df PhaseOrigin;
    bool AttackActionDone;
    bool Activated;
    bool ExecutingAttack;
    core::line3df ShotLine;
    s32 PathIndex;
    u32 LastTime;
    core::vector3df Home;
};

} // namespace scene
} // namespace tarn

#endif // PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_GAME_AI_H
