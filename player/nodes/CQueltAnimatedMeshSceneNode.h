// The document's animated mesh ("qanm"): the engine's animated mesh node with speeds kept
// in frames per millisecond as given (an MD2 animation's speed too), a frame loop that only
// restarts when it changes, named animation ranges of skinned meshes as an authoring
// attribute, and a binary form that names a skinned mesh of the mesh cache. MD3 tags are
// not followed.
#ifndef PLAYER_NODES_C_QUELT_ANIMATED_MESH_SCENE_NODE_H
#define PLAYER_NODES_C_QUELT_ANIMATED_MESH_SCENE_NODE_H

#include "engine/core/tarnArray.h"
#include "engine/scene/nodes/CAnimatedMeshSceneNode.h"
#include "player/document/IQueltSerializationSupport.h"

namespace tarn {
namespace scene {

class CQueltAnimatedMeshSceneNode : public CAnimatedMeshSceneNode, public IQueltSerializationSupport
{
public:
    CQueltAnimatedMeshSceneNode(ISceneChangeListener* listener, IAnimatedMesh* mesh, ISceneNode* parent,
                                ISceneManager* manager, s32 id,
                                const core::vector3df& position = core::vector3df(0, 0, 0),
                                const core::vector3df& rotation = core::vector3df(0, 0, 0),
                                const core::vector3df& scale = core::vector3df(1, 1, 1));

    // False without a mesh. The loop is ordered and held to the mesh's frames; only a loop
    // that changes starts again at its first frame.
    bool setFrameLoop(s32 begin, s32 end) override;
    // Frames per millisecond, unchanged; negative plays backwards.
    void setAnimationSpeed(f32 framesPerMs) override;
    f32 getAnimationSpeed() const override;
    // A missing mesh buffer gets a default material; a skinned mesh brings its own speed.
    void setMesh(IAnimatedMesh* mesh) override;
    const SMD3QuaterionTag* getMD3TagTransformation(const core::stringc& tagname) override;
    void updateAbsolutePosition() override;
    E_SCENE_NODE_TYPE getType() const override;
    // The clone starts without bone nodes and shadow, and holds its own end listener.
    ISceneNode* clone(ISceneNode* newParent = nullptr, ISceneManager* newManager = nullptr,
                      ISceneChangeListener* listener = nullptr) override;

    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

private:
    // The loop of begin and end ordered and held to the mesh's frames.
    void clampLoop(s32 begin, s32 end, s32& start, s32& stop) const;
    // The named animation ranges of a skinned mesh.
    s32 rangeCount() const;
    void clampedRange(s32 index, s32& start, s32& stop) const;
    // The first named range that is the current loop, or -1.
    s32 findPlayedRange() const;
    // The range names, then "<edit>", "All" and "None", ending in null.
    void buildAnimationLiterals(core::array<const c8*>& literals) const;
    void playAnimationLiteral(s32 index);
};

} // namespace scene
} // namespace tarn

#endif // PLAYER_NODES_C_QUELT_ANIMATED_MESH_SCENE_NODE_H
