#include "player/actions/CVQActionReloadScene.h"

#include "player/actions/actionServices.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/IVQControlInterface.h"

using namespace tarn;

void CVQActionReloadScene::execute(scene::ISceneNode*, scene::ISceneManager*)
{
    if (SceneName.size() == 0)
        return;
    if (IVQControlInterface* control = findControlInterface())
        control->reloadScene(SceneName.c_str());
}

void CVQActionReloadScene::serialize(CQueltSerializer* writer)
{
    writer->writeS32(0);
    writer->writeStringc(SceneName);
}

void CVQActionReloadScene::deserialize(CQueltDeserializer* reader)
{
    reader->readS32();
    reader->readString(SceneName);
}
