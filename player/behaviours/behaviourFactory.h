// Creates behaviours by type id (100 to 116) with their defaults.
#ifndef PLAYER_BEHAVIOURS_BEHAVIOUR_FACTORY_H
#define PLAYER_BEHAVIOURS_BEHAVIOUR_FACTORY_H

#include "engine/core/tarnTypes.h"

class IQueltSerializationSupport;

namespace tarn {
namespace gui {
class ICursorControl;
} // namespace gui
namespace scene {
class ISceneManager;
class ISceneNodeAnimator;
} // namespace scene
} // namespace tarn

// A new behaviour with one reference for the caller, attached to no node and registered for
// no events; outSupport, when given, receives its binary form. Null, with outSupport left
// alone, for ids outside 100 to 116 and for behaviours that are not part of this build.
tarn::scene::ISceneNodeAnimator* createBehaviorAnimator(tarn::s32 type, tarn::scene::ISceneManager* sceneManager,
                                                        tarn::gui::ICursorControl* cursorControl,
                                                        IQueltSerializationSupport** outSupport);
// The same in the form of the document reader's creation table.
tarn::scene::ISceneNodeAnimator* createDocumentBehaviour(tarn::s32 type, tarn::scene::ISceneManager* sceneManager,
                                                         tarn::gui::ICursorControl* cursorControl,
                                                         IQueltSerializationSupport*& outSupport);

// The name a document folder gives the behaviour type (100 to 116), or null for other ids.
const char* getBehaviourTypeName(tarn::s32 type);
// The behaviour type of the name, or -1.
tarn::s32 findBehaviourType(const char* name);

#endif // PLAYER_BEHAVIOURS_BEHAVIOUR_FACTORY_H
