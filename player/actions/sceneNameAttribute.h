// The "Scene" attribute of the scene actions: the names of the document's scenes as an
// enumeration when the editor services hold a document with scenes, else a plain string.
#ifndef PLAYER_ACTIONS_SCENE_NAME_ATTRIBUTE_H
#define PLAYER_ACTIONS_SCENE_NAME_ATTRIBUTE_H

#include "engine/core/tarnString.h"
#include "player/actions/CVQActionBase.h"

namespace tarn {
namespace io {
class IAttributes;
} // namespace io
} // namespace tarn

void serializeSceneNameAttribute(tarn::io::IAttributes* out, const tarn::core::stringc& sceneName);
void deserializeSceneNameAttribute(tarn::io::IAttributes* in, tarn::core::stringc& sceneName);

// An action that names a scene, exchanged as the "Scene" attribute.
template <class Derived, E_ACTION_TYPE Type>
class CVQSceneNameAction : public CVQActionBase<Derived, Type>
{
public:
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager*,
                             tarn::io::SAttributeExchangeOptions* = nullptr) const override
    {
        serializeSceneNameAttribute(out, SceneName);
    }
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager*,
                               tarn::io::SAttributeExchangeOptions* = nullptr) override
    {
        deserializeSceneNameAttribute(in, SceneName);
    }

    tarn::core::stringc SceneName;
};

#endif // PLAYER_ACTIONS_SCENE_NAME_ATTRIBUTE_H
