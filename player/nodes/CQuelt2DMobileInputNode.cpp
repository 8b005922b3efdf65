#include "player/nodes/CQuelt2DMobileInputNode.h"

#include <cmath>

#include "engine/io/IAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/document/keyNames.h"
#include "player/nodes/CQuelt2DMobileInputAnimator.h"
#include "player/nodes/queltNodeAttributes.h"
#include "player/nodes/replaceGrabbed.h"

using namespace tarn;

namespace {

const c8* const INPUT_MODE_NAMES[] = {"Cursor Key Emulation", "Emulate specific single Key", nullptr};
const s32 DEFAULT_KEY = 65;

} // namespace

CQuelt2DMobileInputNode::CQuelt2DMobileInputNode(scene::ISceneNode* parent, scene::ISceneManager* manager, s32 id,
                                                 gui::IGUIEnvironment* gui, gui::ICursorControl* cursorControl,
                                                 TarnwickDevice* device, const core::vector3df& position)
    : CQuelt2DOverlayNode(parent, manager, id, gui, cursorControl, position), Device(device),
      InputAnimator(nullptr), CursorImage(nullptr), InputMode(EMIM_CURSOR_KEYS), Key(DEFAULT_KEY), StickX(0),
      StickY(0)
{
    DrawBackground = false;
    KeepAspectRatio = true;
    PixelRect.Width = 128;
    PixelRect.Height = 128;
    RelativeRect.Width = 0.2f;
    RelativeRect.Height = 0.3f;
    if (SceneManager->getParameters()->getAttributeAsBool("TARN_Editor"))
        return;
    InputAnimator = new CQuelt2DMobileInputAnimator(SceneManager, this);
    dropIfThrows(InputAnimator, [this] { addAnimator(InputAnimator); });
    InputAnimator->drop();
}

CQuelt2DMobileInputNode::~CQuelt2DMobileInputNode()
{
    if (InputAnimator)
        InputAnimator->detachNode();
    setCursorImage(nullptr);
}

scene::E_SCENE_NODE_TYPE CQuelt2DMobileInputNode::getType() const
{
    return static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_2D_MOBILE_INPUT);
}

void CQuelt2DMobileInputNode::setCursorImage(video::ITexture* texture)
{
    replaceGrabbed(CursorImage, texture);
}

void CQuelt2DMobileInputNode::setStick(f32 x, f32 y)
{
    StickX = x;
    StickY = y;
}

void CQuelt2DMobileInputNode::remove(scene::ISceneChangeListener* listener)
{
    if (InputAnimator)
        InputAnimator->unregister();
    CQuelt2DOverlayNode::remove(listener);
}

void CQuelt2DMobileInputNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (!driver)
        return;
    const SFrame frame = drawFrame(driver);
    if (InputMode == EMIM_CURSOR_KEYS && frame.DrawnImage && CursorImage)
        drawThumb(driver, frame);
}

// The thumb is as much smaller than the drawn image as its texture is than the image's;
// the stick's square maps onto a disc.
void CQuelt2DMobileInputNode::drawThumb(video::IVideoDriver* driver, const SFrame& frame) const
{
    const core::dimension2d<s32>& thumbSize = CursorImage->getSize();
    const core::dimension2d<s32>& imageSize = frame.DrawnImage->getSize();
    if (thumbSize.Width <= 0 || thumbSize.Height <= 0 || imageSize.Width <= 0 || imageSize.Height <= 0)
        return;
    const core::rect<s32>& area = frame.ImageRect;
    const f32 areaWidth = static_cast<f32>(area.getWidth());
    const f32 areaHeight = static_cast<f32>(area.getHeight());
    const f32 width = areaWidth * static_cast<f32>(thumbSize.Width) / static_cast<f32>(imageSize.Width);
    const f32 height = areaHeight * static_cast<f32>(thumbSize.Height) / static_cast<f32>(imageSize.Height);
    const f32 discX = StickX * std::sqrt(1 - StickY * StickY * 0.5f);
    const f32 discY = StickY * std::sqrt(1 - StickX * StickX * 0.5f);
    const s32 x = core::truncateToS32((discX + 1) * 0.5f * areaWidth + static_cast<f32>(area.UpperLeftCorner.X)
                                      - width * 0.5f);
    const s32 y = core::truncateToS32((discY + 1) * 0.5f * areaHeight + static_cast<f32>(area.UpperLeftCorner.Y)
                                      - height * 0.5f);
    const core::rect<s32> target(x, y, x + core::truncateToS32(width), y + core::truncateToS32(height));
    const core::rect<s32> source(core::position2d<s32>(0, 0), thumbSize);
    driver->draw2DImage(CursorImage, target, source, nullptr, nullptr, true);
}

scene::ISceneNode* CQuelt2DMobileInputNode::clone(scene::ISceneNode* newParent, scene::ISceneManager* newManager,
                                                  scene::ISceneChangeListener* /*listener*/)
{
    CQuelt2DMobileInputNode* copy
        = new CQuelt2DMobileInputNode(newParent ? newParent : Parent, newManager ? newManager : SceneManager, ID,
                                      GUIEnvironment, CursorControl, Device, RelativeTranslation);
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        copy->copyOverlayMembers(*this);
        copy->setCursorImage(CursorImage);
        copy->InputMode = InputMode;
        copy->Key = Key;
    });
}

void CQuelt2DMobileInputNode::serialize(CQueltSerializer* writer)
{
    writeFramePayload(writer);
    writer->writeTextureReference(CursorImage);
    writer->writeS32(InputMode);
    if (InputMode == EMIM_SINGLE_KEY)
        writer->writeS32(Key);
}

void CQuelt2DMobileInputNode::deserialize(CQueltDeserializer* reader)
{
    readFramePayload(reader);
    setCursorImage(reader->readTextureReference());
    InputMode = reader->readS32();
    if (InputMode == EMIM_SINGLE_KEY)
        Key = reader->readS32();
}

void CQuelt2DMobileInputNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    if (!out || wantsEngineForm(options))
        return;
    out->addString("Name", getName());
    out->addBool("Visible", isVisible());
    out->addEnum("Input Mode", InputMode, INPUT_MODE_NAMES);
    if (InputMode == EMIM_SINGLE_KEY)
        out->addEnum("Key", keyNameFromCode(Key), keyNameList());
    writePositionAttributes(out);
    writeBackgroundAttributes(out);
    out->addTexture("Image", Image);
    out->addTexture("CursorImage", CursorImage);
    if (Image)
        out->addBool("Keep Aspect Ratio", KeepAspectRatio);
}

void CQuelt2DMobileInputNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* /*options*/)
{
    if (!in)
        return;
    const s32 mode = in->getAttributeAsEnumeration("Input Mode", INPUT_MODE_NAMES);
    if (mode >= 0)
        InputMode = mode;
    if (InputMode == EMIM_SINGLE_KEY && in->existsAttribute("Key"))
        Key = keyCodeFromName(in->getAttributeAsString("Key").c_str());
    setName(in->getAttributeAsString("Name"));
    setVisible(in->getAttributeAsBool("Visible"));
    readPositionAttributes(in);
    readBackgroundAttributes(in);
    if (in->existsAttribute("Image"))
        setImage(in->getAttributeAsTexture("Image"));
    if (in->existsAttribute("CursorImage"))
        setCursorImage(in->getAttributeAsTexture("CursorImage"));
    if (in->existsAttribute("Keep Aspect Ratio"))
        KeepAspectRatio = in->getAttributeAsBool("Keep Aspect Ratio");
}
