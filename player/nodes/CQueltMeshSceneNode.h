// The document's static mesh node ("qmsh"): a mesh shared with the mesh cache, drawn with
// the node's own copies of its materials (or the mesh's own with read-only materials), or
// a generated mesh the node owns and draws with its buffers' materials. Carries the
// authoring flags Collision, OccludesLight and a stored flag, and a metadata list.
#ifndef PLAYER_NODES_C_QUELT_MESH_SCENE_NODE_H
#define PLAYER_NODES_C_QUELT_MESH_SCENE_NODE_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "player/document/CQueltMetaDataContainer.h"
#include "player/document/IQueltCollidableNode.h"
#include "player/document/IQueltMeshNodeMaterials.h"
#include "player/document/IQueltSerializationSupport.h"

namespace tarn {
namespace scene {
class SMesh;
} // namespace scene
} // namespace tarn

class CQueltMeshSceneNode : public tarn::scene::IMeshSceneNode,
                            public IQueltSerializationSupport,
                            public IQueltCollidableNode,
                            public IQueltMeshNodeMaterials,
                            public CQueltMetaDataContainer
{
public:
    CQueltMeshSceneNode(tarn::scene::ISceneChangeListener* listener, tarn::scene::IMesh* mesh,
                        tarn::scene::ISceneNode* parent, tarn::scene::ISceneManager* manager, tarn::s32 id,
                        const tarn::core::vector3df& position = tarn::core::vector3df(0, 0, 0),
                        const tarn::core::vector3df& rotation = tarn::core::vector3df(0, 0, 0),
                        const tarn::core::vector3df& scale = tarn::core::vector3df(1, 1, 1));
    ~CQueltMeshSceneNode() override;

    void onRegisterSceneNode() override;
    void render() override;
    const tarn::core::aabbox3df& getBoundingBox() const override;
    // With read-only materials, a scratch copy of the buffer's material.
    tarn::video::SMaterial& getMaterial(tarn::u32 index) override;
    tarn::u32 getMaterialCount() const override;
    tarn::scene::E_SCENE_NODE_TYPE getType() const override;
    tarn::scene::ISceneNode* clone(tarn::scene::ISceneNode* newParent = nullptr,
                                   tarn::scene::ISceneManager* newManager = nullptr,
                                   tarn::scene::ISceneChangeListener* listener = nullptr) override;

    // A null mesh is ignored; the generated mesh is left as it is.
    void setMesh(tarn::scene::IMesh* mesh) override;
    tarn::scene::IMesh* getMesh() override { return Mesh; }
    void setReadOnlyMaterials(bool readonly) override { ReadOnlyMaterials = readonly; }
    bool isReadOnlyMaterials() const override { return ReadOnlyMaterials; }

    // Makes mesh both the drawn and the owned mesh; null leaves the node without mesh.
    virtual void setGeneratedMesh(tarn::scene::SMesh* mesh);
    tarn::scene::SMesh* getGeneratedMesh() const { return GeneratedMesh; }
    // True gives the node an empty generated mesh unless it has one; false removes it.
    void setUseGeneratedMesh(bool use);
    bool writesOwnMaterials() const override;

    bool isCollisionEnabled() const override { return Collision; }
    void setCollisionEnabled(bool collision) { Collision = collision; }
    bool isOccludingLight() const { return OccludesLight; }
    void setOccludingLight(bool occludes) { OccludesLight = occludes; }
    bool getStoredFlag() const { return StoredFlag; }
    void setStoredFlag(bool flag) { StoredFlag = flag; }
    const tarn::core::stringc& getMeshFileName() const { return MeshFileName; }
    void setMeshFileName(const tarn::c8* name) { MeshFileName = name; }

    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    void serializeAttributes(tarn::io::IAttributes* out,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;

protected:
    // Copies the flags, the materials, a copy of the generated mesh and (withMetaData) the
    // shared metadata entries into copy.
    void copyMeshNodeMembersTo(CQueltMeshSceneNode* copy, bool withMetaData) const;
    // The material buffer i is drawn with; null for a missing buffer.
    const tarn::video::SMaterial* sourceMaterial(tarn::u32 i) const;
    bool usesBufferMaterials() const { return ReadOnlyMaterials || GeneratedMesh; }

    tarn::core::array<tarn::video::SMaterial> Materials;
    tarn::core::aabbox3df Box;
    tarn::video::SMaterial ReadOnlyMaterialCopy;
    tarn::scene::IMesh* Mesh;
    tarn::scene::SMesh* GeneratedMesh;
    tarn::s32 PassCount;
    tarn::core::stringc MeshFileName;
    bool ReadOnlyMaterials;
    bool OccludesLight;
    bool Collision;
    bool StoredFlag;

private:
    void releaseMeshes();
    bool isTransparent(const tarn::video::SMaterial* material) const;
    tarn::u32 sourceMaterialCount() const;
    void readPayloadChunks(CQueltDeserializer* reader);
};

#endif // PLAYER_NODES_C_QUELT_MESH_SCENE_NODE_H
