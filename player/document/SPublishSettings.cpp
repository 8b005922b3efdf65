#include "player/document/SPublishSettings.h"

#include <algorithm>
#include <iterator>

#include "engine/core/tarnRandom.h"
#include "engine/video/ITexture.h"
#include "player/document/CQueltChunkWalk.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/EDocumentChunk.h"

using namespace tarn;

namespace {

const c8 APP_PACKAGE_ID_PREFIX[] = "com.kestrane.velquardapp";

template <size_t N>
void setValues(s32 (&values)[N], std::initializer_list<s32> defaults)
{
    std::copy(defaults.begin(), defaults.end(), values);
}

template <size_t N>
void readValues(CQueltDeserializer& reader, s32 (&values)[N])
{
    for (s32& value : values)
        value = reader.readS32();
}

// Seven values, then four flags stored last to first.
void readWindowSettings(CQueltDeserializer& reader, s32 (&values)[7], bool (&flags)[4])
{
    readValues(reader, values);
    for (s32 i = 3; i >= 0; --i)
        flags[i] = reader.readBool();
}

} // namespace

SPublishSettings::SPublishSettings()
    : FormatValue(1), Flags(EF_LOADING_SCREEN), LoadingText("Loading $PROGRESS$..."), LoadingColor(0xFF000000),
      ViewTextNumber(0), AppPackageVersion("1.0")
{
    setValues(ViewImageValues, {640, 480, 40, 1, 128});
    setValues(WindowD3DValues, {640, 480, 4, 16, 0, 16, 0});
    setValues(ViewTextValues, {640, 480, 40, 1, 1});
    setValues(WindowGLValues, {640, 480, 5, 16, 0, 16, 0});
    setValues(AppPackageValues, {0, 1, 0, 1, 0});
    std::fill(std::begin(WindowD3DFlags), std::end(WindowD3DFlags), false);
    std::fill(std::begin(WindowGLFlags), std::end(WindowGLFlags), false);
    AppPackageId = APP_PACKAGE_ID_PREFIX;
    AppPackageId += core::stringc(runtimeRandom() % 90000);
}

void SPublishSettings::read(CQueltDeserializer& reader)
{
    CQueltChunkWalk walk(reader);
    if (walk.isSkipped())
        return;
    FormatValue = reader.readS32();
    reader.readString(Title);
    while (walk.next()) {
        switch (walk.getTag()) {
        case EDC_PUBLISH_WINDOW_D3D:
            readWindowSettings(reader, WindowD3DValues, WindowD3DFlags);
            break;
        case EDC_PUBLISH_WINDOW_GL:
            readWindowSettings(reader, WindowGLValues, WindowGLFlags);
            break;
        case EDC_PUBLISH_VIEW_IMAGE:
            readValues(reader, ViewImageValues);
            if (ViewImageValues[4] & 7)
                if (video::ITexture* texture = reader.readTextureReference())
                    ViewImageTextureName = texture->getName();
            break;
        case EDC_PUBLISH_VIEW_TEXT:
            readValues(reader, ViewTextValues);
            reader.readString(ViewTextString);
            ViewTextNumber = reader.readS32();
            break;
        case EDC_PUBLISH_LOADING:
            Flags = reader.readS32();
            reader.readS32();
            if (Flags & EF_LOADING_SCREEN) {
                LoadingColor = static_cast<u32>(reader.readS32());
                reader.readString(LoadingText);
            }
            break;
        case EDC_PUBLISH_APP_PACKAGE:
            for (s32 index : {0, 1, 2, 4, 3})
                AppPackageValues[index] = reader.readS32();
            reader.readString(AppPackageId);
            reader.readString(AppPackageText);
            reader.readString(AppPackageVersion);
            break;
        default:
            reader.skipChunk();
            break;
        }
    }
}
