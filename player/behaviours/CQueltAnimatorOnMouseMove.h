// Runs one list when the mouse pointer comes over its node and another when it leaves. It
// polls the pointer at most every 201 ms of real time with the click trigger's hit test;
// the first poll only notes where the pointer is. It registers for no events and works on
// invisible nodes too.
#ifndef PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ON_MOUSE_MOVE_H
#define PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ON_MOUSE_MOVE_H

#include "player/behaviours/CQueltAnimatorOnClick.h"

namespace tarn {
namespace gui {
class ICursorControl;
} // namespace gui
namespace scene {

class CQueltAnimatorOnMouseMove : public CQueltAnimatorOnClick
{
public:
    // Grabs the cursor control, the source of the pointer position.
    CQueltAnimatorOnMouseMove(ISceneManager* sceneManager, gui::ICursorControl* cursorControl,
                              ISceneNode* node = nullptr);
    ~CQueltAnimatorOnMouseMove() override;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = nullptr) override;
    s32 getType() const override;
    // Asks the enter list, then the leave list.
    IVQAction* findActionByType(s32 type) override;
    void replaceSceneNodeId(s32 oldId, s32 newId) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    // Only stores the node.
    void setNode(ISceneNode* node) override;

    IVQActionHandler* getActionOnEnter() const { return ActionOnEnter; }
    IVQActionHandler* getActionOnLeave() const { return ActionOnLeave; }

private:
    IVQActionHandler* ActionOnEnter;
    IVQActionHandler* ActionOnLeave;
    u32 LastPollTime;
    bool Inside;
    gui::ICursorControl* CursorControl;
};

} // namespace scene
} // namespace tarn

#endif // PLAYER_BEHAVIOURS_C_QUELT_ANIMATOR_ON_MOUSE_MOVE_H
