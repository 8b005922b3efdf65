#include "player/actions/CVQActionSwitchToScene.h"

#include "player/actions/actionServices.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/IVQControlInterface.h"

using namespace tarn;

void CVQActionSwitchToScene::execute(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager)
{
    if (!currentNode || !sceneManager)
        return;
    if (IVQControlInterface* control = findControlInterface())
        control->switchToScene(SceneName.c_str());
}

void CVQActionSwitchToScene::serialize(CQueltSerializer* writer)
{
    writer->writeStringc(SceneName);
    writer->writeS32(0);
}

void CVQActionSwitchToScene::deserialize(CQueltDeserializer* reader)
{
    reader->readString(SceneName);
    reader->readS32();
}
