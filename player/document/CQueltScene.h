// A scene of a document: a named scene graph with its own scene manager. The base reads
// and writes the scene header; the 3D and panorama scenes add their own chunks.
#ifndef PLAYER_DOCUMENT_C_QUELT_SCENE_H
#define PLAYER_DOCUMENT_C_QUELT_SCENE_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/tarnString.h"
#include "engine/video/SColor.h"

class CQueltDeserializer;
class CQueltSerializer;

namespace tarn {
namespace scene {
class ICameraSceneNode;
class IMetaTriangleSelector;
class ISceneManager;
} // namespace scene
} // namespace tarn

enum E_SCENE_KIND
{
    ESK_3D = 0,
    ESK_PANORAMA = 1
};

class CQueltScene : public virtual tarn::IReferenceCounted
{
public:
    // Grabs the manager when it is not null.
    explicit CQueltScene(tarn::scene::ISceneManager* manager);
    ~CQueltScene() override;

    virtual tarn::s32 getSceneKind() const { return ESK_3D; }
    // Empties the scene graph.
    virtual void resetContent();
    // Writes the scene header chunk.
    virtual void serialize(CQueltSerializer& writer);
    // Reads the scene header chunk when it comes next. A reload keeps the name.
    virtual void deserialize(CQueltDeserializer& reader, bool isReload);

    const tarn::core::stringc& getName() const { return Name; }
    void setName(const tarn::c8* name) { Name = name; }
    tarn::scene::ISceneManager* getSceneManager() const { return SceneManager; }
    // Grabs the new manager and drops the old one.
    void setSceneManager(tarn::scene::ISceneManager* manager);
    // The scene manager's, 0 without one.
    tarn::video::SColor getBackgroundColor() const;

    // The collision world of the scene: one selector per collidable authored mesh node with
    // a mesh, in a meta selector with one reference for the caller; null without a scene
    // manager. With assignToNodes a node without selector keeps the one made for it.
    tarn::scene::IMetaTriangleSelector* createWorldSelector(bool assignToNodes);
    // The first authored camera marked active, or null.
    tarn::scene::ICameraSceneNode* findActiveCamera();

protected:
    // Writes the scene nodes chunk with the scene manager's root.
    void writeSceneNodes(CQueltSerializer& writer);

    tarn::core::stringc Name;
    tarn::scene::ISceneManager* SceneManager;
};

#endif // PLAYER_DOCUMENT_C_QUELT_SCENE_H
