// A panorama scene: a textured cube around the viewer with clickable hotspots. The player
// only keeps its values; its graph is what is drawn and clicked.
#ifndef PLAYER_DOCUMENT_C_QUELT_PANORAMA_SCENE_H
#define PLAYER_DOCUMENT_C_QUELT_PANORAMA_SCENE_H

#include "engine/core/tarnArray.h"
#include "player/document/CQueltScene.h"

namespace tarn {
namespace scene {
class ISceneNode;
} // namespace scene
namespace video {
class ITexture;
} // namespace video
} // namespace tarn

class CQueltPanoramaScene : public CQueltScene
{
public:
    explicit CQueltPanoramaScene(tarn::scene::ISceneManager* manager);
    ~CQueltPanoramaScene() override;

    tarn::s32 getSceneKind() const override { return ESK_PANORAMA; }
    // Empties the graph and lets go of the mesh node.
    void resetContent() override;
    void serialize(CQueltSerializer& writer) override;
    // Reads the rest of the scene chunk; the header is read as on a first load.
    void deserialize(CQueltDeserializer& reader, bool isReload) override;

    // The first authored mesh node of the graph, grabbed; null when none.
    tarn::scene::ISceneNode* getMeshNode() const { return MeshNode; }
    const tarn::core::array<tarn::scene::ISceneNode*>& getHotspots() const { return Hotspots; }
    tarn::video::ITexture* getTexture() const { return Texture; }

private:
    void findMeshNodeAndHotspots();
    void releaseNodes();

    tarn::s32 Segments1;
    tarn::s32 Segments2;
    tarn::scene::ISceneNode* MeshNode;
    tarn::core::array<tarn::scene::ISceneNode*> Hotspots;
    tarn::video::ITexture* Texture;
    tarn::s32 ViewValue1;
    tarn::s32 ViewValue2;
    bool ViewFlag;
};

#endif // PLAYER_DOCUMENT_C_QUELT_PANORAMA_SCENE_H
