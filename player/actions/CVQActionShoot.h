// Fires a weapon along a shot line: from a chosen shooter node (its box centre plus a muzzle
// offset, along its rotated +X or at the active camera's target), else along the shot line
// of the game actor whose attack list runs it, else from the active camera to its target.
// The line is as long as the weapon range and ends at the world, as seen by the first game
// actor's world selector. A direct hit damages the nearest living actor on the line at once;
// a bullet flies a visible copy of the bullet node along it, which damages what it touches.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_SHOOT_H
#define PLAYER_ACTIONS_C_VQ_ACTION_SHOOT_H

#include "engine/core/line3d.h"
#include "engine/core/tarnArray.h"
#include "engine/core/vector3d.h"
#include "player/actions/CVQActionBase.h"

class IVQActionHandler;

class CVQActionShoot : public CVQActionBase<CVQActionShoot, EACT_SHOOT>
{
public:
    enum E_BULLET_TYPE
    {
        EBT_DIRECT_HIT = 0,
        EBT_SCENE_NODE_CLONE = 1
    };

    CVQActionShoot() = default;
    // The copy holds a clone of the impact list.
    CVQActionShoot(const CVQActionShoot& other);
    ~CVQActionShoot() override;

    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;
    // The shooter's id only, never the bullet's.
    void replaceSceneNodeId(tarn::s32 oldId, tarn::s32 newId) override;
    // The fixed fields, a flags word, then the shooter, the impact list and the muzzle
    // offset, each only when set.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    tarn::s32 getDamage() const { return Damage; }
    void setDamage(tarn::s32 damage) { Damage = damage; }
    tarn::f32 getWeaponRange() const { return WeaponRange; }
    void setWeaponRange(tarn::f32 range) { WeaponRange = range; }
    IVQActionHandler* getActionOnImpact() const { return ActionOnImpact; }
    // Grabs the list; null removes it.
    void setActionOnImpact(IVQActionHandler* list);

    // E_BULLET_TYPE.
    tarn::s32 BulletType = EBT_DIRECT_HIT;
    // Units per millisecond.
    tarn::f32 BulletSpeed = 0.1f;
    tarn::s32 BulletNodeId = -1;
    // -1: the attacking game actor or the active camera.
    tarn::s32 ShooterNodeId = -1;
    bool ShootToCameraTarget = false;
    // Degrees, in the shooter's frame.
    tarn::core::vector3df AdditionalShootRotation;
    // The muzzle, in the shooter's own space.
    tarn::core::vector3df ShootPositionDisplacement;

private:
    // The shot line before its range is applied, and the shooter; false when there is no
    // shooter and no active camera.
    bool findShotLine(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager,
                      const tarn::core::array<tarn::scene::ISceneNode*>& actors, tarn::core::line3df& line,
                      tarn::scene::ISceneNode*& shooter) const;
    // The end of a shooter node's line: towards the camera's target or along its +X.
    tarn::core::vector3df findShooterLineEnd(tarn::scene::ISceneNode* shooter, const tarn::core::vector3df& start,
                                             tarn::scene::ISceneManager* sceneManager,
                                             const tarn::core::array<tarn::scene::ISceneNode*>& actors) const;
    // The line with the weapon's range, ended at the world.
    void applyRange(tarn::core::line3df& line, tarn::scene::ISceneManager* sceneManager,
                    const tarn::core::array<tarn::scene::ISceneNode*>& actors) const;
    // The nearest living actor other than the shooter on the line, closer than the range;
    // the line then ends at it.
    tarn::scene::ISceneNode* findHitActor(tarn::core::line3df& line, tarn::scene::ISceneManager* sceneManager,
                                          const tarn::core::array<tarn::scene::ISceneNode*>& actors,
                                          tarn::scene::ISceneNode* shooter) const;
    void hitDirectly(const tarn::core::line3df& line, tarn::scene::ISceneManager* sceneManager,
                     const tarn::core::array<tarn::scene::ISceneNode*>& actors, tarn::scene::ISceneNode* shooter) const;
    void fireBullet(const tarn::core::line3df& line, tarn::scene::ISceneManager* sceneManager,
                    tarn::scene::ISceneNode* shooter) const;
    // Sends the copy along the line with its flight.
    void launchBullet(tarn::scene::ISceneNode* copy, const tarn::core::line3df& line,
                      tarn::scene::ISceneManager* sceneManager, tarn::scene::ISceneNode* shooter) const;

    tarn::s32 Damage = 10;
    tarn::f32 WeaponRange = 1000.f;
    IVQActionHandler* ActionOnImpact = nullptr;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_SHOOT_H
