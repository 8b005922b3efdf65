#include "player/actions/CVQActionQuitApplication.h"

#include "engine/device/TarnwickDevice.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

using namespace tarn;

void CVQActionQuitApplication::execute(scene::ISceneNode*, scene::ISceneManager*)
{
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
