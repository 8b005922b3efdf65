// The document's grouping node ("qdyt"): invisible, its children placed by a stored matrix
// instead of its position, rotation and scale.
#ifndef PLAYER_NODES_C_QUELT_DUMMY_TRANSFORMATION_SCENE_NODE_H
#define PLAYER_NODES_C_QUELT_DUMMY_TRANSFORMATION_SCENE_NODE_H

#include "engine/scene/nodes/CDummyTransformationSceneNode.h"
#include "player/document/IQueltSerializationSupport.h"

class CQueltDummyTransformationSceneNode : public tarn::scene::CDummyTransformationSceneNode,
                                           public IQueltSerializationSupport
{
public:
    CQueltDummyTransformationSceneNode(tarn::scene::ISceneChangeListener* listener, tarn::scene::ISceneNode* parent,
                                       tarn::scene::ISceneManager* manager, tarn::s32 id);

    tarn::scene::E_SCENE_NODE_TYPE getType() const override;
    tarn::scene::ISceneNode* clone(tarn::scene::ISceneNode* newParent = nullptr,
                                   tarn::scene::ISceneManager* newManager = nullptr,
                                   tarn::scene::ISceneChangeListener* listener = nullptr) override;

    // Both clear the matrix's identity hint.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    // "Name" and "Visible" only.
    void serializeAttributes(tarn::io::IAttributes* out,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;
};

#endif // PLAYER_NODES_C_QUELT_DUMMY_TRANSFORMATION_SCENE_NODE_H
