// An action list: actions run front to back for the node whose behaviour triggered.
// Behaviours hold their action slots as lists; If, CloneSceneNode and Shoot nest one.
#ifndef PLAYER_ACTIONS_I_VQ_ACTION_HANDLER_H
#define PLAYER_ACTIONS_I_VQ_ACTION_HANDLER_H

#include "engine/core/IReferenceCounted.h"
#include "player/document/IQueltSerializationSupport.h"

class IVQAction;

namespace tarn {
namespace scene {
class ISceneManager;
class ISceneNode;
} // namespace scene
} // namespace tarn

class IVQActionHandler : public tarn::IReferenceCounted, public IQueltSerializationSupport
{
public:
    // A list with clones of every action, the same sound engine and no device.
    virtual IVQActionHandler* clone() const = 0;
    virtual void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) = 0;
    virtual tarn::s32 getActionCount() const = 0;
    // Null outside 0 .. count - 1.
    virtual IVQAction* getAction(tarn::s32 index) const = 0;
    // Grabs and appends; null is ignored.
    virtual void addAction(IVQAction* action) = 0;
    // Drops the first entry of that pointer; nothing when absent.
    virtual void removeAction(IVQAction* action) = 0;
    virtual void removeActionByIndex(tarn::s32 index) = 0;
    // The first action of that type, or null.
    virtual IVQAction* getActionByType(tarn::s32 type) const = 0;
    // A new action of the type with its defaults, one reference for the caller, not added
    // to the list; null for types this build does not make.
    virtual IVQAction* createActionByType(tarn::s32 type) const = 0;
    virtual void replaceSceneNodeId(tarn::s32 oldId, tarn::s32 newId) = 0;
};

#endif // PLAYER_ACTIONS_I_VQ_ACTION_HANDLER_H
