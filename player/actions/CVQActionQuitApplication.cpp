#include "player/actions/CVQActionQuitApplication.h"

#include "engine/device/TarnwickDevice.h"
#include "player/actions/actionServices.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/IVQControlInterface.h"

using namespace tarn;

// The player is told too, so that a command that a script runs later in the frame ends at once.
void CVQActionQuitApplication::execute(scene::ISceneNode*, scene::ISceneManager*)
{
    if (IVQControlInterface* control = findControlInterface())
        control->requestEnd();
    if (Device)
        Device->closeDevice();
}

void CVQActionQuitApplication::serialize(CQueltSerializer* writer)
{
    writer->writeS32(0);
}

void CVQActionQuitApplication::deserialize(CQueltDeserializer* reader)
{
    reader->readS32();
}
