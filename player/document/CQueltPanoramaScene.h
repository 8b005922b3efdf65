// A panorama scene: a textured cube around the viewer with clickable hotspots. The player
// only keeps its values; its graph is what is drawn and clicked.
#ifndef PLAYER_DOCUMENT_C_QUELT_PANORAMA_SCENE_H
#define PLAYER_DOCUMENT_C_QUELT_PANORAMA_SCENE_H

#include "engine/core/tarnArray.h"
#include "player/document/CQueltScene.h"

struct SQueltCreationTable;

namespace tarn {
namespace io {
class IAttributes;
} // namespace io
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
    // The creation table, when given, makes the mesh node of resetContent.
    explicit CQueltPanoramaScene(tarn::scene::ISceneManager* manager,
                                 const SQueltCreationTable* creationTable = nullptr);
    ~CQueltPanoramaScene() override;

    tarn::s32 getSceneKind() const override { return ESK_PANORAMA; }
    // Empties the graph and puts a new mesh node in it: a white cube of six faces 100 wide,
    // textured from inside.
    void resetContent() override;
    void serialize(CQueltSerializer& writer) override;
    // Reads the rest of the scene chunk; the header is read as on a first load.
    void deserialize(CQueltDeserializer& reader, bool isReload) override;

    // The first authored mesh node of the graph, grabbed; null when none.
    tarn::scene::ISceneNode* getMeshNode() const { return MeshNode; }
    const tarn::core::array<tarn::scene::ISceneNode*>& getHotspots() const { return Hotspots; }
    tarn::video::ITexture* getTexture() const { return Texture; }

    // The stored values as attributes, for tools that show and edit them: Segments1, Segments2,
    // ViewValue1, ViewValue2, ViewFlag and Texture.
    void serializeAttributes(tarn::io::IAttributes* out) const;
    void deserializeAttributes(tarn::io::IAttributes* in);

private:
    void findMeshNodeAndHotspots();
    void releaseNodes();

    const SQueltCreationTable* CreationTable;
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
