#include "player/actions/CVQActionSetActiveCamera.h"

#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "player/actions/SVQNodeReference.h"
#include "player/actions/actionServices.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/document/IVQControlInterface.h"

using namespace tarn;

namespace {

const char* const CAMERA_ATTRIBUTE = "New active Camera";

} // namespace

void CVQActionSetActiveCamera::execute(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager)
{
    if (!currentNode || !sceneManager || CameraId == -1)
        return;
    scene::ISceneNode* node = sceneManager->getSceneNodeFromId(CameraId);
    const u32 type = node ? static_cast<u32>(node->getType()) : 0;
    if (type != scene::ESNT_CAMERA && type != ESNT_AUTHORED_CAMERA)
        return;
    if (IVQControlInterface* control = findControlInterface())
        control->setActiveCamera(static_cast<scene::ICameraSceneNode*>(node));
}

void CVQActionSetActiveCamera::serializeAttributes(io::IAttributes* out, scene::ISceneManager* sceneManager,
                                                   io::SAttributeExchangeOptions*) const
{
    serializeNodeIdAttribute(out, CAMERA_ATTRIBUTE, CameraId, sceneManager);
}

void CVQActionSetActiveCamera::deserializeAttributes(io::IAttributes* in, scene::ISceneManager* sceneManager,
                                                     io::SAttributeExchangeOptions*)
{
    CameraId = deserializeNodeIdAttribute(in, CAMERA_ATTRIBUTE, CameraId, sceneManager);
}

void CVQActionSetActiveCamera::replaceSceneNodeId(s32 oldId, s32 newId)
{
    if (CameraId == oldId)
        CameraId = newId;
}

void CVQActionSetActiveCamera::serialize(CQueltSerializer* writer)
{
    writer->writeS32(CameraId);
    writer->writeS32(0);
}

void CVQActionSetActiveCamera::deserialize(CQueltDeserializer* reader)
{
    CameraId = reader->readS32();
    reader->readS32();
}
