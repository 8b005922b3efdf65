// How the document reader creates the authored nodes and behaviours it meets: one creator
// per node type code and one behaviour creator. A code without a creator, or without an
// entry, creates nothing and the reader skips its payload.
#ifndef PLAYER_DOCUMENT_S_QUELT_CREATION_TABLE_H
#define PLAYER_DOCUMENT_S_QUELT_CREATION_TABLE_H

#include "engine/core/tarnTypes.h"
#include "engine/core/vector3d.h"

#include <cstring>

class CQueltDeserializer;
class IQueltSerializationSupport;

namespace tarn {
namespace gui {
class ICursorControl;
} // namespace gui
namespace scene {
class ISceneManager;
class ISceneNode;
class ISceneNodeAnimator;
class SMesh;
} // namespace scene
} // namespace tarn

// What a node creator gets from the stored node header. The reader's device, sound engine
// and scene change listener are reached through Reader.
struct SQueltNodeCreation
{
    CQueltDeserializer& Reader;
    tarn::scene::ISceneNode* Parent;
    tarn::scene::ISceneManager* SceneManager;
    tarn::s32 Id;
    tarn::core::vector3df Position;
};

// A new node attached to Parent with one reference for the caller, and its binary form in
// serialization; null when it cannot be made.
typedef tarn::scene::ISceneNode* (*QueltNodeCreator)(const SQueltNodeCreation& creation,
                                                     IQueltSerializationSupport*& serialization);

// A new behaviour of the type id (100 to 116) with one reference for the caller, and its
// binary form in serialization; null for other ids.
typedef tarn::scene::ISceneNodeAnimator* (*QueltBehaviourCreator)(tarn::s32 typeId,
                                                                  tarn::scene::ISceneManager* sceneManager,
                                                                  tarn::gui::ICursorControl* cursorControl,
                                                                  IQueltSerializationSupport*& serialization);

// A new authored mesh node below parent showing mesh as its generated mesh, id -1, at the
// origin, with one reference for the caller; null when it cannot be made.
typedef tarn::scene::ISceneNode* (*QueltGeneratedMeshNodeCreator)(tarn::scene::ISceneNode* parent,
                                                                  tarn::scene::ISceneManager* sceneManager,
                                                                  tarn::scene::SMesh* mesh);

struct SQueltNodeType
{
    tarn::u32 TypeCode;
    // Null while the type is not part of this build.
    QueltNodeCreator Create;
    // The name a document folder gives the type.
    const char* Name = nullptr;
};

struct SQueltCreationTable
{
    const SQueltNodeType* NodeTypes;
    tarn::u32 NodeTypeCount;
    // Null while no behaviour is part of this build.
    QueltBehaviourCreator CreateBehaviour;
    // Makes the cube of a panorama scene's resetContent; null leaves such a scene empty.
    QueltGeneratedMeshNodeCreator CreateGeneratedMeshNode;

    // The creator of the code, or null.
    QueltNodeCreator findNodeCreator(tarn::u32 typeCode) const
    {
        for (tarn::u32 i = 0; i < NodeTypeCount; ++i)
            if (NodeTypes[i].TypeCode == typeCode)
                return NodeTypes[i].Create;
        return nullptr;
    }

    // The entry of the code or of the name, or null.
    const SQueltNodeType* findNodeType(tarn::u32 typeCode) const
    {
        for (tarn::u32 i = 0; i < NodeTypeCount; ++i)
            if (NodeTypes[i].TypeCode == typeCode)
                return &NodeTypes[i];
        return nullptr;
    }
    const SQueltNodeType* findNodeType(const char* name) const
    {
        for (tarn::u32 i = 0; name && i < NodeTypeCount; ++i)
            if (NodeTypes[i].Name && std::strcmp(NodeTypes[i].Name, name) == 0)
                return &NodeTypes[i];
        return nullptr;
    }
};

#endif // PLAYER_DOCUMENT_S_QUELT_CREATION_TABLE_H
