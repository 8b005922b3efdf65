#include "player/nodes/CQueltHotspotNode.h"

#include <cmath>

#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"
#include "player/document/CQueltChunkWalk.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/queltNodeAttributes.h"
#include "player/nodes/replaceGrabbed.h"
#include "player/nodes/viewportScale.h"

using namespace tarn;

namespace {

const core::position2d<s32> NO_SCREEN_POSITION(-10000, -10000);

} // namespace

CQueltHotspotNode::CQueltHotspotNode(scene::ISceneNode* parent, scene::ISceneManager* manager, s32 id,
                                     scene::ISceneCollisionManager* /*collisionManager*/,
                                     const core::vector3df& position)
    : scene::ISceneNode(parent, manager, id, position), Box(-1, -1, -1, 1, 1, 1), Width(32), Height(32),
      Image(nullptr)
{
    AutomaticCulling = scene::EAC_OFF;
}

CQueltHotspotNode::~CQueltHotspotNode()
{
    setImage(nullptr);
}

scene::E_SCENE_NODE_TYPE CQueltHotspotNode::getType() const
{
    return static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_HOTSPOT);
}

void CQueltHotspotNode::setImage(video::ITexture* image)
{
    replaceGrabbed(Image, image);
}

core::position2d<s32> CQueltHotspotNode::getScreenPosition(f32 x, f32 y, f32 z, scene::ICameraSceneNode* camera) const
{
    if (!camera)
        camera = SceneManager->getActiveCamera();
    const video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (!camera || !driver)
        return NO_SCREEN_POSITION;

    const core::matrix4 projectionView = camera->getProjectionMatrix() * camera->getViewMatrix();
    f32 clip[4] = {x, y, z, 1.0f};
    projectionView.transformVector4(clip);
    if (clip[3] < 0.0f)
        return NO_SCREEN_POSITION;
    const f32 zDiv = clip[3] == 0.0f ? 1.0f : 1.0f / clip[3];

    const SViewportScale scale(driver);
    const s32 halfWidth = scale.scaleX(driver->getViewPort().getWidth() / 2);
    const s32 halfHeight = scale.scaleY(driver->getViewPort().getHeight() / 2);
    const f32 hw = static_cast<f32>(halfWidth);
    const f32 hh = static_cast<f32>(halfHeight);
    return core::position2d<s32>(halfWidth + core::truncateToS32(std::floor(hw * clip[0] * zDiv + 0.5f)),
                                 halfHeight - core::truncateToS32(std::floor(zDiv * clip[1] * hh + 0.5f)));
}

bool CQueltHotspotNode::getDrawnRectangle(core::rect<s32>& out) const
{
    const core::vector3df position = getAbsolutePosition();
    const core::position2d<s32> centre = getScreenPosition(position.X, position.Y, position.Z);
    if (centre == NO_SCREEN_POSITION)
        return false;
    const SViewportScale scale(SceneManager->getVideoDriver());
    const s32 halfWidth = scale.scaleX(Width) / 2;
    const s32 halfHeight = scale.scaleY(Height) / 2;
    out = core::rect<s32>(centre.X - halfWidth, centre.Y - halfHeight, centre.X + halfWidth, centre.Y + halfHeight);
    return true;
}

void CQueltHotspotNode::onRegisterSceneNode()
{
    if (!IsVisible)
        return;
    SceneManager->registerForPass(this, scene::ERP_TRANSPARENT);
    ISceneNode::onRegisterSceneNode();
}

void CQueltHotspotNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    core::rect<s32> target;
    if (!Image || !driver || !getDrawnRectangle(target))
        return;
    const core::rect<s32> source(core::position2d<s32>(0, 0), Image->getSize());
    driver->draw2DImage(Image, target, source, nullptr, nullptr, true);
}

void CQueltHotspotNode::serialize(CQueltSerializer* writer)
{
    writer->writeBox3df(Box);
    writer->writeS32(Width);
    writer->writeS32(Height);
    writer->openChunk(EDC_HOTSPOT_DATA);
    writeHotspotData(writer);
    writer->closeChunk(EDC_HOTSPOT_DATA);
}

void CQueltHotspotNode::writeHotspotData(CQueltSerializer* writer) const
{
    writer->writeStringc(Data.Caption);
    writer->writeTextureReference(Image);
    writer->writeVector2df(Data.ExtraPoint);
    writer->writeS32(Data.ExtraNumber);
    writer->writeStringc(Data.ExtraText);
    writer->writeBool(Data.ExtraFlag);
    if (Data.OnClickExecuteJScript) {
        writer->openChunk(EDC_HOTSPOT_JSCRIPT);
        writer->writeStringc(Data.JScript);
        writer->closeChunk(EDC_HOTSPOT_JSCRIPT);
    }
    if (Data.OnClickGotoScene) {
        writer->openChunk(EDC_HOTSPOT_GOTO_SCENE);
        writer->writeStringc(Data.Scene);
        writer->closeChunk(EDC_HOTSPOT_GOTO_SCENE);
    }
    if (Data.OnClickOpenWebsite) {
        writer->openChunk(EDC_HOTSPOT_OPEN_WEBSITE);
        writer->writeStringc(Data.Website);
        writer->writeStringc(Data.Target);
        writer->closeChunk(EDC_HOTSPOT_OPEN_WEBSITE);
    }
}

void CQueltHotspotNode::deserialize(CQueltDeserializer* reader)
{
    const s64 payloadEnd = static_cast<s64>(reader->getPosition()) + reader->getBytesLeft();
    reader->readBox3df(Box);
    Width = reader->readS32();
    Height = reader->readS32();
    CQueltChunkWalk payload(*reader, payloadEnd);
    while (payload.next()) {
        if (payload.getTag() == EDC_HOTSPOT_DATA)
            readHotspotData(reader);
        else
            reader->skipChunk();
    }
}

// The on-click chunks come in any order.
void CQueltHotspotNode::readHotspotData(CQueltDeserializer* reader)
{
    CQueltChunkWalk data(*reader);
    reader->readString(Data.Caption);
    setImage(reader->readTextureReference());
    reader->readVector2df(Data.ExtraPoint);
    Data.ExtraNumber = reader->readS32();
    reader->readString(Data.ExtraText);
    Data.ExtraFlag = reader->readBool();
    while (data.next()) {
        switch (data.getTag()) {
        case EDC_HOTSPOT_GOTO_SCENE:
            Data.OnClickGotoScene = true;
            reader->readString(Data.Scene);
            break;
        case EDC_HOTSPOT_OPEN_WEBSITE:
            Data.OnClickOpenWebsite = true;
            reader->readString(Data.Website);
            reader->readString(Data.Target);
            break;
        case EDC_HOTSPOT_JSCRIPT:
            Data.OnClickExecuteJScript = true;
            reader->readString(Data.JScript);
            break;
        default:
            reader->skipChunk();
        }
    }
}

void CQueltHotspotNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    if (!out || wantsEngineForm(options))
        return;
    serializeCommonAttributes(this, out);
    out->addInt("Width (pixels)", Width);
    out->addInt("Height (pixels)", Height);
    out->addString("Caption", Data.Caption.c_str());
    out->addTexture("Image", Image);
    out->addBool("OnClick open website", Data.OnClickOpenWebsite);
    if (Data.OnClickOpenWebsite) {
        out->addString("Website", Data.Website.c_str());
        out->addString("Target", Data.Target.c_str());
    }
    out->addBool("OnClick goto scene", Data.OnClickGotoScene);
    if (Data.OnClickGotoScene)
        out->addString("Scene", Data.Scene.c_str());
    out->addBool("OnClick execute JScript", Data.OnClickExecuteJScript);
    if (Data.OnClickExecuteJScript)
        out->addString("JScript", Data.JScript.c_str());
}

void CQueltHotspotNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    if (!in || wantsEngineForm(options))
        return;
    deserializeCommonAttributes(this, in);
    Width = in->getAttributeAsInt("Width (pixels)");
    Height = in->getAttributeAsInt("Height (pixels)");
    Data.Caption = in->getAttributeAsString("Caption");
    if (in->existsAttribute("Image"))
        setImage(in->getAttributeAsTexture("Image"));
    Data.OnClickOpenWebsite = in->getAttributeAsBool("OnClick open website");
    if (Data.OnClickOpenWebsite) {
        Data.Website = in->getAttributeAsString("Website");
        Data.Target = in->getAttributeAsString("Target");
    }
    Data.OnClickExecuteJScript = in->getAttributeAsBool("OnClick execute JScript");
    if (Data.OnClickExecuteJScript)
        Data.JScript = in->getAttributeAsString("JScript");
    Data.OnClickGotoScene = in->getAttributeAsBool("OnClick goto scene");
    if (Data.OnClickGotoScene)
        Data.Scene = in->getAttributeAsString("Scene");
}
