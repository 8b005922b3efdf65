// What MakeSceneNodeInvisible and DoInTheFuture share: they hide, show or toggle the
// referenced node, with the same settings and stored forms; only MakeSceneNodeInvisible
// follows its node to a clone.
#ifndef PLAYER_ACTIONS_S_VQ_VISIBILITY_CHANGE_H
#define PLAYER_ACTIONS_S_VQ_VISIBILITY_CHANGE_H

#include "player/actions/CVQActionBase.h"
#include "player/actions/SVQNodeReference.h"

enum E_VISIBILITY_CHANGE
{
    EVC_MAKE_INVISIBLE = 0,
    EVC_MAKE_VISIBLE = 1,
    EVC_TOGGLE_VISIBILITY = 2
};

struct SVQVisibilityChange
{
    // E_VISIBILITY_CHANGE; other values change nothing.
    tarn::s32 ChangeType = EVC_TOGGLE_VISIBILITY;
    SVQNodeReference Node;

    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) const;
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager) const;
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager);
    // Change type, node reference, reserved word.
    void write(CQueltSerializer* writer) const;
    void read(CQueltDeserializer* reader);
};

template <class Derived, E_ACTION_TYPE Type>
class CVQActionVisibilityBase : public CVQActionBase<Derived, Type>
{
public:
    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override
    {
        Change.execute(currentNode, sceneManager);
    }
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager,
                             tarn::io::SAttributeExchangeOptions* = nullptr) const override
    {
        Change.serializeAttributes(out, sceneManager);
    }
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager,
                               tarn::io::SAttributeExchangeOptions* = nullptr) override
    {
        Change.deserializeAttributes(in, sceneManager);
    }
    void serialize(CQueltSerializer* writer) override { Change.write(writer); }
    void deserialize(CQueltDeserializer* reader) override { Change.read(reader); }

    SVQVisibilityChange Change;
};

#endif // PLAYER_ACTIONS_S_VQ_VISIBILITY_CHANGE_H
