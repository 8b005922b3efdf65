#include "player/actions/sceneNameAttribute.h"

#include "engine/core/tarnArray.h"
#include "engine/io/IAttributes.h"
#include "player/actions/actionServices.h"
#include "player/document/CQueltDocument.h"
#include "player/document/CQueltScene.h"

using namespace tarn;

namespace {

const char* const SCENE_ATTRIBUTE = "Scene";

} // namespace

void serializeSceneNameAttribute(io::IAttributes* out, const core::stringc& sceneName)
{
    CQueltDocument* document = findServicesDocument();
    if (!document || document->getSceneCount() == 0) {
        out->addString(SCENE_ATTRIBUTE, sceneName.c_str());
        return;
    }
    core::array<const char*> literals;
    for (s32 i = 0; i < document->getSceneCount(); ++i) {
        const CQueltScene* scene = document->getScene(i);
        literals.push_back(scene ? scene->getName().c_str() : "<error>");
    }
    literals.push_back(nullptr);
    out->addEnum(SCENE_ATTRIBUTE, sceneName.c_str(), literals.pointer());
}

void deserializeSceneNameAttribute(io::IAttributes* in, core::stringc& sceneName)
{
    sceneName = in->getAttributeAsString(SCENE_ATTRIBUTE);
}
