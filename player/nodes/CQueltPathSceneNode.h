// The document's path ("qpth"): an invisible curve through points in the node's own space,
// a cubic Hermite spline whose tangents are the tightness times the difference of the
// neighbouring points, open or closed. Nodes are moved along it by behaviours; only with
// debug data on does it draw its points and the curve.
#ifndef PLAYER_NODES_C_QUELT_PATH_SCENE_NODE_H
#define PLAYER_NODES_C_QUELT_PATH_SCENE_NODE_H

#include "engine/core/tarnArray.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/document/IQueltSerializationSupport.h"

class CQueltPathSceneNode : public tarn::scene::ISceneNode, public IQueltSerializationSupport
{
public:
    // Starts with the points (0,0,0), (10,5,5), (20,0,0) and the box holding them.
    CQueltPathSceneNode(tarn::scene::ISceneNode* parent, tarn::scene::ISceneManager* manager, tarn::s32 id,
                        const tarn::core::vector3df& position);

    void onRegisterSceneNode() override;
    void render() override;
    const tarn::core::aabbox3df& getBoundingBox() const override { return Box; }
    tarn::scene::E_SCENE_NODE_TYPE getType() const override;
    tarn::scene::ISceneNode* clone(tarn::scene::ISceneNode* newParent = nullptr,
                                   tarn::scene::ISceneManager* newManager = nullptr,
                                   tarn::scene::ISceneChangeListener* listener = nullptr) override;

    tarn::u32 getPointCount() const { return Points.size(); }
    // The point placed by the absolute transformation; (0,0,0) for an index out of range.
    tarn::core::vector3df getPointAbsolute(tarn::s32 index) const;
    // The curve at t: a closed path runs once round for every whole t, an open one from its
    // first point at t <= 0 to its last at t >= 1. In the node's space when relative, else
    // placed by the absolute transformation; (0,0,0) with fewer than two points. A t that is
    // not finite counts as 0.
    tarn::core::vector3df getPathPosition(tarn::f32 t, bool relative) const;

    tarn::core::array<tarn::core::vector3df>& getPoints() { return Points; }
    tarn::f32 getTightness() const { return Tightness; }
    void setTightness(tarn::f32 tightness) { Tightness = tightness; }
    bool isClosedCircle() const { return IsClosedCircle; }
    void setClosedCircle(bool closed) { IsClosedCircle = closed; }

    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    void serializeAttributes(tarn::io::IAttributes* out,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;

private:
    // The point of index i brought into range: round the ends when closed, held at them
    // when open.
    const tarn::core::vector3df& pointAround(tarn::s64 i) const;

    tarn::core::aabbox3df Box;
    tarn::f32 Tightness;
    bool IsClosedCircle;
    tarn::core::array<tarn::core::vector3df> Points;
};

#endif // PLAYER_NODES_C_QUELT_PATH_SCENE_NODE_H
