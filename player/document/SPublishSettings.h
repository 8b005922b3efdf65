// What the editor stored about publishing a document. The player uses the title and the
// frame-rate flag; the rest is kept as read.
#ifndef PLAYER_DOCUMENT_S_PUBLISH_SETTINGS_H
#define PLAYER_DOCUMENT_S_PUBLISH_SETTINGS_H

#include "engine/core/tarnString.h"

class CQueltDeserializer;

struct SPublishSettings
{
    enum E_FLAG
    {
        // The caption shows the frame rate.
        EF_SHOW_FRAME_RATE = 1,
        // The loading chunk holds a colour and a text.
        EF_LOADING_SCREEN = 2
    };

    SPublishSettings();

    // Reads publish settings chunk content: the format value, the title and the sub-chunks.
    void read(CQueltDeserializer& reader);

    tarn::s32 FormatValue;
    tarn::core::stringc Title;
    tarn::s32 Flags;
    tarn::core::stringc LoadingText;
    tarn::u32 LoadingColor;
    tarn::s32 ViewImageValues[5];
    tarn::core::stringc ViewImageTextureName;
    tarn::s32 WindowD3DValues[7];
    bool WindowD3DFlags[4];
    tarn::s32 ViewTextValues[5];
    tarn::s32 ViewTextNumber;
    tarn::core::stringc ViewTextString;
    tarn::s32 WindowGLValues[7];
    bool WindowGLFlags[4];
    tarn::s32 AppPackageValues[5];
    tarn::core::stringc AppPackageId;
    tarn::core::stringc AppPackageText;
    tarn::core::stringc AppPackageVersion;
};

#endif // PLAYER_DOCUMENT_S_PUBLISH_SETTINGS_H
