// Small questions about scene graphs that the player, behaviours and actions ask.
#ifndef PLAYER_DOCUMENT_SCENE_GRAPH_UTILITIES_H
#define PLAYER_DOCUMENT_SCENE_GRAPH_UTILITIES_H

#include "engine/core/tarnArray.h"

namespace tarn {
namespace scene {
class ISceneManager;
class ISceneNode;
} // namespace scene
} // namespace tarn

// True when node is start or below it; a null start means the manager's root.
bool isSceneNodeInTree(tarn::scene::ISceneManager* manager, tarn::scene::ISceneNode* node,
                       tarn::scene::ISceneNode* start);

// True when node is in the manager's tree and it and every node above it are visible.
bool isSceneNodeShown(tarn::scene::ISceneManager* manager, tarn::scene::ISceneNode* node);

// "mesh" and "qmsh".
bool isMeshSceneNodeType(tarn::s32 typeCode);
// "q2do" and "q2dm": clicked by their screen rectangle.
bool is2DSceneNodeType(tarn::s32 typeCode);

// Tells every behaviour of the node that a node id changed.
void replaceSceneNodeIdInBehaviours(tarn::scene::ISceneNode* node, tarn::s32 oldId, tarn::s32 newId);

// Appends start and every node below it that has an animator of the type, depth first;
// leaveOut itself is not appended, its children may be. A null start means the root.
void collectSceneNodesWithBehaviour(tarn::scene::ISceneManager* manager, tarn::core::array<tarn::scene::ISceneNode*>& out,
                                    tarn::s32 behaviourType, tarn::scene::ISceneNode* start,
                                    tarn::scene::ISceneNode* leaveOut);

#endif // PLAYER_DOCUMENT_SCENE_GRAPH_UTILITIES_H
