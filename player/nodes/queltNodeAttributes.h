// The attributes every 3D authored node begins its authoring form with: "Name",
// "Position", "Rotation", "Scale" and "Visible"; and the test of the engine-form option.
#ifndef PLAYER_NODES_QUELT_NODE_ATTRIBUTES_H
#define PLAYER_NODES_QUELT_NODE_ATTRIBUTES_H

#include "engine/core/IAttributeExchangingObject.h"

namespace tarn {
namespace scene {
class ISceneNode;
} // namespace scene
} // namespace tarn

// Nothing when node or out is null.
void serializeCommonAttributes(const tarn::scene::ISceneNode* node, tarn::io::IAttributes* out);
// Nothing when node or in is null; ends with updateAbsolutePosition.
void deserializeCommonAttributes(tarn::scene::ISceneNode* node, tarn::io::IAttributes* in);
// True when options ask for the engine counterpart's attributes.
bool wantsEngineForm(const tarn::io::SAttributeExchangeOptions* options);

#endif // PLAYER_NODES_QUELT_NODE_ATTRIBUTES_H
