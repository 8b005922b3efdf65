// A 3D scene: besides its graph it stores a default camera placement and settings that only
// the editor uses.
#ifndef PLAYER_DOCUMENT_C_QUELT_3D_SCENE_H
#define PLAYER_DOCUMENT_C_QUELT_3D_SCENE_H

#include "engine/core/vector3d.h"
#include "player/document/CQueltScene.h"

class CQuelt3DScene : public CQueltScene
{
public:
    explicit CQuelt3DScene(tarn::scene::ISceneManager* manager);

    void serialize(CQueltSerializer& writer) override;
    // Reads the rest of the scene chunk; a reload reads only the nodes.
    void deserialize(CQueltDeserializer& reader, bool isReload) override;

    tarn::core::vector3df getDefaultCameraPosition() const { return DefaultCameraPosition; }
    tarn::core::vector3df getDefaultCameraTarget() const { return DefaultCameraTarget; }

private:
    void readSettings(CQueltDeserializer& reader);

    tarn::core::vector3df DefaultCameraPosition;
    tarn::core::vector3df DefaultCameraTarget;
    tarn::s32 SettingsA;
    tarn::s32 SettingsB;
    tarn::s32 SettingsC;
    tarn::f32 SettingsD;
    tarn::s32 SettingsE;
    bool SettingsF;
    bool SettingsG;
};

#endif // PLAYER_DOCUMENT_C_QUELT_3D_SCENE_H
