// Asks the player to end and closes the device, which ends the player's main loop.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_QUIT_APPLICATION_H
#define PLAYER_ACTIONS_C_VQ_ACTION_QUIT_APPLICATION_H

#include "player/actions/CVQActionBase.h"

namespace tarn {
class TarnwickDevice;
} // namespace tarn

class CVQActionQuitApplication : public CVQActionBase<CVQActionQuitApplication, EACT_QUIT_APPLICATION>
{
public:
    // The device is not grabbed; without one the action does nothing.
    explicit CVQActionQuitApplication(tarn::TarnwickDevice* device) : Device(device) {}

    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    // Reserved word.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    tarn::TarnwickDevice* getDevice() const { return Device; }

private:
    tarn::TarnwickDevice* Device;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_QUIT_APPLICATION_H
