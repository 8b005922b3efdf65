// How an action names the scene node it works on: a scene node id (-1 for none), or the
// current-node flag, which means the node the list runs for.
//
// In the editor's attributes a reference is an enumeration of "", "<select>", "[the current
// scene node]" and the referenced node's name. Read back, a number of 10 or more becomes the
// id, the referenced node's own name keeps the reference, and anything else clears it.
#ifndef PLAYER_ACTIONS_S_VQ_NODE_REFERENCE_H
#define PLAYER_ACTIONS_S_VQ_NODE_REFERENCE_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace io {
class IAttributes;
} // namespace io
namespace scene {
class ISceneManager;
class ISceneNode;
} // namespace scene
} // namespace tarn

class CQueltDeserializer;
class CQueltSerializer;

struct SVQNodeReference
{
    tarn::s32 Id = -1;
    bool CurrentNode = false;

    // The node referred to for a list run for currentNode; null when currentNode or
    // sceneManager is null, or no node has the id.
    tarn::scene::ISceneNode* resolve(tarn::scene::ISceneNode* currentNode,
                                     tarn::scene::ISceneManager* sceneManager) const;
    // True when the reference names a node at all.
    bool isSet() const { return CurrentNode || Id != -1; }
    void replaceId(tarn::s32 oldId, tarn::s32 newId);

    // Payload: s32 id, then bool flag.
    void write(CQueltSerializer* writer) const;
    void read(CQueltDeserializer* reader);

    void serializeAttribute(tarn::io::IAttributes* out, const char* name,
                            tarn::scene::ISceneManager* sceneManager) const;
    void deserializeAttribute(tarn::io::IAttributes* in, const char* name,
                              tarn::scene::ISceneManager* sceneManager);
};

// A node id without the current-node option, as the active camera's: an enumeration of "",
// "<select>" and the node's name.
void serializeNodeIdAttribute(tarn::io::IAttributes* out, const char* name, tarn::s32 id,
                              tarn::scene::ISceneManager* sceneManager);
// The same with other fixed literals (at most four) before the node's name; the literal at
// missingIndex is chosen when the id names no node.
void serializeNodeIdAttribute(tarn::io::IAttributes* out, const char* name, tarn::s32 id,
                              tarn::scene::ISceneManager* sceneManager, const char* const* literals, tarn::u32 count,
                              tarn::u32 missingIndex);
tarn::s32 deserializeNodeIdAttribute(tarn::io::IAttributes* in, const char* name, tarn::s32 id,
                                     tarn::scene::ISceneManager* sceneManager);

#endif // PLAYER_ACTIONS_S_VQ_NODE_REFERENCE_H
