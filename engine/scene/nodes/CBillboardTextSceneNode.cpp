#include "engine/scene/nodes/CBillboardTextSceneNode.h"

#include "engine/core/tarnLog.h"
#include "engine/gui/IGUIFontBitmap.h"
#include "engine/gui/IGUISpriteBank.h"
#include "engine/scene/nodes/CBillboardSceneNode.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

core::dimension2d<f32> withoutZeros(const core::dimension2d<f32>& size)
{
    return core::dimension2d<f32>(size.Width == 0.f ? 1.f : size.Width, size.Height == 0.f ? 1.f : size.Height);
}

} // namespace

CBillboardTextSceneNode::CBillboardTextSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id,
                                                 gui::IGUIFont* font, const wchar_t* text,
                                                 const core::vector3df& position,
                                                 const core::dimension2d<f32>& size, video::SColor colorTop,
                                                 video::SColor colorBottom)
    : IBillboardTextSceneNode(parent, manager, id, position), ColorTop(colorTop), ColorBottom(colorBottom)
{
    Material.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
    Material.MaterialTypeParam = 1.f / 255.f;
    Material.Lighting = false;
    Material.ZWriteEnable = false;
    Material.BackfaceCulling = false;
    Material.ZBuffer = 1;

    if (font && font->getType() != gui::EGFT_BITMAP) {
        logText("Sorry, CBillboardTextSceneNode does not support this font type", LOG_INFORMATION);
    } else if (font) {
        Font = static_cast<gui::IGUIFontBitmap*>(font);
        Font->grab();
        Mesh = new SMesh();
        addMeshBuffers();
    }
    setText(text);
    Size = withoutZeros(size);
}

CBillboardTextSceneNode::~CBillboardTextSceneNode()
{
    if (Font)
        Font->drop();
    if (Mesh)
        Mesh->drop();
}

void CBillboardTextSceneNode::setText(const wchar_t* text)
{
    Text = text ? text : L"";
    Symbol.set_used(0);
    Lead = 0.f;
    if (!Mesh)
        return;
    for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i) {
        SMeshBuffer* buffer = static_cast<SMeshBuffer*>(Mesh->getMeshBuffer(i));
        buffer->Vertices.set_used(0);
        buffer->Indices.set_used(0);
    }
    if (!Font)
        return;
    for (u32 i = 0; i < Text.size(); ++i)
        addSymbol(i);
}

// A font can add textures as its characters are first asked for; their buffers take the
// material of the first.
void CBillboardTextSceneNode::addMeshBuffers()
{
    const gui::IGUISpriteBank* bank = Font->getSpriteBank();
    for (u32 i = Mesh->getMeshBufferCount(); bank && i < bank->getTextureCount(); ++i) {
        SMeshBuffer* buffer = new SMeshBuffer();
        buffer->Material = i > 0 ? Mesh->getMeshBuffer(0)->getMaterial() : Material;
        buffer->Material.setTexture(0, bank->getTexture(i));
        Mesh->addMeshBuffer(buffer);
        buffer->drop();
    }
}

// A character whose sprite, frame, rectangle or texture the font does not have is skipped.
void CBillboardTextSceneNode::addSymbol(u32 index)
{
    const gui::IGUISpriteBank* bank = Font->getSpriteBank();
    if (!bank)
        return;
    const wchar_t* character = Text.c_str() + index;
    const u32 spriteNumber = Font->getSpriteNoFromChar(character);
    const core::array<gui::SGUISprite>& sprites = bank->getSprites();
    if (spriteNumber >= sprites.size() || sprites[spriteNumber].Frames.size() == 0)
        return;
    const gui::SGUISpriteFrame& frame = sprites[spriteNumber].Frames[0];
    const core::array<core::rect<s32>>& positions = bank->getPositions();
    const video::ITexture* texture = bank->getTexture(frame.textureNumber);
    if (frame.textureNumber >= Mesh->getMeshBufferCount())
        addMeshBuffers();
    if (frame.rectNumber >= positions.size() || frame.textureNumber >= Mesh->getMeshBufferCount() || !texture
        || texture->getSize().Width <= 0 || texture->getSize().Height <= 0)
        return;
    SMeshBuffer* buffer = static_cast<SMeshBuffer*>(Mesh->getMeshBuffer(frame.textureNumber));
    if (buffer->Vertices.size() + 4 > 65536)
        return;

    const core::rect<s32>& r = positions[frame.rectNumber];
    const f32 iw = 1.f / texture->getSize().Width;
    const f32 ih = 1.f / texture->getSize().Height;
    const f32 uL = r.UpperLeftCorner.X * iw - iw / 2;
    const f32 uR = r.LowerRightCorner.X * iw + iw / 2;
    const f32 vT = r.UpperLeftCorner.Y * ih - ih / 2;
    const f32 vB = r.LowerRightCorner.Y * ih + ih / 2;

    const u32 firstVertex = buffer->Vertices.size();
    const u32 firstIndex = buffer->Indices.size();
    const f32 corners[4][2] = {{uR, vB}, {uR, vT}, {uL, vT}, {uL, vB}};
    for (u32 i = 0; i < 4; ++i) {
        video::S3DVertex vertex;
        vertex.TCoords = core::vector2df(corners[i][0], corners[i][1]);
        vertex.Color = i == 0 || i == 3 ? ColorBottom : ColorTop;
        buffer->Vertices.push_back(vertex);
    }
    const u32 offsets[6] = {0, 2, 1, 0, 3, 2};
    for (u32 offset : offsets)
        buffer->Indices.push_back(static_cast<u16>(firstVertex + offset));

    // As the font's draw spaces glyphs: after a glyph its overhang and the global kerning, before
    // the next its underhang, which the font gives as what it adds to the kerning after a letter.
    const wchar_t* next = index + 1 < Text.size() ? character + 1 : nullptr;
    if (Symbol.size() == 0)
        Lead = static_cast<f32>(Font->getKerningWidth(character, character) - Font->getKerningWidth(character));
    SSymbolInfo info;
    info.bufNo = frame.textureNumber;
    info.Width = static_cast<f32>(r.getWidth());
    info.Height = static_cast<f32>(r.getHeight());
    info.Kerning = static_cast<f32>(Font->getKerningWidth(character, next));
    info.firstInd = firstIndex;
    info.firstVert = firstVertex;
    Symbol.push_back(info);
}

void CBillboardTextSceneNode::onRegisterSceneNode()
{
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!IsVisible || !Font || !Mesh || !camera)
        return;

    f32 lineLength = Lead;
    for (u32 i = 0; i < Symbol.size(); ++i)
        lineLength += Symbol[i].Width + Symbol[i].Kerning;
    if (lineLength < 0.f)
        lineLength = 1.f;

    core::vector3df view;
    core::vector3df horizontalAxis;
    getCameraFacingAxes(camera, view, horizontalAxis);
    core::vector3df down = (horizontalAxis * (Size.Width * 0.5f)).crossProduct(view);
    down.normalize();

    // A line of no length has nothing to lay out.
    if (lineLength != 0.f)
        layOutSymbols(horizontalAxis, down, -view, lineLength);

    for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
        Mesh->getMeshBuffer(i)->recalculateBoundingBox();
    Mesh->recalculateBoundingBox();
    BBox = Mesh->getBoundingBox();
    core::matrix4 toNode;
    if (!AbsoluteTransformation.getInverse(toNode))
        for (u32 i = 0; i < 16; ++i)
            toNode[i] = 0.f; // a node that cannot be undone gets the zero matrix
    toNode.transformBoxEx(BBox);

    SceneManager->registerForPass(this, ERP_TRANSPARENT);
    ISceneNode::onRegisterSceneNode();
}

// The font's line spans the billboard's height, and each glyph's box stands on it where the
// font draws it, so that glyphs reaching above or below the line overhang the billboard; a
// font that gives no line height stretches every box over the height.
void CBillboardTextSceneNode::spanOf(const SSymbolInfo& info, f32 lineHeight, f32& top, f32& bottom) const
{
    const f32 half = Size.Height * 0.5f;
    if (lineHeight <= 0.f) {
        top = -half;
        bottom = half;
        return;
    }
    const f32 texel = Size.Height / lineHeight;
    top = static_cast<f32>(Font->getGlyphTop()) * texel - half;
    bottom = top + info.Height * texel;
}

void CBillboardTextSceneNode::layOutSymbols(const core::vector3df& horizontalAxis, const core::vector3df& down,
                                            const core::vector3df& normal, f32 lineLength)
{
    const f32 lineHeight = static_cast<f32>(Font->getDimension(L"").Height);
    core::vector3df position = getAbsolutePosition() + horizontalAxis * (Size.Width * (Lead / lineLength - 0.5f));
    for (u32 i = 0; i < Symbol.size(); ++i) {
        const SSymbolInfo& info = Symbol[i];
        const f32 half = info.Width / lineLength * Size.Width * 0.5f;
        const core::vector3df side = horizontalAxis * half;
        position += side;
        SMeshBuffer* buffer = static_cast<SMeshBuffer*>(Mesh->getMeshBuffer(info.bufNo));
        f32 top, bottom;
        spanOf(info, lineHeight, top, bottom);
        video::S3DVertex* v = &buffer->Vertices[info.firstVert];
        v[0].Pos = position + side + down * bottom;
        v[1].Pos = position + side + down * top;
        v[2].Pos = position - side + down * top;
        v[3].Pos = position - side + down * bottom;
        for (u32 k = 0; k < 4; ++k)
            v[k].Normal = normal;
        position += horizontalAxis * (Size.Width * info.Kerning / lineLength + half);
    }
}

void CBillboardTextSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (!driver || !Mesh)
        return;
    driver->setTransform(video::ETS_WORLD, core::matrix4());
    for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i) {
        driver->setMaterial(Mesh->getMeshBuffer(i)->getMaterial());
        driver->drawMeshBuffer(Mesh->getMeshBuffer(i));
    }
    if (DebugDataVisible & EDD_BBOX) {
        driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
        video::SMaterial debugMaterial;
        debugMaterial.Lighting = false;
        driver->setMaterial(debugMaterial);
        driver->draw3DBox(BBox, video::SColor(0x00D0C398));
    }
}

video::SMaterial& CBillboardTextSceneNode::getMaterial(u32 index)
{
    if (!Mesh || index >= Mesh->getMeshBufferCount())
        return Material;
    return Mesh->getMeshBuffer(index)->getMaterial();
}

u32 CBillboardTextSceneNode::getMaterialCount() const
{
    return Mesh ? Mesh->getMeshBufferCount() : 0;
}

void CBillboardTextSceneNode::setSize(const core::dimension2d<f32>& size, ISceneChangeListener* /*listener*/)
{
    Size = withoutZeros(size);
}

void CBillboardTextSceneNode::setColor(const video::SColor& topColor, const video::SColor& bottomColor)
{
    ColorTop = topColor;
    ColorBottom = bottomColor;
    colourSymbols(topColor, bottomColor);
}

void CBillboardTextSceneNode::setColor(const video::SColor& overallColor)
{
    colourSymbols(overallColor, overallColor);
}

void CBillboardTextSceneNode::getColor(video::SColor& topColor, video::SColor& bottomColor) const
{
    topColor = ColorTop;
    bottomColor = ColorBottom;
}

void CBillboardTextSceneNode::colourSymbols(video::SColor top, video::SColor bottom)
{
    if (!Mesh)
        return;
    for (u32 i = 0; i < Symbol.size(); ++i) {
        SMeshBuffer* buffer = static_cast<SMeshBuffer*>(Mesh->getMeshBuffer(Symbol[i].bufNo));
        video::S3DVertex* v = &buffer->Vertices[Symbol[i].firstVert];
        v[0].Color = bottom;
        v[1].Color = top;
        v[2].Color = top;
        v[3].Color = bottom;
    }
}

} // namespace scene
} // namespace tarn
